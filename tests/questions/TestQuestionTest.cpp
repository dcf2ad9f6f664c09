/*
 * Exercises a multiple-choice question together with its options: saved records, change
 * notifications, flags, grading, the copy prepared for a student and text replacement.
 * MakeQuestion builds the questions in code, with options whose texts run A, B, C and on, and the
 * right options are held as indices in the question's own State. A student's answer is a separate
 * state handed to the grading calls. The record tests compare a saved object with a record written
 * out field by field, so a change in what is saved or in its order shows up.
 */
#include "questions/TestQuestion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <vector>

#include "ChoiceFixtures.h"
#include "QuestionContract.h"
#include "model/EvaluationModel.h"
#include "model/ModifierList.h"
#include "paper/GPO.h"
#include "paper/Paper.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"
#include "questions/kvmodShuffle.h"
#include "support/CountingListener.h"
#include "support/ErrorCapture.h"
#include "support/PaperPictures.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using choicetest::MakeQuestion;
using choicetest::OptionTexts;
using contracttest::GradesOf;
using testutil::BuildRecord;
using testutil::ErrorOf;
using testutil::kUnknownFormat;
using testutil::LoadRecord;
using testutil::RecordOf;
using testutil::TCountingListener;

using Indices = std::vector<int32_t>;

// The indices are not checked against a question here, which lets the same helper build states
// that no question of five options can accept, such as {5}.
std::unique_ptr<TTestQuestionState> StateOf(const Indices& indices) {
  auto state = std::make_unique<TTestQuestionState>();
  state->AddAll(indices);
  return state;
}

// A question with every field of its own level set, including an option flag bit that means
// nothing here but must survive.
std::unique_ptr<TTestQuestion> RichQuestion() {
  // Three options: A and C are right, and B carries the fixed-position flag.
  auto question = MakeQuestion(3, {0, 2}, {1});
  question->SetSingleChoice(true);
  // 0x8002 combines the unused bit 0x8000 with bit 2, so losing either one on the way through a
  // record changes the value.
  question->GetAnswer(2).SetFlags(0x8002);
  question->SetEvaluationModel(std::make_unique<TevmLax>());
  question->Modifiers().Add(std::make_unique<TkvmodShuffle>());
  return question;
}

TEST(TestQuestionTest, RecordLayoutAndRoundTrip) {
  const auto question = RichQuestion();
  const std::string record = RecordOf(*question);

  // This level: after the paper question's elements, the format, SingleChoice and the options.
  const std::string expected = BuildRecord("TestQuestion", [&](TBagWriter& writer) {
    // The qualified call bypasses virtual dispatch and writes the base level alone; an unqualified
    // one would write the whole question and the fields below would then come twice.
    question->TPaperQuestion::SaveToBag(writer);
    writer.WriteFormat(1);
    writer.WriteBoolean(true, "SingleChoice");
    writer.WriteInteger(3, "AnswerCount");
    for (int i = 0; i < 3; ++i)
      writer.WriteObject(question->GetAnswer(i), fmt::format("Answers[{}]", i));
  });
  EXPECT_EQ(expected, record);
  const std::string answer = BuildRecord("TestAnswer", [&](TBagWriter& writer) {
    writer.WriteFormat(2);
    writer.WriteObject(question->GetAnswer(2).Paper(), "Paper");
    writer.WriteWord(0x8002, "Flags");
  });
  EXPECT_EQ(answer, RecordOf(question->GetAnswer(2)));

  TTestQuestion loaded;
  LoadRecord(record, loaded);
  // Saving the loaded question again compares every saved field at once, including the model and
  // the modifiers that the checks below do not name.
  EXPECT_EQ(record, RecordOf(loaded));
  EXPECT_TRUE(loaded.SingleChoice());
  EXPECT_EQ("ABC", OptionTexts(loaded));
  EXPECT_EQ(TTestAnswer::kFixedPosition, loaded.GetAnswer(1).Flags());
  EXPECT_EQ(0x8002, loaded.GetAnswer(2).Flags());
  EXPECT_EQ((Indices{0, 2}), loaded.State().Indices());
  // An option read from a record must belong to the question that was loaded, since its index and
  // its change notifications depend on that link.
  EXPECT_EQ(&loaded, &loaded.GetAnswer(2).Question());
  EXPECT_EQ(2, loaded.GetAnswer(2).Index());
}

TEST(TestQuestionTest, ReadingReplacesTheOptionsAndKeepsTheStateRead) {
  const auto source = MakeQuestion(2, {1});
  // The target starts with more options and other right ones, so anything left over would show:
  // appended options would give ABCDAB, and a merged state would hold 0 or 3.
  const auto target = MakeQuestion(4, {0, 3});
  LoadRecord(RecordOf(*source), *target);
  EXPECT_EQ("AB", OptionTexts(*target));
  EXPECT_EQ((Indices{1}), target->State().Indices());
  EXPECT_EQ(RecordOf(*source), RecordOf(*target));
}

