// TSimpleQuestion: the text-input question — a question text and an edit box; the typed answer
// is graded against the answer patterns of RightAnswer, a composite whose first fitting pattern
// gives the quality q. Its State (a TSimpleQuestionState) holds the right answer's text as the
// results show it; grading does not use it.
//
// Grading (Evaluate) by the question's evaluation model:
//   TevmLax         q
//   TevmDichotomic  q when q >= 1, else 0
//
// Bag record "SimpleQuestion", after the TPaperQuestion elements:
//   "FMT"                2 (formats 0 to 2 are read)
//   "OBJ" "RightAnswer"  the composite ("CompositeTextPattern"); format 2 only
// Records of formats 0 and 1 carry no patterns: RightAnswer becomes one basic pattern with the
// default settings whose text is the State's answer (read just before by the question base), and
// a question that has an evaluation model gets a TevmLax in its place. A newer format fails with
// the unknown-format error (resource string 65264).
#pragma once

#include <memory>

#include "questions/CompositeTextPattern.h"
#include "questions/SimpleQuestionState.h"
#include "questions/TypedQuestion.h"

namespace kv {

class TSimpleQuestion : public TTypedQuestion<TSimpleQuestionState> {
  KV_CLASS(TSimpleQuestion, TPaperQuestion)

 public:
  // No patterns, an empty answer, the class's default evaluation model (TevmLax). Needs the
  // class to be registered (its metadata names the default model).
  TSimpleQuestion();
  ~TSimpleQuestion() override;

  // The answer patterns; a change of any pattern is a change of the question.
  TCompositeTextPattern& RightAnswer() { return *right_answer_; }
  const TCompositeTextPattern& RightAnswer() const { return *right_answer_; }

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // The paper's replacements, plus those in the State's answer (stored through SetAnswer, so a
  // result that breaks its rules fails with its messages), plus those in the patterns; letter
  // case is ignored everywhere.
  int ReplaceText(const AnsiString& oldText, const AnsiString& newText) override;

  // Every session copy gets a TkvaltSpawnSimpleQuestion, appended and applied: the copy's answer
  // becomes the first pattern's text, so that later modifiers (variables) reach it and the
  // results show it as the right answer. `question` must be a TSimpleQuestion (internal check).
  void AddDefaultAlterants(TQuestion& question, TkvAlterantList& alterants) override;

  // A TSimpleQuestionState.
  bool IsStateCompatible(const TQuestionState& state) const override;

  // Grades `state` as described above; a regexp pattern that fails on the answer fails the
  // grading with its error (resource string 65188).
  float Evaluate(const TQuestionState& state) const override;

  // The base operation, then no patterns and an empty answer.
  void PrepareForStudent() override;

  // The base operation, then one basic pattern with the default settings.
  void InitNew() override;

 private:
  std::unique_ptr<TCompositeTextPattern> right_answer_;
};

}  // namespace kv
