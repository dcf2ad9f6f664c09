// TkvTest: the test document, a tree of sections with questions under one root section. It is
// read once (from the embedded container) and afterwards only read: every session variant of a
// question is a copy.
//
// The test hands out question tags, the questions' codes inside the test: on every question
// added anywhere in the tree it increases LastUsedQuestionTag and gives the new value to the
// question; for a subsection added with its subtree, the subtree's questions get new tags in the
// order own questions first, then each subsection's by the same rule. While the test reads its
// own record no tags are handed out, so loaded questions keep their stored ones.
//
// Bag record "kvTest", after the TStoredObject elements ("FMT" 2):
//   "FMT"                        6 (formats 0 to 6 are read)
//   "OBJ" "Section"              the root section ("kvSection")
//   "I64" "LastUsedQuestionTag"
// Older formats: version 1 has a second "FMT", which must be 1; versions 3 to 5 have an "OBJ"
// modifier list after "Section", read and discarded; versions 4 and 5 then an "OBJ" mark scale,
// read and discarded; below 5 there is no "LastUsedQuestionTag" (0). A newer format fails with
// the unknown-format error (resource string 65264).
#pragma once

#include <cstdint>
#include <memory>

#include "model/kvSection.h"
#include "persist/StoredObject.h"

namespace kv {

class TkvTest : public TStoredObject, public IChangeListener, public ISectionStructureListener {
  KV_CLASS(TkvTest, TStoredObject)

 public:
  // Creates the root section, named with resource string 65221 "Тест", and listens to it.
  TkvTest();
  ~TkvTest() override;

  TkvSection& Section() { return *section_; }
  const TkvSection& Section() const { return *section_; }

  int64_t LastUsedQuestionTag() const { return last_used_question_tag_; }

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // The root section changed: the test changed.
  void ObjectChanged(TObject& sender) override;

  // Tag assignment (see above).
  void SectionAdded(TkvSection& section, TkvSection& parent) override;
  void QuestionAdded(TQuestion& question, TkvSection& section) override;

 private:
  void AssignTag(TQuestion& question);
  void AssignTags(TkvSection& section);

  std::unique_ptr<TkvSection> section_;
  int64_t last_used_question_tag_ = 0;
  int loading_depth_ = 0;
};

}  // namespace kv
