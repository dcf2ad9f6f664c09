/*
 * Checks the classification question, in which items are sorted into categories: its records,
 * change notifications, text replacement, grading and the copy made for a student. Helpers write
 * the expected records element by element, so the tests pin the stored layout as well as the round
 * trip, and can also produce old, newer or damaged records. An answer is a list with one category
 * index per offered item, in display order, with -1 for an item not placed. The alterant uses
 * pairs of category and item index instead, and applying it fills both the offered items and the
 * right answer.
 */
#include "questions/ArrangeQuestion.h"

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
#include "questions/kvaltSpawnArrangeQuestion.h"
#include "questions/kvmodShuffle.h"
#include "support/CountingListener.h"
#include "support/ErrorCapture.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using contracttest::GradesOf;
using dragtest::AddPictureWithSource;
using dragtest::ArrangeGradingVariant;
using dragtest::ItemTexts;
using dragtest::MakeArrangeQuestion;
using ::testing::ElementsAre;
using ::testing::FloatEq;
using testutil::BuildRecord;
using testutil::ErrorOf;
using testutil::kUnknownFormat;
using testutil::LoadRecord;
using testutil::RecordOf;
using testutil::TCountingListener;

using Ints = std::vector<int32_t>;
using Placement = TArrangePlacementInfoArray;

std::unique_ptr<TArrangeQuestionState> StateOf(Ints answer) {
  auto state = std::make_unique<TArrangeQuestionState>();
  state->SetAnswer(std::move(answer));
  return state;
}

// A question with every field of its own level set.
std::unique_ptr<TArrangeQuestion> RichQuestion() {
  // The values differ from those of a new question, so a field lost in saving or loading shows up.
  // One category is left empty on purpose. The answer has two entries although Right holds one
  // item; records store both as they are.
  auto question = MakeArrangeQuestion({2, 0, 1}, 2, 1);
  question->Right().Add(std::make_unique<TContentItem>()).Content().AppendText("r");
  question->State().SetAnswer({2, 0});
  question->SetEvaluationModel(std::make_unique<TevmLax>());
  question->Modifiers().Add(std::make_unique<TkvmodShuffle>());
  return question;
}

// The order of format, title and data is the stored layout. Both the question's nested categories
// and a category saved alone are compared with it.
void WriteCategory(TBagWriter& writer, const TArrangeCategory& category, uint16_t format) {
  writer.WriteFormat(format);
  writer.WriteObject(category.Title(), "Title");
  writer.WriteObject(category.Data(), "Data");
}

// This level's elements of `question`, written by hand with the given format number; the
// categories are written as records of `categoryFormat`.
std::string QuestionRecord(const TArrangeQuestion& question, uint16_t format,
                           uint16_t categoryFormat = 1) {
  return BuildRecord("ArrangeQuestion", [&](TBagWriter& writer) {
    // The qualified call bypasses virtual dispatch and writes only the base class's part. Calling
    // SaveToBag through the object would write this level too, and the expected record would then
    // be made by the very code under test.
    question.TPaperQuestion::SaveToBag(writer);
    writer.WriteFormat(format);
    writer.WriteInteger(question.CategoryCount(), "CategoryCount");
    for (int i = 0; i < question.CategoryCount(); ++i) {
      const auto child = writer.BeginObject("ArrangeCategory", fmt::format("Categories[{}]", i));
      WriteCategory(*child, question.Category(i), categoryFormat);
      // Each child record is committed before the parent writes its next element, so that the
      // categories stay in order inside the parent.
      child->Commit();
    }
    writer.WriteObject(question.Right(), "Right");
    writer.WriteInteger(question.ItemsUsed(), "ItemsUsed");
    writer.WriteInteger(question.MinItemsPerCategoryUsed(), "MinItemsPerCategoryUsed");
  });
}

std::string StateRecord(uint16_t format, const Ints& answer) {
  return BuildRecord("ArrangeQuestionState", [&](TBagWriter& writer) {
    // A state record begins with two format words. Both get the same number, so a format 0 record
    // is old in both places.
    writer.WriteFormat(format);
    writer.WriteFormat(format);
    writer.WriteInteger(static_cast<int32_t>(answer.size()), "Length(Answer)");
    for (size_t i = 0; i < answer.size(); ++i)
      writer.WriteInteger(answer[i], fmt::format("Answer[{}]", i));
  });
}

