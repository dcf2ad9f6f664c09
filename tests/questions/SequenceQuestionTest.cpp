/*
 * Takes an ordering question from its defaults through storage, change notices, text replacement
 * and grading to the copy a student receives. Where a test needs a session copy, it applies a
 * placement, which fills the offered items and puts the right answer into the question's state;
 * other answers are then wrapped in states and graded against it. The placement has to come before
 * grading, because the numbers in an answer are display indexes into the offered items. Records of
 * the question's own level are spelled out by hand, so the stored layout is checked apart from the
 * code that saves it.
 */
#include "questions/SequenceQuestion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "ChoiceFixtures.h"
#include "DragFixtures.h"
#include "QuestionContract.h"
#include "SequenceFixtures.h"
#include "model/EvaluationModel.h"
#include "model/ModifierList.h"
#include "paper/Paper.h"
#include "persist/BagWriter.h"
#include "persist/Cp1251.h"
#include "questions/kvaltSpawnSequenceQuestion.h"
#include "questions/kvmodShuffle.h"
#include "support/CountingListener.h"
#include "support/ErrorCapture.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using contracttest::GradesOf;
using dragtest::AddPictureWithSource;
using dragtest::ItemTexts;
using sequencetest::GradingVariant;
using sequencetest::MakeQuestion;
using ::testing::ElementsAre;
using ::testing::FloatEq;
using testutil::BuildRecord;
using testutil::ErrorOf;
using testutil::kUnknownFormat;
using testutil::LoadRecord;
using testutil::RecordOf;
using testutil::TCountingListener;

using Ints = std::vector<int32_t>;

// Entry i of `answer` is the display index of the item put in place i, or -1 for an empty place.
// Nothing is checked against a question here, so tests can also build answers that do not fit.
std::unique_ptr<TSequenceQuestionState> StateOf(Ints answer) {
  auto state = std::make_unique<TSequenceQuestionState>();
  state->SetAnswer(std::move(answer));
  return state;
}

// A question with every field of its own level set.
std::unique_ptr<TSequenceQuestion> RichQuestion() {
  auto question = MakeQuestion(3, 2, 2, 1);
  // Set directly instead of through a placement, so both item packages stay as authored while the
  // state still has an array to store.
  question->State().SetAnswer({2, 0, 1});
  question->SetEvaluationModel(std::make_unique<TevmLax>());
  question->Modifiers().Add(std::make_unique<TkvmodShuffle>());
  return question;
}

// This level's elements of `question`, written by hand with the given format number.
std::string QuestionRecord(const TSequenceQuestion& question, uint16_t format) {
  return BuildRecord("SequenceQuestion", [&](TBagWriter& writer) {
    // The qualified call writes the base level alone. A virtual call would write the whole
    // question, and the elements below would then appear twice.
    question.TPaperQuestion::SaveToBag(writer);
    writer.WriteFormat(format);
    writer.WriteObject(question.Sequence(), "Sequence");
    writer.WriteInteger(question.SequenceItemsUsed(), "SequenceItemsUsed");
    writer.WriteObject(question.Trash(), "Trash");
    writer.WriteInteger(question.TrashItemsUsed(), "TrashItemsUsed");
  });
}

// A state or alterant record: both levels' format numbers, then the array.
std::string ArrayRecord(std::string_view typeName, uint16_t format, std::string_view name,
                        const Ints& values) {
  return BuildRecord(typeName, [&](TBagWriter& writer) {
    writer.WriteFormat(format);
    writer.WriteFormat(format);
    // The length comes before the elements: {2, 0, 1} under the name Answer gives Length(Answer) =
    // 3, then Answer[0] = 2, Answer[1] = 0 and Answer[2] = 1.
    writer.WriteInteger(static_cast<int32_t>(values.size()), fmt::format("Length({})", name));
    for (size_t i = 0; i < values.size(); ++i)
      writer.WriteInteger(values[i], fmt::format("{}[{}]", name, i));
  });
}

TEST(SequenceQuestionTest, NewQuestion) {
  const TSequenceQuestion question;
  EXPECT_EQ(Cp1251::FromUtf8("Установить верную последовательность."),
            question.Question().GetText());
  EXPECT_EQ(0, question.Sequence().Count());
  EXPECT_EQ(0, question.Trash().Count());
  EXPECT_EQ(0, question.SequenceItemsUsed());
  EXPECT_EQ(0, question.TrashItemsUsed());
}

