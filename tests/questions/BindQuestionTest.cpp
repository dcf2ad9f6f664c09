/*
 * Exercises a question that matches left items to right items: its records, count setters, change
 * notifications, text replacement, grading and student copy. The record helpers write each layout
 * by hand, so a test can compare it with what the classes save, or load a format number the
 * classes do not write themselves. An answer holds one entry per left item: the display index of
 * the right item matched to it, or -1 for none. Grading takes such answers as separate states,
 * while the question's own state stays the right answer.
 */
#include "questions/BindQuestion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ChoiceFixtures.h"
#include "DragFixtures.h"
#include "QuestionContract.h"
#include "model/EvaluationModel.h"
#include "model/ModifierList.h"
#include "paper/Paper.h"
#include "persist/BagWriter.h"
#include "persist/Cp1251.h"
#include "questions/kvaltSpawnBindQuestion.h"
#include "questions/kvmodShuffle.h"
#include "support/CountingListener.h"
#include "support/ErrorCapture.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using contracttest::GradesOf;
using dragtest::AddPictureWithSource;
using dragtest::BindGradingVariant;
using dragtest::ItemTexts;
using dragtest::MakeBindQuestion;
using ::testing::ElementsAre;
using ::testing::FloatEq;
using testutil::BuildRecord;
using testutil::ErrorOf;
using testutil::kUnknownFormat;
using testutil::LoadRecord;
using testutil::RecordOf;
using testutil::TCountingListener;

using Ints = std::vector<int32_t>;

// The state belongs to no question, so an answer can be tried without touching the one the
// question holds as right.
std::unique_ptr<TBindQuestionState> StateOf(Ints answer) {
  auto state = std::make_unique<TBindQuestionState>();
  state->SetAnswer(std::move(answer));
  return state;
}

// A question with every field of its own level set.
std::unique_ptr<TBindQuestion> RichQuestion() {
  // Three left items with their matches, one extra right item, 2 left items used and -1 for no
  // distractors. Both counts differ from a new question's 0, so a count lost in saving or loading
  // shows up.
  auto question = MakeBindQuestion(3, 1, 2, -1);
  question->State().SetAnswer({1, 0, 2});
  question->SetEvaluationModel(std::make_unique<TevmLax>());
  question->Modifiers().Add(std::make_unique<TkvmodShuffle>());
  return question;
}

// This level's elements of `question`, written by hand with the given format number.
std::string QuestionRecord(const TBindQuestion& question, uint16_t format) {
  return BuildRecord("BindQuestion", [&](TBagWriter& writer) {
    // The qualified call writes the base class's part only. A plain SaveToBag would write this
    // level too, and the fields below would then stand in the record twice.
    question.TPaperQuestion::SaveToBag(writer);
    writer.WriteFormat(format);
    writer.WriteObject(question.Left(), "Left");
    writer.WriteObject(question.Right(), "Right");
    writer.WriteInteger(question.LeftItemsUsed(), "LeftItemsUsed");
    writer.WriteInteger(question.RightExtraItemsUsed(), "RightExtraItemsUsed");
  });
}

// The length comes first, then one integer per element under an indexed name: {1, -1} as Answer
// gives Length(Answer) = 2, Answer[0] = 1, Answer[1] = -1. An empty array is just a length of 0.
void WriteArray(TBagWriter& writer, std::string_view name, const Ints& values) {
  writer.WriteInteger(static_cast<int32_t>(values.size()), fmt::format("Length({})", name));
  for (size_t i = 0; i < values.size(); ++i)
    writer.WriteInteger(values[i], fmt::format("{}[{}]", name, i));
}

// The format number goes in twice ahead of the array, with the same value in both places, so a
// format 0 record has 0 in each.
std::string StateRecord(uint16_t format, const Ints& answer) {
  return BuildRecord("BindQuestionState", [&](TBagWriter& writer) {
    writer.WriteFormat(format);
    writer.WriteFormat(format);
    WriteArray(writer, "Answer", answer);
  });
}

std::string AlterantRecord(uint16_t format, const Ints& left, const Ints& right) {
  return BuildRecord("kvaltSpawnBindQuestion", [&](TBagWriter& writer) {
    writer.WriteFormat(format);
    writer.WriteFormat(format);
    WriteArray(writer, "LeftPlacement", left);
    WriteArray(writer, "RightPlacement", right);
  });
}