// An alterant record claiming `count` pairs and holding those of `placement`.
std::string AlterantRecord(uint16_t format, const Placement& placement, int32_t count) {
  return BuildRecord("kvaltSpawnArrangeQuestion", [&](TBagWriter& writer) {
    writer.WriteFormat(format);
    writer.WriteFormat(format);
    // The count is written as given and not checked against the pairs that follow, which lets a
    // test claim more pairs than the record holds.
    writer.WriteInteger(count, "Length(Placement)");
    for (size_t i = 0; i < placement.size(); ++i) {
      writer.WriteInteger(placement[i].CategoryIndex,
                          fmt::format("Placement[{}].CategoryIndex", i));
      writer.WriteInteger(placement[i].ItemIndex, fmt::format("Placement[{}].ItemIndex", i));
    }
  });
}

std::string AlterantRecord(uint16_t format, const Placement& placement) {
  return AlterantRecord(format, placement, static_cast<int32_t>(placement.size()));
}

TEST(ArrangeQuestionTest, NewQuestion) {
  const TArrangeQuestion question;
  // The question keeps its text in Windows-1251, so the UTF-8 literal has to be converted before
  // the comparison.
  EXPECT_EQ(Cp1251::FromUtf8("Провести классификацию."), question.Question().GetText());
  EXPECT_EQ(0, question.CategoryCount());
  EXPECT_EQ(0, question.TotalItemCount());
  EXPECT_EQ(0, question.Right().Count());
  EXPECT_EQ(0, question.ItemsUsed());
  EXPECT_EQ(0, question.MinItemsPerCategoryUsed());
}

TEST(ArrangeQuestionTest, Categories) {
  const auto question = MakeArrangeQuestion({4, 1, 0});
  EXPECT_EQ(3, question->CategoryCount());
  EXPECT_EQ(5, question->TotalItemCount());
  EXPECT_EQ("K1", question->Category(1).Title().Content().GetText());
  EXPECT_EQ("b0", ItemTexts(question->Category(1).Data()));
  // With three categories the valid indexes are 0 to 2; the index equal to the count and the one
  // just below zero are the nearest bad ones.
  EXPECT_EQ("Bad category index 3 (count = 3).", ErrorOf([&] { question->Category(3); }));
  EXPECT_EQ("Bad category index -1 (count = 3).", ErrorOf([&] { question->Category(-1); }));

  // Adding a category, and any change of a title or of a category's items, reaches the
  // question.
  TCountingListener listener;
  // The listener is attached after the fixture is built, so only the four changes below are
  // counted: the new category, its title, an item's text and the item added to Right.
  question->AddListener(listener);
  TArrangeCategory& added = question->AddCategory(std::make_unique<TArrangeCategory>());
  // AddCategory returns the stored object itself, so edits through the returned reference reach
  // the question.
  EXPECT_EQ(&added, &question->Category(3));
  added.Title().Content().AppendText("K3");
  question->Category(0).Data().Items(2).Content().AppendText("!");
  question->Right().Add(std::make_unique<TContentItem>());
  EXPECT_EQ(4, listener.count);
}

TEST(ArrangeQuestionTest, RecordsOfEveryKindRoundTrip) {
  const auto question = RichQuestion();
  // This replaces the text that a new question starts with. Otherwise the check on the loaded text
  // could pass without anything being read.
  question->Question().SetPlainText("Sort the animals");
  const std::string record = RecordOf(*question);
  // Comparing with the handwritten record fixes the layout. A round trip alone would miss a change
  // made in both saving and loading.
  EXPECT_EQ(QuestionRecord(*question, 1), record);
  EXPECT_EQ(StateRecord(1, {2, 0}), RecordOf(question->State()));
  EXPECT_EQ(
      BuildRecord("ArrangeCategory",
                  [&](TBagWriter& writer) { WriteCategory(writer, question->Category(0), 1); }),
      RecordOf(question->Category(0)));
  const TkvaltSpawnArrangeQuestion alterant({{2, 0}, {0, 1}});
  const std::string alterantRecord = RecordOf(alterant);
  EXPECT_EQ(AlterantRecord(1, {{2, 0}, {0, 1}}), alterantRecord);

  TArrangeQuestion loaded;
  LoadRecord(record, loaded);
  EXPECT_EQ(record, RecordOf(loaded));
  EXPECT_EQ("Sort the animals", loaded.Question().GetText());
  ASSERT_EQ(3, loaded.CategoryCount());
  EXPECT_EQ("K2", loaded.Category(2).Title().Content().GetText());
  EXPECT_EQ("a0a1", ItemTexts(loaded.Category(0).Data()));
  EXPECT_EQ("c0", ItemTexts(loaded.Category(2).Data()));
  EXPECT_EQ("r", ItemTexts(loaded.Right()));
  EXPECT_EQ(2, loaded.ItemsUsed());
  EXPECT_EQ(1, loaded.MinItemsPerCategoryUsed());
  EXPECT_EQ((Ints{2, 0}), loaded.State().Answer());

  TkvaltSpawnArrangeQuestion loadedAlterant;
  LoadRecord(alterantRecord, loadedAlterant);
  EXPECT_EQ((Placement{{2, 0}, {0, 1}}), loadedAlterant.Placement());
  EXPECT_EQ(alterantRecord, RecordOf(loadedAlterant));

  // Reading replaces the categories a question had, and the categories listen to the question.
  const auto target = MakeArrangeQuestion({3, 3, 3, 3}, 1, 1);
  LoadRecord(record, *target);
  EXPECT_EQ(record, RecordOf(*target));
  TCountingListener listener;
  // One title edit heard exactly once shows that a category created by loading is connected to the
  // question, and connected only once.
  target->AddListener(listener);
  target->Category(1).Title().Content().AppendText("!");
  EXPECT_EQ(1, listener.count);
}