TEST(SequenceQuestionTest, RecordsOfEveryKindRoundTrip) {
  const auto question = RichQuestion();
  const std::string record = RecordOf(*question);
  // Comparing with the handwritten record fixes the element names, their order and the format
  // number. A round trip alone would miss a change made alike in saving and loading.
  EXPECT_EQ(QuestionRecord(*question, 1), record);
  EXPECT_EQ(ArrayRecord("SequenceQuestionState", 1, "Answer", {2, 0, 1}),
            RecordOf(question->State()));
  // The -2 stands for the second distractor and shows that negative entries survive storage.
  const TkvaltSpawnSequenceQuestion alterant({1, -2, 0});
  const std::string alterantRecord = RecordOf(alterant);
  EXPECT_EQ(ArrayRecord("kvaltSpawnSequenceQuestion", 1, "Placement", {1, -2, 0}), alterantRecord);

  // A loaded question replaces the new question's text by the stored one.
  question->Question().SetPlainText("Order the planets");
  const std::string withText = RecordOf(*question);
  TSequenceQuestion loaded;
  LoadRecord(withText, loaded);
  EXPECT_EQ(withText, RecordOf(loaded));
  EXPECT_EQ("Order the planets", loaded.Question().GetText());
  EXPECT_EQ("ABC", ItemTexts(loaded.Sequence()));
  EXPECT_EQ("xy", ItemTexts(loaded.Trash()));
  EXPECT_EQ(2, loaded.SequenceItemsUsed());
  EXPECT_EQ(1, loaded.TrashItemsUsed());
  EXPECT_EQ((Ints{2, 0, 1}), loaded.State().Answer());

  TkvaltSpawnSequenceQuestion loadedAlterant;
  LoadRecord(alterantRecord, loadedAlterant);
  EXPECT_EQ((Ints{1, -2, 0}), loadedAlterant.Placement());
  EXPECT_EQ(alterantRecord, RecordOf(loadedAlterant));
}

TEST(SequenceQuestionTest, ReadingReplacesTheItems) {
  // The source is smaller than the target in both packages and has other counts, so items appended
  // instead of replaced, or counts left over, would show up in the comparison.
  const auto source = MakeQuestion(2, 0);
  const auto target = MakeQuestion(4, 3, 1, 1);
  LoadRecord(RecordOf(*source), *target);
  EXPECT_EQ("AB", ItemTexts(target->Sequence()));
  EXPECT_EQ("", ItemTexts(target->Trash()));
  EXPECT_EQ(RecordOf(*source), RecordOf(*target));
}

TEST(SequenceQuestionTest, Format0RecordsAreReadAndSavedAsFormat1) {
  const auto question = RichQuestion();
  TSequenceQuestion loaded;
  // The handwritten format 0 record has the same elements as format 1 and differs in its number
  // alone, so the loaded question must save exactly like the original.
  LoadRecord(QuestionRecord(*question, 0), loaded);
  EXPECT_EQ(RecordOf(*question), RecordOf(loaded));

  TSequenceQuestionState state;
  LoadRecord(ArrayRecord("SequenceQuestionState", 0, "Answer", {1, -1}), state);
  EXPECT_EQ(ArrayRecord("SequenceQuestionState", 1, "Answer", {1, -1}), RecordOf(state));

  TkvaltSpawnSequenceQuestion alterant;
  LoadRecord(ArrayRecord("kvaltSpawnSequenceQuestion", 0, "Placement", {-1, 0}), alterant);
  EXPECT_EQ(ArrayRecord("kvaltSpawnSequenceQuestion", 1, "Placement", {-1, 0}), RecordOf(alterant));
}

TEST(SequenceQuestionTest, CountSetters) {
  const auto question = MakeQuestion(3, 2);
  TCountingListener listener;
  question->AddListener(listener);

  question->SetSequenceItemsUsed(2);
  question->SetSequenceItemsUsed(2);
  question->SetTrashItemsUsed(7);  // more than there are: allowed, means all
  question->SetTrashItemsUsed(7);
  // Four calls give two notices: setting a count to the value it already has does not notify the
  // listener.
  EXPECT_EQ(2, listener.count);

  EXPECT_EQ("SequenceQuestion.SetSequenceItemsUsed: Invalid argument: -1.",
            ErrorOf([&] { question->SetSequenceItemsUsed(-1); }));
  EXPECT_EQ("SequenceQuestion.SetTrashItemsUsed: Invalid argument: -2147483648.",
            ErrorOf([&] { question->SetTrashItemsUsed(INT32_MIN); }));
  // A refused value leaves the old count in place and sends no notice, so the setter must check
  // its argument before changing anything.
  EXPECT_EQ(2, question->SequenceItemsUsed());
  EXPECT_EQ(7, question->TrashItemsUsed());
  EXPECT_EQ(2, listener.count);

  // A stored negative count fails the read with the setter's message.
  const auto bad = MakeQuestion(3, 2);
  const std::string negative = BuildRecord("SequenceQuestion", [&](TBagWriter& writer) {
    bad->TPaperQuestion::SaveToBag(writer);
    writer.WriteFormat(1);
    writer.WriteObject(bad->Sequence(), "Sequence");
    // This count is valid, so the read gets past it and the expected error can come from the
    // distractor count alone.
    writer.WriteInteger(0, "SequenceItemsUsed");
    writer.WriteObject(bad->Trash(), "Trash");
    writer.WriteInteger(-3, "TrashItemsUsed");
  });
  TSequenceQuestion target;
  EXPECT_EQ("SequenceQuestion.SetTrashItemsUsed: Invalid argument: -3.",
            ErrorOf([&] { LoadRecord(negative, target); }));
}