TEST(TestQuestionTest, OptionRecordsOfFormats0And1DropTheirExtraText) {
  for (const uint16_t format : {0, 1}) {
    SCOPED_TRACE(format);
    TPaper paper;
    paper.AppendText("Option");
    const std::string old = BuildRecord("TestAnswer", [&](TBagWriter& writer) {
      writer.WriteFormat(format);
      writer.WriteObject(paper, "Paper");
      writer.WriteWord(5, "Flags");
      // The text follows Flags at the end of the old record, so a reader has to consume it even
      // though it keeps nothing of it.
      writer.WriteString("an old editor's note", "Comment");
    });
    TTestQuestion question;
    TTestAnswer& answer = question.CreateAnswer();
    LoadRecord(old, answer);
    EXPECT_EQ(5, answer.Flags());
    EXPECT_EQ("Option", answer.Paper().GetText());
    const std::string current = BuildRecord("TestAnswer", [&](TBagWriter& writer) {
      writer.WriteFormat(2);
      writer.WriteObject(paper, "Paper");
      writer.WriteWord(5, "Flags");
    });
    // Saving uses format 2 whatever format was read, so an old option is converted by loading and
    // saving it.
    EXPECT_EQ(current, RecordOf(answer));
  }
}

TEST(TestQuestionTest, NewerOptionFormatsAreRejected) {
  TTestQuestion target;
  // The record stops after the format number, so the refusal has to come before any field is read.
  const std::string newerAnswer =
      BuildRecord("TestAnswer", [](TBagWriter& writer) { writer.WriteFormat(3); });
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(newerAnswer, target.CreateAnswer()); }));
}

TEST(TestQuestionTest, ChangesOfOptionsReachTheQuestion) {
  const auto question = MakeQuestion(2, {});
  TCountingListener listener;
  question->AddListener(listener);

  // The listener sits on the question only: a change in an option's paper has to pass through the
  // option to get there.
  question->GetAnswer(0).Paper().AppendText("!");
  EXPECT_EQ(1, listener.count);
  question->GetAnswer(1).SetFlags(TTestAnswer::kFixedPosition);
  question->GetAnswer(1).SetFlags(TTestAnswer::kFixedPosition);  // same value: no change
  EXPECT_EQ(2, listener.count);
  question->SetSingleChoice(true);
  question->SetSingleChoice(true);
  EXPECT_EQ(3, listener.count);
  question->CreateAnswer();
  EXPECT_EQ(4, listener.count);
}

TEST(TestQuestionTest, BadAnswerIndex) {
  const auto question = MakeQuestion(3, {});
  // With three options the valid indices are 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ("Bad answer index 3 (count=3).", ErrorOf([&] { question->GetAnswer(3); }));
  EXPECT_EQ("Bad answer index -1 (count=3).", ErrorOf([&] { question->DeleteAnswer(-1); }));
  EXPECT_EQ(3, question->AnswerCount());
}

TEST(TestQuestionTest, DeletingAnOptionKeepsTheStateOnTheSameOptions) {
  // A, C and D are right. Deleting C drops its index 2 and moves D from 3 to 2; deleting A then
  // drops 0 and moves D from 2 to 1.
  const auto question = MakeQuestion(5, {0, 2, 3});
  TCountingListener listener;
  question->AddListener(listener);
  question->DeleteAnswer(2);
  EXPECT_EQ("ABDE", OptionTexts(*question));
  EXPECT_EQ((Indices{0, 2}), question->State().Indices());  // A and D
  // The option list and the state both change, yet listeners hear of one change.
  EXPECT_EQ(1, listener.count);
  question->DeleteAnswer(0);
  EXPECT_EQ((Indices{1}), question->State().Indices());  // D
}

TEST(TestQuestionTest, FlagQueries) {
  const auto question = MakeQuestion(4, {}, {1, 3});
  // SetFlags replaces the whole value, so the fixed-position bit that option 3 already had is
  // given again.
  question->GetAnswer(3).SetFlags(TTestAnswer::kFixedPosition |
                                  TTestAnswer::kNoCorrectAnswerOption);
  // The first argument selects bits and the second is the value they must have. The flags are 0,
  // 1, 0, 3, so bit 1 is clear in options 0 and 2 and set in 1 and 3.
  EXPECT_EQ(2, question->CountAnswersWithFlags(1, 0));
  EXPECT_EQ(2, question->CountAnswersWithFlags(1, 1));
  EXPECT_EQ(0, question->FindAnswerWithFlags(1, 0));
  EXPECT_EQ(3, question->FindAnswerWithFlags(2, 2));
  // Option 3 has both bits set, and 3 & 3 is 3, not 2; a query that only looked for bit 2 would
  // find it.
  EXPECT_EQ(-1, question->FindAnswerWithFlags(3, 2));
  EXPECT_FALSE(question->HasAnswerWithFlags(3, 2));
  EXPECT_TRUE(question->HasAnswerWithFlags(3, 3));
}

