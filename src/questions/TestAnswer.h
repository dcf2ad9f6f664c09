// TTestAnswer: one answer option of a multiple-choice question — its content (a paper) and its
// flags. An option always belongs to the question that made it (TTestQuestion::CreateAnswer) and
// lives in that question's list; every change of the option or of its paper is a change of the
// question.
//
// Bag record "TestAnswer" (nested in the question's record):
//   "FMT"            2 (formats 0 to 2 are read)
//   "OBJ" "Paper"    the option's content
//   "WRD" "Flags"
// Records of format 0 and 1 carry one more "STR" after Flags, which nothing uses any more; it is
// read and dropped. A newer format fails with the unknown-format error (resource string 65264).
// The class is not registered: options are only ever read into objects the question creates.
#pragma once

#include <cstdint>
#include <memory>

#include "paper/Paper.h"
#include "persist/Interfaces.h"

namespace kv {

class TTestQuestion;

class TTestAnswer : public TSolidInterfacedObject, public IBagStorable, public IChangeListener {
  KV_CLASS(TTestAnswer, TSolidInterfacedObject)

 public:
  // Flag bits. Bits other than these are kept as read and mean nothing here.
  static constexpr uint16_t kFixedPosition = 1;          // keeps its place when options shuffle
  static constexpr uint16_t kNoCorrectAnswerOption = 2;  // says that no other option is right

  ~TTestAnswer() override;
  TTestAnswer(const TTestAnswer&) = delete;
  TTestAnswer& operator=(const TTestAnswer&) = delete;

  TTestQuestion& Question() const { return question_; }
  TPaper& Paper() { return paper_; }
  const TPaper& Paper() const { return paper_; }

  uint16_t Flags() const { return flags_; }
  // Stores the flags and raises Changed on the question, when they differ from the current ones.
  void SetFlags(uint16_t flags);

  // The option's position in its question's list (0 is the first option shown).
  int Index() const;

  void SaveToBag(TBagWriter& writer) const;
  void LoadFromBag(TBagReader& reader);
  void Save(TBagWriter& writer) const override { SaveToBag(writer); }
  void Load(TBagReader& reader) override { LoadFromBag(reader); }

  // The paper changed: the question changed.
  void ObjectChanged(TObject& sender) override;

 private:
  friend class TTestQuestion;

  // An option of `question` with an empty paper that reports to it. Only the question makes
  // options, and it puts them into its list at once.
  explicit TTestAnswer(TTestQuestion& question);

  TTestQuestion& question_;
  TPaper paper_;  // in place: a test holds several per question
  uint16_t flags_ = 0;
};

}  // namespace kv
