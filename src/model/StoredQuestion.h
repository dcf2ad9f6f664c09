// TStoredQuestion: a single question kept as a document of its own, outside any test.
//
// Bag record "StoredQuestion", after the TStoredObject elements: "FMT" 1 (formats 0 and 1 are
// read); "OBJ" "Question", the question's record, whose type name names the question class.
#pragma once

#include <memory>

#include "model/Question.h"
#include "persist/StoredObject.h"

namespace kv {

class TStoredQuestion : public TStoredObject, public IChangeListener {
  KV_CLASS(TStoredQuestion, TStoredObject)

 public:
  TStoredQuestion();
  ~TStoredQuestion() override;

  // The question, or null.
  TQuestion* Question() const { return question_.get(); }
  // Takes the question over (null allowed), frees the previous one, listens to the new one and
  // raises Changed. Handing over the question already held does nothing.
  void SetQuestion(std::unique_ptr<TQuestion>&& question);

  // Writing without a question is an internal error: the record has no way to say "none".
  void SaveToBag(TBagWriter& writer) const override;
  // Creates the question by its record's type name (class registry, base TQuestion); fails with
  // the registry's errors for an unknown or foreign class and keeps the previous question then.
  void LoadFromBag(TBagReader& reader) override;

  // The question changed: the stored question changed.
  void ObjectChanged(TObject& sender) override;

 private:
  std::unique_ptr<TQuestion> question_;
};

}  // namespace kv