TEST(ArrangeQuestionTest, Format0RecordsAreReadAndSavedAsFormat1) {
  const auto question = RichQuestion();
  TArrangeQuestion loaded;
  // Both the question and its categories are written as format 0, while the expected record has
  // format 1 at both levels.
  LoadRecord(QuestionRecord(*question, 0, 0), loaded);
  EXPECT_EQ(RecordOf(*question), RecordOf(loaded));

  TArrangeQuestionState state;
  LoadRecord(StateRecord(0, {1, -1}), state);
  EXPECT_EQ(StateRecord(1, {1, -1}), RecordOf(state));

  TkvaltSpawnArrangeQuestion alterant;
  LoadRecord(AlterantRecord(0, {{1, 3}}), alterant);
  EXPECT_EQ(AlterantRecord(1, {{1, 3}}), RecordOf(alterant));
}

TEST(ArrangeQuestionTest, NewerCategoryFormatsAreRejected) {
  const auto question = MakeArrangeQuestion({1});
  TArrangeQuestion target;
  // The question's own format is the accepted 1 and only the category's is 2, so the error must
  // come from the check made for the nested record.
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(QuestionRecord(*question, 1, 2), target); }));
}

TEST(ArrangeQuestionTest, DamagedRecordsFail) {
  struct TCase {
    int32_t count;
    Placement pairs;
    const char* error;
  };
  // A pair takes two 4-byte integers. For 268435456 pairs that is 2147483648 bytes, one more than
  // a signed 32-bit integer holds; one pair fewer needs 2147483640 and gets as far as the check
  // against the data present. Likewise 3 pairs need 24 bytes where 2 pairs supply 16.
  const TCase cases[] = {
      {-1, {}, "kvaltSpawnArrangeQuestion.LoadDataInternal: Invalid item count: -1."},
      {INT32_MIN,
       {},
       "kvaltSpawnArrangeQuestion.LoadDataInternal: Invalid item count: -2147483648."},
      // 8 bytes per pair would not fit in 31 bits.
      {268435456, {}, "kvaltSpawnArrangeQuestion.LoadDataInternal: Invalid item count: 268435456."},
      // The largest count that fits, in a record that holds one pair.
      {268435455,
       {{0, 0}},
       "Insufficient data when reading \"kvaltSpawnArrangeQuestion\": 2147483640 byte(s) needed, 8 "
       "available."},
      {3,
       {{0, 0}, {1, 0}},
       "Insufficient data when reading \"kvaltSpawnArrangeQuestion\": 24 byte(s) needed, 16 "
       "available."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.count);
    TkvaltSpawnArrangeQuestion alterant({{5, 5}});
    EXPECT_EQ(c.error, ErrorOf([&] { LoadRecord(AlterantRecord(1, c.pairs, c.count), alterant); }));
  }

  // A negative category count.
  const std::string negative = BuildRecord("ArrangeQuestion", [&](TBagWriter& writer) {
    const TArrangeQuestion source;
    source.TPaperQuestion::SaveToBag(writer);
    writer.WriteFormat(1);
    // The elements after the count are valid, so the negative count is the only thing wrong with
    // the record.
    writer.WriteInteger(-1, "CategoryCount");
    writer.WriteObject(source.Right(), "Right");
    writer.WriteInteger(0, "ItemsUsed");
    writer.WriteInteger(0, "MinItemsPerCategoryUsed");
  });
  TArrangeQuestion target;
  EXPECT_EQ("ArrangeQuestion: Invalid category count: -1.",
            ErrorOf([&] { LoadRecord(negative, target); }));
}

