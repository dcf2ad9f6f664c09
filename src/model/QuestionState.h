// TQuestionState: the answer of a question. A question's own State holds the RIGHT answer; the
// student's copy of the question holds the student's answer in the same field, and grading
// compares the two (TQuestion::Evaluate). The base holds nothing; each question type's state
// class adds its answer data after the base's record.
//
// Bag record of this level: "FMT" 1 (formats 0 and 1 are read; a newer one fails with the
// unknown-format error, resource string 65264). Subclasses write their own "FMT" and values after
// it.
#pragma once

#include <memory>

#include "persist/Exception.h"
#include "persist/Interfaces.h"
#include "persist/VersionedObject.h"

namespace kv {

// A state handed to a question that is not of the question's state class or whose content does
// not fit the question (TQuestion::CheckState): "Incompatible question state."
class EIncompatibleQuestionState : public Exception {
 public:
  EIncompatibleQuestionState();
};

class TQuestionState : public TVersionedObjectEx, public IBagStorable {
  KV_CLASS(TQuestionState, TVersionedObjectEx)

 public:
  // Subclasses call the parent's operation first, then write or read their own level.
  virtual void SaveToBag(TBagWriter& writer) const;
  virtual void LoadFromBag(TBagReader& reader);

  void Save(TBagWriter& writer) const override { SaveToBag(writer); }
  void Load(TBagReader& reader) override {
    LoadInModifyBracket([&] { LoadFromBag(reader); });
  }

  // Copies the content of `source`, which must be of exactly this class (internal check), through
  // a bag record. Listeners hear of it once.
  void Assign(const TQuestionState& source);

  // Becomes equal to a fresh state of the same class (Assign from a new instance).
  void Reset();

  // A new state of the same class with the same content.
  std::unique_ptr<TQuestionState> Clone() const;
};

}  // namespace kv