TEST(BindQuestionTest, NewQuestion) {
  const TBindQuestion question;
  // The question keeps its text in code page 1251 and the literal is UTF-8, so the literal is
  // converted before the comparison.
  EXPECT_EQ(Cp1251::FromUtf8("Установить соответствие."), question.Question().GetText());
  EXPECT_EQ(0, question.Left().Count());
  EXPECT_EQ(0, question.Right().Count());
  // 0 sets no limit in either count: a drawing then shows all left items and offers all possible
  // distractors.
  EXPECT_EQ(0, question.LeftItemsUsed());
  EXPECT_EQ(0, question.RightExtraItemsUsed());
}

TEST(BindQuestionTest, RecordsOfEveryKindRoundTrip) {
  const auto question = RichQuestion();
  question->Question().SetPlainText("Match the capitals");
  const std::string record = RecordOf(*question);
  // The expected record takes its values from the same question, so this compares the layout:
  // names, order and format number. The values themselves are checked after loading.
  EXPECT_EQ(QuestionRecord(*question, 1), record);
  EXPECT_EQ(StateRecord(1, {1, 0, 2}), RecordOf(question->State()));
  // A right entry of 0 or more names the match of that left item; a negative one names the right
  // item at -1 - entry. So -4 is right item 3, and this alterant shows A and C and offers d, c, a.
  const TkvaltSpawnBindQuestion alterant({0, 2}, {-4, 2, 0});
  const std::string alterantRecord = RecordOf(alterant);
  EXPECT_EQ(AlterantRecord(1, {0, 2}, {-4, 2, 0}), alterantRecord);

  TBindQuestion loaded;
  LoadRecord(record, loaded);
  // Saving the loaded question again also covers what is not checked singly below, such as the
  // modifier list.
  EXPECT_EQ(record, RecordOf(loaded));
  EXPECT_EQ("Match the capitals", loaded.Question().GetText());
  EXPECT_EQ("ABC", ItemTexts(loaded.Left()));
  EXPECT_EQ("abcd", ItemTexts(loaded.Right()));
  EXPECT_EQ(2, loaded.LeftItemsUsed());
  EXPECT_EQ(-1, loaded.RightExtraItemsUsed());
  EXPECT_EQ((Ints{1, 0, 2}), loaded.State().Answer());
  ASSERT_NE(nullptr, loaded.EvaluationModel());
  EXPECT_TRUE(Is<TevmLax>(*loaded.EvaluationModel()));

  TkvaltSpawnBindQuestion loadedAlterant;
  LoadRecord(alterantRecord, loadedAlterant);
  EXPECT_EQ((Ints{0, 2}), loadedAlterant.LeftPlacement());
  EXPECT_EQ((Ints{-4, 2, 0}), loadedAlterant.RightPlacement());
  EXPECT_EQ(alterantRecord, RecordOf(loadedAlterant));

  // Reading replaces the items a question had.
  const auto target = MakeBindQuestion(5, 3, 1, 1);
  // The target starts with 5 left and 8 right items and other counts, so anything left over from
  // it would change the record saved next.
  LoadRecord(record, *target);
  EXPECT_EQ(record, RecordOf(*target));
}

TEST(BindQuestionTest, Format0RecordsAreReadAndSavedAsFormat1) {
  const auto question = RichQuestion();
  TBindQuestion loaded;
  // This record differs from a saved one only in this level's format number. Equal records
  // afterwards show that the fields read the same and that the 0 is not kept.
  LoadRecord(QuestionRecord(*question, 0), loaded);
  EXPECT_EQ(RecordOf(*question), RecordOf(loaded));

  TBindQuestionState state;
  LoadRecord(StateRecord(0, {1, -1}), state);
  EXPECT_EQ(StateRecord(1, {1, -1}), RecordOf(state));

  TkvaltSpawnBindQuestion alterant;
  LoadRecord(AlterantRecord(0, {1}, {1, -1}), alterant);
  EXPECT_EQ(AlterantRecord(1, {1}, {1, -1}), RecordOf(alterant));
}