TEST(ArrangeQuestionTest, CountSetters) {
  const auto question = MakeArrangeQuestion({3, 2});
  TCountingListener listener;
  question->AddListener(listener);

  // Each value is set twice, but setting the value already held is not a change: four calls give
  // two notifications.
  question->SetItemsUsed(2);
  question->SetItemsUsed(2);
  question->SetMinItemsPerCategoryUsed(7);  // more than there are: allowed
  question->SetMinItemsPerCategoryUsed(7);
  EXPECT_EQ(2, listener.count);

  EXPECT_EQ("ArrangeQuestion.SetItemsUsed: Invalid argument: -1.",
            ErrorOf([&] { question->SetItemsUsed(-1); }));
  EXPECT_EQ("ArrangeQuestion.SetMinItemsPerCategoryUsed: Invalid argument: -2147483648.",
            ErrorOf([&] { question->SetMinItemsPerCategoryUsed(INT32_MIN); }));
  // A refused value leaves both fields as they were and notifies nobody, so the count is still 2.
  EXPECT_EQ(2, question->ItemsUsed());
  EXPECT_EQ(7, question->MinItemsPerCategoryUsed());
  EXPECT_EQ(2, listener.count);

  // A stored negative count fails the read with the setter's message.
  const TArrangeQuestion source;
  const std::string negative = BuildRecord("ArrangeQuestion", [&](TBagWriter& writer) {
    source.TPaperQuestion::SaveToBag(writer);
    writer.WriteFormat(1);
    writer.WriteInteger(0, "CategoryCount");
    writer.WriteObject(source.Right(), "Right");
    // The setter refuses -4, so such a record cannot be saved from a question and has to be
    // written by hand.
    writer.WriteInteger(-4, "ItemsUsed");
    writer.WriteInteger(0, "MinItemsPerCategoryUsed");
  });
  TArrangeQuestion target;
  EXPECT_EQ("ArrangeQuestion.SetItemsUsed: Invalid argument: -4.",
            ErrorOf([&] { LoadRecord(negative, target); }));
}

TEST(ArrangeQuestionTest, ReplaceTextCountsTheQuestionTheCategoriesAndRight) {
  const auto question = MakeArrangeQuestion({2, 1});
  question->Question().SetPlainText("Q $(x)");
  question->Category(0).Title().Content().AppendText("$(x)");
  question->Category(0).Data().Items(1).Content().AppendText("$(X)$(x)");
  question->Category(1).Data().Items(0).Content().AppendText("$(x)");
  question->Right().Add(std::make_unique<TContentItem>()).Content().AppendText("$(x)");
  TCountingListener categoryListener;
  question->Category(0).AddListener(categoryListener);

  // The six are one in the question, one in the title K0, two in item a1, one in b0 and one in
  // Right. The match ignores case, as $(X) in a1 is replaced too, which turns a1 into a177.
  EXPECT_EQ(6, question->ReplaceText("$(x)", "7"));
  EXPECT_EQ("Q 7", question->Question().GetText());
  EXPECT_EQ("K07", question->Category(0).Title().Content().GetText());
  EXPECT_EQ("a0a177", ItemTexts(question->Category(0).Data()));
  EXPECT_EQ("b07", ItemTexts(question->Category(1).Data()));
  EXPECT_EQ("7", ItemTexts(question->Right()));
  // Three replacements in the category, heard as one change.
  EXPECT_EQ(1, categoryListener.count);
}

using TGradingCase = contracttest::TGradingCase<Ints>;