TEST(SequenceQuestionTest, ChangesOfItemsReachTheQuestion) {
  const auto question = MakeQuestion(2, 1);
  TCountingListener listener;
  question->AddListener(listener);
  // The three changes are made on an item of each package and on the state, not on the question
  // itself; each must be passed up to the question's listener exactly once.
  question->Sequence().Items(1).Content().AppendText("!");
  question->Trash().Items(0).Content().AppendText("!");
  question->State().SetAnswer({1, 0});
  EXPECT_EQ(3, listener.count);
}

TEST(SequenceQuestionTest, ReplaceTextCountsTheQuestionAndBothPackages) {
  const auto question = MakeQuestion(2, 2);
  question->Question().SetPlainText("Q $(x)");
  question->Sequence().Items(0).Content().AppendText("$(X)$(x)");
  question->Trash().Items(1).Content().AppendText("$(x)");
  // The total is one in the question text, two in the first right item and one in the second
  // distractor. The $(X) counts too, so the search ignores case.
  EXPECT_EQ(4, question->ReplaceText("$(x)", "7"));
  EXPECT_EQ("Q 7", question->Question().GetText());
  EXPECT_EQ("A77B", ItemTexts(question->Sequence()));
  EXPECT_EQ("xy7", ItemTexts(question->Trash()));
}

using TGradingCase = contracttest::TGradingCase<Ints>;

TEST(SequenceQuestionTest, GradingOfTheFourPlaceVariant) {
  const auto question = GradingVariant();
  ASSERT_EQ("BDACx", ItemTexts(question->Sequence()));
  ASSERT_EQ((Ints{2, 0, 3, 1}), question->State().Answer());

  // With all places filled by right items, the lax grade is the square of tau, the pairs in order
  // minus those out of order, over all pairs. {0, 2, 3, 1} reads B, A, C, D: five of six pairs are
  // in order, so tau = (5 - 1) / 6 = 2/3 and the grade is 4/9. With a gap, three items in order
  // give (3 / 4)^2 = 0.5625; a distractor in that place takes one off, ((3 - 1) / 4)^2 = 0.25.
  const TGradingCase cases[] = {
      {{2, 0, 3, 1}, 1.0f, 1.0f},
      {{0, 2, 3, 1}, 0.0f, static_cast<float>(4.0L / 9.0L)},  // the first two swapped
      {{2, 0, 3, -1}, 0.0f, 0.5625f},                         // last place empty
      {{2, 0, 3, 4}, 0.0f, 0.25f},                            // a distractor in the last place
      {{1, 3, 0, 2}, 0.0f, 0.0f},                             // exactly reversed
      {{2, -1, -1, -1}, 0.0f, 0.0f},                          // only one item placed
      {{-1, -1, -1, -1}, 0.0f, 0.0f},
      {{4, 2, 0, -1}, 0.0f, 0.0625f},  // two in order and a distractor: ((2 - 1) / 4)^2
      {{-1, 2, 0, -1}, 0.0f, 0.25f},   // right order in the wrong places still counts
  };
  for (const TGradingCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.answer));
    EXPECT_THAT(GradesOf(*question, *StateOf(c.answer)),
                ElementsAre(FloatEq(c.dichotomic), FloatEq(c.lax)));
  }
}

// `right` and `trash` size the authored question. `answer` needs one entry for each right item in
// `placement`, or the state would be incompatible and grading would throw instead of returning a
// grade.
struct TLaxCase {
  int right;
  int trash;
  Ints placement;  // the variant
  Ints answer;
  float lax;
};