TEST(BindQuestionTest, CountSetters) {
  const auto question = MakeBindQuestion(3, 2);
  TCountingListener listener;
  question->AddListener(listener);

  question->SetLeftItemsUsed(2);
  question->SetLeftItemsUsed(2);
  question->SetRightExtraItemsUsed(-1);  // no extra items
  question->SetRightExtraItemsUsed(-1);
  question->SetRightExtraItemsUsed(9);  // more than there are: allowed, means all
  // Five calls but three changes: setting the value already held, 2 to 2 or -1 to -1, notifies
  // nobody.
  EXPECT_EQ(3, listener.count);

  // The lower limits differ: -1 is refused here but accepted for the extra items, where it has a
  // meaning of its own.
  EXPECT_EQ("BindQuestion.SetLeftItemsUsed: Invalid argument: -1.",
            ErrorOf([&] { question->SetLeftItemsUsed(-1); }));
  EXPECT_EQ("BindQuestion.SetRightExtraItemsUsed: Invalid argument: -2.",
            ErrorOf([&] { question->SetRightExtraItemsUsed(-2); }));
  EXPECT_EQ("BindQuestion.SetRightExtraItemsUsed: Invalid argument: -2147483648.",
            ErrorOf([&] { question->SetRightExtraItemsUsed(INT32_MIN); }));
  // A refused value leaves both the field and the listener's count as they were.
  EXPECT_EQ(2, question->LeftItemsUsed());
  EXPECT_EQ(9, question->RightExtraItemsUsed());
  EXPECT_EQ(3, listener.count);

  // A stored count out of range fails the read with the setter's message.
  const auto bad = MakeBindQuestion(3, 2);
  // Written by hand because the setter refuses -5, so no question could be made to save it.
  const std::string negative = BuildRecord("BindQuestion", [&](TBagWriter& writer) {
    bad->TPaperQuestion::SaveToBag(writer);
    writer.WriteFormat(1);
    writer.WriteObject(bad->Left(), "Left");
    writer.WriteObject(bad->Right(), "Right");
    writer.WriteInteger(0, "LeftItemsUsed");
    writer.WriteInteger(-5, "RightExtraItemsUsed");
  });
  TBindQuestion target;
  EXPECT_EQ("BindQuestion.SetRightExtraItemsUsed: Invalid argument: -5.",
            ErrorOf([&] { LoadRecord(negative, target); }));
}

TEST(BindQuestionTest, ChangesOfItemsReachTheQuestion) {
  const auto question = MakeBindQuestion(2, 1);
  TCountingListener listener;
  question->AddListener(listener);
  // Each edit is made on a nested part, an item of either column or the state, and must reach the
  // question's listener exactly once.
  question->Left().Items(1).Content().AppendText("!");
  question->Right().Items(2).Content().AppendText("!");
  question->State().SetAnswer({1, 0});
  EXPECT_EQ(3, listener.count);
}

TEST(BindQuestionTest, ReplaceTextCountsTheQuestionAndBothColumns) {
  const auto question = MakeBindQuestion(2, 1);
  question->Question().SetPlainText("Q $(x)");
  question->Left().Items(0).Content().AppendText("$(X)$(x)");
  question->Right().Items(2).Content().AppendText("$(x)");
  // One occurrence in the question text, two in left item A and one in right item c. $(X) is among
  // them, so the search ignores case.
  EXPECT_EQ(4, question->ReplaceText("$(x)", "7"));
  EXPECT_EQ("Q 7", question->Question().GetText());
  EXPECT_EQ("A77B", ItemTexts(question->Left()));
  EXPECT_EQ("abc7", ItemTexts(question->Right()));
}

using TGradingCase = contracttest::TGradingCase<Ints>;

