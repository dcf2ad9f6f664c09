// What the contract every question kind keeps (QuestionContractTest) needs to know of each kind:
// its default evaluation model and viewer, its state class, the alterant its default variation
// makes and how many record levels that alterant has (the alterant base's and, mostly, its own),
// the newest format of the kind's own question record level, and a session copy whose State is
// the right answer; for the kinds whose variant is drawn, an authored question that leaves the
// draw room and what every variant of it is. Also the grading helpers and check texts the kinds'
// own tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ChoiceFixtures.h"
#include "DragFixtures.h"
#include "SequenceFixtures.h"
#include "TextInputFixtures.h"
#include "model/EvaluationModel.h"
#include "questions/ArrangeQuestion.h"
#include "questions/BindQuestion.h"
#include "questions/SequenceQuestion.h"
#include "questions/SimpleQuestion.h"
#include "questions/TestQuestion.h"
#include "questions/kvaltSpawnArrangeQuestion.h"
#include "questions/kvaltSpawnBindQuestion.h"
#include "questions/kvaltSpawnSequenceQuestion.h"
#include "questions/kvaltSpawnSimpleQuestion.h"
#include "questions/kvmodNoSingleChoiceHint.h"

namespace kv::contracttest {

// The texts of the internal checks the kinds share: grading under a model the kind does not
// grade by (or none), an alterant applied to a question of another type, a placement that does
// not fit the question, a random source answering outside 0 .. n - 1.
inline constexpr const char* kNoGradingModel =
    "Assertion failure: grading needs a dichotomic or lax evaluation model";
inline constexpr const char* kOtherQuestionType =
    "Assertion failure: the question is of another type";
inline constexpr const char* kPlacementDoesNotFit =
    "Assertion failure: the placement does not fit the question";
inline constexpr const char* kOutOfRange =
    "Assertion failure: the random source answered out of range";

// The grade of `state` under a dichotomic and then under a lax model; the question keeps the lax
// one.
inline std::vector<float> GradesOf(TQuestion& question, const TQuestionState& state) {
  question.SetEvaluationModel(std::make_unique<TevmDichotomic>());
  const float dichotomic = question.Evaluate(state);
  question.SetEvaluationModel(std::make_unique<TevmLax>());
  return {dichotomic, question.Evaluate(state)};
}

// One row of a kind's grading table: an answer and its grades under the two models.
template <typename Answer>
struct TGradingCase {
  Answer answer;
  float dichotomic;
  float lax;
};

template <typename Q>
struct TKind;

template <>
struct TKind<TTestQuestion> {
  using DefaultModel = TevmDichotomic;
  static constexpr const char* kViewer = "TestQuestionForm";
  using State = TTestQuestionState;
  using Alterant = TkvaltSingleChoice;
  static constexpr int kAlterantLevels = 2;
  static constexpr uint16_t kFormat = 1;
  static std::unique_ptr<TTestQuestion> SessionCopy() {
    return choicetest::MakeQuestion(3, {0, 2});
  }
};

template <>
struct TKind<TSimpleQuestion> {
  using DefaultModel = TevmLax;
  static constexpr const char* kViewer = "SimpleQuestionForm";
  using State = TSimpleQuestionState;
  using Alterant = TkvaltSpawnSimpleQuestion;
  static constexpr int kAlterantLevels = 1;
  static constexpr uint16_t kFormat = 2;
  static std::unique_ptr<TSimpleQuestion> SessionCopy() {
    auto question = textinputtest::MakeSimpleQuestion();
    question->State().SetAnswer(textinputtest::Ansi("Лагранж"));
    return question;
  }
};

template <>
struct TKind<TSequenceQuestion> {
  using DefaultModel = TevmDichotomic;
  static constexpr const char* kViewer = "SequenceQuestionForm";
  using State = TSequenceQuestionState;
  using Alterant = TkvaltSpawnSequenceQuestion;
  static constexpr int kAlterantLevels = 2;
  static constexpr uint16_t kFormat = 1;
  static std::unique_ptr<TSequenceQuestion> SessionCopy() { return sequencetest::GradingVariant(); }
  // An authored question that leaves its variant room to vary, and what every variant of it is.
  static std::unique_ptr<TSequenceQuestion> Authored() {
    return sequencetest::MakeQuestion(5, 3, 4, 2);
  }
  static void ExpectVariant(const TSequenceQuestion& copy, const TkvAlterant& alterant) {
    EXPECT_EQ(6u, static_cast<const Alterant&>(alterant).Placement().size());
    EXPECT_EQ(6, copy.Sequence().Count());
    EXPECT_EQ(0, copy.Trash().Count());
    EXPECT_EQ(4u, copy.State().Answer().size());
  }
};

template <>
struct TKind<TBindQuestion> {
  using DefaultModel = TevmDichotomic;
  static constexpr const char* kViewer = "BindQuestionForm";
  using State = TBindQuestionState;
  using Alterant = TkvaltSpawnBindQuestion;
  static constexpr int kAlterantLevels = 2;
  static constexpr uint16_t kFormat = 1;
  static std::unique_ptr<TBindQuestion> SessionCopy() { return dragtest::BindGradingVariant(); }
  static std::unique_ptr<TBindQuestion> Authored() {
    return dragtest::MakeBindQuestion(5, 3, 4, 2);
  }
  static void ExpectVariant(const TBindQuestion& copy, const TkvAlterant&) {
    EXPECT_EQ(4, copy.Left().Count());
    EXPECT_EQ(6, copy.Right().Count());
    EXPECT_EQ(4u, copy.State().Answer().size());
  }
};

template <>
struct TKind<TArrangeQuestion> {
  using DefaultModel = TevmDichotomic;
  static constexpr const char* kViewer = "ArrangeQuestionForm";
  using State = TArrangeQuestionState;
  using Alterant = TkvaltSpawnArrangeQuestion;
  static constexpr int kAlterantLevels = 2;
  static constexpr uint16_t kFormat = 1;
  static std::unique_ptr<TArrangeQuestion> SessionCopy() {
    return dragtest::ArrangeGradingVariant();
  }
  static std::unique_ptr<TArrangeQuestion> Authored() {
    return dragtest::MakeArrangeQuestion({4, 3, 2}, 5, 1);
  }
  static void ExpectVariant(const TArrangeQuestion& copy, const TkvAlterant&) {
    EXPECT_EQ(5, copy.Right().Count());
    EXPECT_EQ(5u, copy.State().Answer().size());
    EXPECT_EQ(0, copy.TotalItemCount());
  }
};

}  // namespace kv::contracttest