// The dichotomic grade is 1 for exactly the right set and 0 otherwise. The lax grade is the share
// of right options chosen, 2 of 3 giving 2/3, but falls to 0 with one wrong choice.
struct TGradingCase {
  Indices right;
  Indices answer;
  float dichotomic;
  float lax;
};

TEST(TestQuestionTest, GradingUnderBothModels) {
  const TGradingCase cases[] = {
      {{1}, {1}, 1.0f, 1.0f},
      {{1}, {}, 0.0f, 0.0f},
      {{0, 2, 3}, {0, 3}, 0.0f, static_cast<float>(2.0 / 3.0)},
      {{0, 2, 3}, {0, 1}, 0.0f, 0.0f},  // option 1 is wrong
      {{0, 2}, {0, 2, 3}, 0.0f, 0.0f},  // more chosen than right
      {{}, {}, 1.0f, 1.0f},             // no right option: only the empty answer scores
      {{}, {1}, 0.0f, 0.0f},
      {{0, 2, 3}, {0, 2, 3}, 1.0f, 1.0f},
      {{1, 3}, {0}, 0.0f, 0.0f},     // a wrong choice before every right one
      {{0}, {4}, 0.0f, 0.0f},        // a wrong choice after every right one
      {{0, 1}, {0, 4}, 0.0f, 0.0f},  // ... also when a right one was chosen
      {{0, 1, 3, 4}, {1}, 0.0f, 0.25f},
  };
  for (const TGradingCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.right) + " / " + ::testing::PrintToString(c.answer));
    const auto question = MakeQuestion(5, {});
    question->State().AddAll(c.right);
    // GradesOf returns the dichotomic grade first and the lax one second.
    EXPECT_EQ((std::vector<float>{c.dichotomic, c.lax}), GradesOf(*question, *StateOf(c.answer)));
  }
}

TEST(TestQuestionTest, IncompatibleStatesAreNotGraded) {
  const auto question = MakeQuestion(5, {1});
  EXPECT_TRUE(question->IsStateCompatible(*StateOf({0, 4})));
  // One index out of range is enough: 5 is just past the last of five options, and {-1, 2} fails
  // although 2 is valid.
  const std::unique_ptr<TQuestionState> states[] = {StateOf({5}), StateOf({-1, 2})};
  for (const auto& state : states) {
    EXPECT_FALSE(question->IsStateCompatible(*state));
    try {
      question->Evaluate(*state);
      // Reached only when Evaluate returns normally; an exception of another type is not caught
      // below and fails the test too.
      ADD_FAILURE() << "graded an incompatible state";
    } catch (const EIncompatibleQuestionState& e) {
      EXPECT_STREQ("Incompatible question state.", e.what());
    }
  }
}

TEST(TestQuestionTest, PrepareForStudentLeavesNothingThatRevealsTheAnswer) {
  const auto question = RichQuestion();
  question->GetAnswer(1).SetFlags(TTestAnswer::kFixedPosition |
                                  TTestAnswer::kNoCorrectAnswerOption);
  // The reference is used again after PrepareForStudent, so the picture has to be stripped in
  // place, not replaced by another object.
  auto& added =
      static_cast<TGPO&>(question->GetAnswer(0).Paper().Add(testutil::PictureWithSource()));

  question->PrepareForStudent();

  EXPECT_EQ(0, question->State().Count());
  EXPECT_TRUE(question->SingleChoice());  // how the options are shown is not a secret
  for (int i = 0; i < question->AnswerCount(); ++i) EXPECT_EQ(0, question->GetAnswer(i).Flags());
  EXPECT_EQ("", added.SourceFormat());
  EXPECT_EQ(0, added.SourceSize());
  // The record of the student copy: an empty state, no model, no modifiers, options without
  // flags.
  const auto expected = MakeQuestion(3, {});
  expected->SetSingleChoice(true);
  expected->SetEvaluationModel(nullptr);
  expected->GetAnswer(0).Paper().Add(testutil::PictureWithSource());
  // The picture added above still has its source, which the student copy must lack.
  expected->StripEditorData();
  EXPECT_EQ(RecordOf(*expected), RecordOf(*question));
}

TEST(TestQuestionTest, ReplaceTextCountsTheQuestionAndEveryOption) {
  const auto question = MakeQuestion(3, {});
  question->Question().AppendText(" $(x)");
  question->GetAnswer(0).Paper().AppendText("$(X)");
  question->GetAnswer(2).Paper().AppendText("$(x)$(x)");
  // One replacement in the question, one in A and two in C make 4. The search ignores case, as
  // $(X) shows, and takes the characters literally.
  EXPECT_EQ(4, question->ReplaceText("$(x)", "7"));
  EXPECT_EQ("Question 7", question->Question().GetText());
  EXPECT_EQ("A7BC77", OptionTexts(*question));
}

}  // namespace
}  // namespace kv
