// TTestQuestion: the multiple-choice question — a question text and a list of answer options,
// each with content of its own; the student marks one or several options. Its State is a
// TTestQuestionState: the indices of the right options (of the marked ones in a student copy).
//
// Grading (Evaluate) by the question's evaluation model:
//   TevmDichotomic  1 when the marked set equals the right set, else 0;
//   TevmLax         0 when any marked option is not right; otherwise the share of the right
//                   options that were marked (with no right options, only the empty answer
//                   scores, and it scores 1).
//
// Bag record "TestQuestion", after the TPaperQuestion elements:
//   "FMT"                      1 (formats 0 and 1 are read)
//   "BLN" "SingleChoice"
//   "INT" "AnswerCount"        N
//   N x "OBJ" "Answers[%d]"    the options in display order ("TestAnswer" records)
// A newer format fails with the unknown-format error (resource string 65264).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "questions/TestAnswer.h"
#include "questions/TestQuestionState.h"
#include "questions/TypedQuestion.h"

namespace kv {

class TTestQuestion : public TTypedQuestion<TTestQuestionState> {
  KV_CLASS(TTestQuestion, TPaperQuestion)

 public:
  // No options, SingleChoice false, the class's default evaluation model. Needs the class to be
  // registered (its metadata names the default model).
  TTestQuestion();
  ~TTestQuestion() override;

  // When true the student may mark exactly one option (radio buttons), otherwise any number.
  // Grading does not look at it.
  bool SingleChoice() const { return single_choice_; }
  // Changed only when the value differs.
  void SetSingleChoice(bool value);

  int AnswerCount() const { return static_cast<int>(answers_.size()); }
  // Fails with "Bad answer index %d (count=%d)." for an index outside 0 .. AnswerCount() - 1.
  TTestAnswer& GetAnswer(int index) const;
  // The position of `answer` in the list, or -1.
  int IndexOfAnswer(const TTestAnswer& answer) const;

  // A new option with an empty paper, appended last; raises Changed.
  TTestAnswer& CreateAnswer();
  // Removes and frees the option at `index` (GetAnswer's error for a bad one), inside the modify
  // bracket: its index leaves the State and every greater State index moves down by one, so the
  // State keeps naming the same options.
  void DeleteAnswer(int index);

  // The number of options, and the first one's index (or -1), with (Flags AND mask) = value.
  int CountAnswersWithFlags(uint16_t mask, uint16_t value) const;
  int FindAnswerWithFlags(uint16_t mask, uint16_t value) const;
  bool HasAnswerWithFlags(uint16_t mask, uint16_t value) const {
    return FindAnswerWithFlags(mask, value) != -1;
  }

  // Reorders the options without TTestAnswer::kFixedPosition by `p`, a permutation of their
  // count: the fixed options keep their positions, the movable ones take the remaining positions
  // in order, the j-th of them being the movable option p[j] (movable options counted in their
  // old order). The right set moves with its options. Nothing happens with fewer than two
  // movable options. A `p` that is not a permutation of the movable count is an internal error
  // (assertion), checked before anything changes. Raises Changed.
  void ApplyPermutation(std::span<const int32_t> p);

  // Appends the option saying that no option is right (resource string 65194 "Среди
  // предложенных вариантов нет верного."), flagged kFixedPosition and kNoCorrectAnswerOption.
  // The right set is not touched: the new option is never right.
  void AppendNoCorrectAnswerOption();

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // The question paper's replacements plus those made in every option's paper.
  int ReplaceText(const AnsiString& oldText, const AnsiString& newText) override;

  // A question with exactly one right option and SingleChoice false is shown with SingleChoice
  // true: a TkvaltSingleChoice(true) is appended and applied. `question` must be a TTestQuestion
  // (internal check).
  void AddDefaultAlterants(TQuestion& question, TkvAlterantList& alterants) override;

  // A TTestQuestionState whose every index is in 0 .. AnswerCount() - 1.
  bool IsStateCompatible(const TQuestionState& state) const override;

  // Grades `state` as described above.
  float Evaluate(const TQuestionState& state) const override;

  // The base operation, then an empty State and Flags 0 on every option, so that the student
  // copy shows neither the right options nor which option is fixed or says "no right answer".
  void PrepareForStudent() override;

  // The base operation, then every option paper's StripEditorData.
  void StripEditorData() override;

 private:
  bool single_choice_ = false;
  std::vector<std::unique_ptr<TTestAnswer>> answers_;
};

}  // namespace kv