TEST(SequenceQuestionTest, LaxGradingOfOtherShapes) {
  // A single place has no pairs to compare, so its grade depends on the item alone: {-1, 0} offers
  // x, then A, which makes 1 the right answer and 0 the distractor. In the last row three items
  // are in order and one distractor is placed, so the grade is ((3 - 1) / 5)^2 = 4/25.
  const TLaxCase cases[] = {
      {0, 0, {}, {}, 1.0f},                                           // no places at all
      {0, 2, {-2, -1}, {}, 1.0f},                                     // only distractors offered
      {1, 1, {-1, 0}, {1}, 1.0f},                                     // one place, right item
      {1, 1, {-1, 0}, {0}, 0.0f},                                     // one place, distractor
      {1, 1, {-1, 0}, {-1}, 0.0f},                                    // one place, empty
      {3, 0, {0, 1, 2}, {2, 0, 1}, 0.0f},                             // tau = -1/3 counts as 0
      {3, 0, {0, 1, 2}, {1, 0, 2}, static_cast<float>(1.0L / 9.0L)},  // tau = 1/3
      // Two right items and three distractors placed: L <= W gives 0, not ((2 - 3) / 5)^2.
      {5, 3, {0, 1, 2, 3, 4, -1, -2, -3}, {0, 1, 5, 6, 7}, 0.0f},
      {5, 3, {0, 1, 2, 3, 4, -1, -2, -3}, {0, 1, 2, 5, -1}, static_cast<float>(4.0L / 25.0L)},
  };
  for (const TLaxCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.answer));
    const auto question = MakeQuestion(c.right, c.trash);
    TkvaltSpawnSequenceQuestion(c.placement).Apply(*question);
    // A new question grades by the dichotomic model, which would turn the partial grades of this
    // table into 0.
    question->SetEvaluationModel(std::make_unique<TevmLax>());
    EXPECT_FLOAT_EQ(c.lax, question->Evaluate(*StateOf(c.answer)));
  }
}

TEST(SequenceQuestionTest, StatesThatDoNotFitAreIncompatible) {
  const auto question = GradingVariant();
  // The variant has four places and five offered items, so an answer needs four entries, each from
  // -1 to 4.
  const Ints incompatible[] = {
      {2, 0, 3},        // too short
      {2, 0, 3, 1, 4},  // too long
      {5, 0, 3, 1},     // beyond the offered items
      {-2, 0, 3, 1},    // neither an item nor an empty place
      {2, 2, 3, 1},     // one item in two places
  };
  for (const Ints& answer : incompatible) {
    SCOPED_TRACE(::testing::PrintToString(answer));
    const auto state = StateOf(answer);
    EXPECT_FALSE(question->IsStateCompatible(*state));
    // Grading must refuse the same states as the compatibility check, so a caller that skips the
    // check gets an error and not a grade.
    EXPECT_EQ("Incompatible question state.", ErrorOf([&] { question->Evaluate(*state); }));
  }
  // The ban on repeats does not cover -1, and a distractor may take a place: both answers fit,
  // though neither is right.
  EXPECT_TRUE(question->IsStateCompatible(*StateOf({-1, -1, -1, -1})));
  EXPECT_TRUE(question->IsStateCompatible(*StateOf({4, 3, 2, 1})));
}

TEST(SequenceQuestionTest, PrepareForStudentLeavesNothingThatRevealsTheAnswer) {
  const auto question = MakeQuestion(4, 2, 3, 1);
  AddPictureWithSource(question->Sequence().Items(2));
  // Offers C, x, A, D and leaves B out. The places belong to A, C and D in that order, found at
  // display indexes 2, 0 and 3.
  TkvaltSpawnSequenceQuestion({2, -1, 0, 3}).Apply(*question);
  ASSERT_EQ((Ints{2, 0, 3}), question->State().Answer());

  question->PrepareForStudent();

  // The number of places stays at three, so the student's answer still has the length that grading
  // expects.
  EXPECT_EQ((Ints{-1, -1, -1}), question->State().Answer());
  EXPECT_EQ(0, question->SequenceItemsUsed());
  EXPECT_EQ(0, question->TrashItemsUsed());
  // The record of the student copy: the offered items in display order, the picture without its
  // source, every place empty, no model.
  const auto expected = MakeQuestion(0, 0);
  // The fixture's question comes with a default model, which the student copy must not have.
  expected->SetEvaluationModel(nullptr);
  TContentItem& withPicture = expected->Sequence().Add(std::make_unique<TContentItem>());
  withPicture.Content().AppendText("C");
  AddPictureWithSource(withPicture);
  // Adding the picture with its source and then stripping it leaves the item as the student copy
  // should hold it, so the records can match exactly.
  withPicture.StripEditorData();
  for (const char* text : {"x", "A", "D"})
    expected->Sequence().Add(std::make_unique<TContentItem>()).Content().AppendText(text);
  expected->State().SetAnswer({-1, -1, -1});
  // Comparing whole records also catches leftovers that the checks above do not name, such as a
  // distractor still kept in its own package.
  EXPECT_EQ(RecordOf(*expected), RecordOf(*question));
}

}  // namespace
}  // namespace kv