TEST(BindQuestionTest, GradingOfTheFourPairVariant) {
  const auto question = BindGradingVariant();
  ASSERT_EQ("ABCD", ItemTexts(question->Left()));
  ASSERT_EQ("ceadfb", ItemTexts(question->Right()));
  // The cases below rely on this order: in ceadfb the matches a, b, c, d are at 2, 5, 0, 3, and
  // the distractors e and f at 1 and 4.
  ASSERT_EQ((Ints{2, 5, 0, 3}), question->State().Answer());

  // Each row gives an answer, its dichotomic grade and its lax grade. Dichotomic is 1 only for the
  // complete answer. Lax is right minus wrong over 4, and an unmatched item counts as neither:
  // three right and one left alone give 3 / 4.
  const TGradingCase cases[] = {
      {{2, 5, 0, 3}, 1.0f, 1.0f},
      {{2, 5, 0, 1}, 0.0f, 0.5f},    // three right, one with a distractor: (3 - 1) / 4
      {{2, 5, 3, 0}, 0.0f, 0.0f},    // two right, two swapped
      {{2, 5, -1, -1}, 0.0f, 0.5f},  // two right, two left alone
      {{2, 5, 0, -1}, 0.0f, 0.75f},  // three right, one left alone
      {{2, 0, 3, 5}, 0.0f, 0.0f},    // one right, three wrong: below 0 counts as 0
      {{-1, -1, -1, -1}, 0.0f, 0.0f},
      {{1, 4, -1, -1}, 0.0f, 0.0f},  // only distractors
  };
  for (const TGradingCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.answer));
    EXPECT_THAT(GradesOf(*question, *StateOf(c.answer)),
                ElementsAre(FloatEq(c.dichotomic), FloatEq(c.lax)));
  }
}

TEST(BindQuestionTest, StatesThatDoNotFitAreIncompatible) {
  const auto question = BindGradingVariant();
  const Ints incompatible[] = {
      {2, 5, 0},        // too short
      {2, 5, 0, 3, 1},  // too long
      {2, 5, 0, 6},     // beyond the offered items
      {2, 5, 0, -2},    // neither an item nor unmatched
      {2, 2, 0, 3},     // one right item next to two left items
  };
  for (const Ints& answer : incompatible) {
    SCOPED_TRACE(::testing::PrintToString(answer));
    const auto state = StateOf(answer);
    EXPECT_FALSE(question->IsStateCompatible(*state));
    // Grading has to refuse the same states with an error instead of returning a grade for them.
    EXPECT_EQ("Incompatible question state.", ErrorOf([&] { question->Evaluate(*state); }));
  }
  // -1 may repeat although a right item may not, and a distractor is a valid choice, only a wrong
  // one.
  EXPECT_TRUE(question->IsStateCompatible(*StateOf({-1, -1, -1, -1})));
  EXPECT_TRUE(question->IsStateCompatible(*StateOf({1, 4, 5, -1})));
}

TEST(BindQuestionTest, PrepareForStudentLeavesNothingThatRevealsTheAnswer) {
  const auto question = MakeBindQuestion(3, 1, 2, 1);
  // Done before Apply, while index 2 still means c in authored order; afterwards c is at index 0.
  AddPictureWithSource(question->Right().Items(2));
  // Shows A and C and offers c, d, a. The match of A is then at display index 2 and that of C at
  // 0, hence the answer 2, 0.
  TkvaltSpawnBindQuestion({0, 2}, {2, -4, 0}).Apply(*question);
  ASSERT_EQ((Ints{2, 0}), question->State().Answer());

  question->PrepareForStudent();

  EXPECT_EQ((Ints{-1, -1}), question->State().Answer());
  EXPECT_EQ(0, question->LeftItemsUsed());
  EXPECT_EQ(0, question->RightExtraItemsUsed());
  // The record of the student copy: the shown left items, the offered right items with the
  // picture stripped of its source, every left item unmatched, no model.
  const auto expected = MakeBindQuestion(0, 0);
  expected->SetEvaluationModel(nullptr);
  for (const char* text : {"A", "C"})
    expected->Left().Add(std::make_unique<TContentItem>()).Content().AppendText(text);
  TContentItem& withPicture = expected->Right().Add(std::make_unique<TContentItem>());
  withPicture.Content().AppendText("c");
  // Added after the text, as for c above, so that both contents have the same order.
  AddPictureWithSource(withPicture);
  withPicture.StripEditorData();
  for (const char* text : {"d", "a"})
    expected->Right().Add(std::make_unique<TContentItem>()).Content().AppendText(text);
  expected->State().SetAnswer({-1, -1});
  // Comparing whole records also catches leftovers in saved fields that the checks above do not
  // name.
  EXPECT_EQ(RecordOf(*expected), RecordOf(*question));
}

}  // namespace
}  // namespace kv