TEST(ArrangeQuestionTest, GradingOfTheFiveItemVariant) {
  const auto question = ArrangeGradingVariant();
  // The cases below are written for exactly this item order and right answer, so the test stops
  // here if the fixture changes.
  ASSERT_EQ("b0a1c0a0c1", ItemTexts(question->Right()));
  ASSERT_EQ((Ints{1, 0, 2, 0, 2}), question->State().Answer());

  // The first grade is 1 only for a fully right answer. The second is right minus wrong over the
  // five items, with unplaced items counting as neither, and it does not go below zero: 2 right
  // and 3 wrong would give -0.2 but grade as 0.
  const TGradingCase cases[] = {
      {{1, 0, 2, 0, 2}, 1.0f, 1.0f},
      {{1, 0, 2, 1, -1}, 0.0f, 0.4f},  // three right, one wrong, one unplaced: (3 - 1) / 5
      {{1, 0, 2, 0, -1}, 0.0f, 0.8f},  // four right, one unplaced
      {{0, 0, 0, 0, 0}, 0.0f, 0.0f},   // everything in one category: 2 right, 3 wrong
      {{1, 1, 1, 0, 2}, 0.0f, 0.2f},   // three right, two wrong
      {{-1, -1, -1, -1, -1}, 0.0f, 0.0f},
  };
  for (const TGradingCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.answer));
    // The grades are compared approximately because fractions such as 0.4 and 0.2 have no exact
    // float form.
    EXPECT_THAT(GradesOf(*question, *StateOf(c.answer)),
                ElementsAre(FloatEq(c.dichotomic), FloatEq(c.lax)));
  }
}

TEST(ArrangeQuestionTest, StatesThatDoNotFitAreIncompatible) {
  const auto question = ArrangeGradingVariant();
  const Ints incompatible[] = {
      {1, 0, 2, 0},        // too short
      {1, 0, 2, 0, 2, 2},  // too long
      {1, 0, 3, 0, 2},     // no category 3
      {1, 0, -2, 0, 2},    // neither a category nor unplaced
  };
  for (const Ints& answer : incompatible) {
    SCOPED_TRACE(::testing::PrintToString(answer));
    const auto state = StateOf(answer);
    EXPECT_FALSE(question->IsStateCompatible(*state));
    // Evaluate repeats the compatibility check itself, so a caller that skips IsStateCompatible
    // gets this error and not a grade.
    EXPECT_EQ("Incompatible question state.", ErrorOf([&] { question->Evaluate(*state); }));
  }
  EXPECT_TRUE(question->IsStateCompatible(*StateOf({-1, -1, -1, -1, -1})));
  // Compatibility looks only at length and index range. This answer puts three items in category
  // 2, which has two of its own, and still fits.
  EXPECT_TRUE(question->IsStateCompatible(*StateOf({2, 2, 2, -1, 0})));
}

TEST(ArrangeQuestionTest, PrepareForStudentLeavesNothingThatRevealsTheAnswer) {
  const auto question = MakeArrangeQuestion({2, 2}, 3, 1);
  AddPictureWithSource(question->Category(1).Data().Items(1));
  AddPictureWithSource(question->Category(0).Title());
  // Each pair is a category and an item in it, so the offered items are b1, a0 and b0, and the
  // right answer is their categories: 1, 0, 1.
  TkvaltSpawnArrangeQuestion({{1, 1}, {0, 0}, {1, 0}}).Apply(*question);
  // This makes sure there is a real answer to remove; otherwise the checks after PrepareForStudent
  // could pass on a question that never had one.
  ASSERT_EQ((Ints{1, 0, 1}), question->State().Answer());

  question->PrepareForStudent();

  EXPECT_EQ((Ints{-1, -1, -1}), question->State().Answer());
  EXPECT_EQ(0, question->ItemsUsed());
  EXPECT_EQ(0, question->MinItemsPerCategoryUsed());
  // The record of the student copy: the categories' titles (pictures stripped of their source)
  // and no items, the offered items in display order, every item unplaced, no model.
  const auto expected = MakeArrangeQuestion({0, 0});
  expected->SetEvaluationModel(nullptr);
  AddPictureWithSource(expected->Category(0).Title());
  expected->Category(0).Title().StripEditorData();
  // The items are added in the order of the placement above, b1 first. It is built separately
  // because it alone among the offered items carries a picture, whose source must be gone.
  TContentItem& withPicture = expected->Right().Add(std::make_unique<TContentItem>());
  withPicture.Content().AppendText("b1");
  AddPictureWithSource(withPicture);
  withPicture.StripEditorData();
  for (const char* text : {"a0", "b0"})
    expected->Right().Add(std::make_unique<TContentItem>()).Content().AppendText(text);
  expected->State().SetAnswer({-1, -1, -1});
  // Whole records are compared, so a trace of the answer in a stored field without a check of its
  // own would still make the test fail.
  EXPECT_EQ(RecordOf(*expected), RecordOf(*question));
}

}  // namespace
}  // namespace kv
