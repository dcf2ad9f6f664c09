/*
 * Checks a question answered by typed text and graded against a list of patterns, each worth a
 * quality. The tests follow the question from creation through records, old formats, grading and
 * text replacement to the copies made for a session. There, alterants planned on the source
 * question are applied to clones of it: one clone is stripped for the student and another, which
 * keeps the patterns, grades what the student typed. Most tests start from a shared fixture
 * question with three patterns, so their numbers depend on that fixture.
 */
#include "questions/SimpleQuestion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ChoiceFixtures.h"
#include "QuestionContract.h"
#include "TextInputFixtures.h"
#include "model/AlterantList.h"
#include "model/EvaluationModel.h"
#include "model/ModifierList.h"
#include "model/kvSection.h"
#include "model/kvTest.h"
#include "model/kvmodSetEvaluationModel.h"
#include "model/kvmodSetWeight.h"
#include "paper/Paper.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"
#include "questions/BasicTextPattern.h"
#include "questions/RegExpTextPattern.h"
#include "questions/TestQuestionState.h"
#include "questions/kvaltSpawnSimpleQuestion.h"
#include "support/CountingListener.h"
#include "support/ErrorCapture.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using choicetest::MakeQuestion;
using contracttest::GradesOf;
using ::testing::StartsWith;
using testutil::BuildRecord;
using testutil::ErrorOf;
using testutil::LoadRecord;
using testutil::RecordOf;
using testutil::TCountingListener;
using textinputtest::Ansi;
using textinputtest::Basic;
using textinputtest::MakeSimpleQuestion;
using textinputtest::RegExp;

// The text goes through the setter, so one it refuses raises an error here instead of giving a
// state to grade.
std::unique_ptr<TSimpleQuestionState> Answer(const AnsiString& text) {
  auto state = std::make_unique<TSimpleQuestionState>();
  state->SetAnswer(text);
  return state;
}

TEST(SimpleQuestionTest, ANewQuestion) {
  TSimpleQuestion question;
  EXPECT_EQ(0, question.RightAnswer().Count());

  // What an editor starts with: one basic pattern with the default settings.
  question.InitNew();
  ASSERT_EQ(1, question.RightAnswer().Count());
  const TTextPattern& pattern = question.RightAnswer().Get(0);
  ASSERT_TRUE(Is<TBasicTextPattern>(pattern));
  EXPECT_TRUE(pattern.HasDefaultSettings());
  EXPECT_EQ(1.0f, static_cast<const TBasicTextPattern&>(pattern).Quality());
}

TEST(SimpleQuestionTest, RecordLayoutAndRoundTrip) {
  const auto question = MakeSimpleQuestion();
  question->State().SetAnswer(Ansi("Лагранж"));
  question->SetEvaluationModel(std::make_unique<TevmDichotomic>());
  question->Modifiers().Add(std::make_unique<TkvmodSetWeight>());
  const std::string record = RecordOf(*question);

  // The base class part is written by the question itself through the qualified call, so this
  // comparison fixes just what the class adds: format 2 and the pattern list.
  EXPECT_EQ(BuildRecord("SimpleQuestion",
                        [&](TBagWriter& writer) {
                          question->TPaperQuestion::SaveToBag(writer);
                          writer.WriteFormat(2);
                          writer.WriteObject(question->RightAnswer(), "RightAnswer");
                        }),
            record);
  TSimpleQuestion loaded;
  // A pattern already in the target shows that loading replaces the list: the count below is 3,
  // not 4.
  loaded.RightAnswer().Add(Basic("old", 1.0f));
  LoadRecord(record, loaded);
  EXPECT_EQ(record, RecordOf(loaded));
  EXPECT_EQ(3, loaded.RightAnswer().Count());
  EXPECT_EQ(Ansi("Лагранж"), loaded.State().Answer());
}

// Formats 0 and 1 hold no pattern list, so the right answer has to come from the answer text in
// the base part. The stored model is dichotomic, yet the loaded question must have the lax one; a
// question stored without a model must stay without.
TEST(SimpleQuestionTest, OldRecordsBecomeOneDefaultPatternWithTheStoredAnswer) {
  for (const uint16_t format : {0, 1}) {
    for (const bool withModel : {true, false}) {
      SCOPED_TRACE(testing::Message() << "format " << format << (withModel ? "" : ", no model"));
      TSimpleQuestion source;
      source.Question().AppendText(Ansi("Кто написал «Войну и мир»?"));
      source.State().SetAnswer(Ansi("Лев Толстой"));
      if (withModel)
        source.SetEvaluationModel(std::make_unique<TevmDichotomic>());
      else
        source.SetEvaluationModel(nullptr);
      const std::string old = BuildRecord("SimpleQuestion", [&](TBagWriter& writer) {
        source.TPaperQuestion::SaveToBag(writer);
        writer.WriteFormat(format);
      });

      TSimpleQuestion loaded;
      loaded.RightAnswer().Add(Basic("old", 1.0f));
      LoadRecord(old, loaded);

      // The same as a question made today with that pattern and, if it had a model, evmLax.
      TSimpleQuestion expected;
      expected.Question().AppendText(Ansi("Кто написал «Войну и мир»?"));
      expected.State().SetAnswer(Ansi("Лев Толстой"));
      auto pattern = std::make_unique<TBasicTextPattern>();
      pattern->SetDefaults();
      pattern->SetCriterionText(Ansi("Лев Толстой"));
      expected.RightAnswer().Add(std::move(pattern));
      // With a model, the expected question keeps the one it was constructed with.
      if (!withModel) expected.SetEvaluationModel(nullptr);
      EXPECT_EQ(RecordOf(expected), RecordOf(loaded));
      if (withModel) {
        // Lower case and a doubled space still match, which shows that the pattern has working
        // default settings and not just the right text.
        EXPECT_EQ(1.0f, loaded.Evaluate(*Answer(Ansi("лев  толстой"))));
      }
    }
  }
}

using TGradingCase = contracttest::TGradingCase<const char*>;  // the answer in UTF-8

// The two numbers of a case are the grades under the dichotomic and the lax model. Partial quality
// counts under the lax one alone: the 0.5 and 0.25 answers get 0 when graded dichotomically.
TEST(SimpleQuestionTest, GradingUnderBothModels) {
  const TGradingCase cases[] = {
      {"Лагранжа", 1.0f, 1.0f}, {"  лагранж ", 1.0f, 1.0f}, {"Коши", 0.0f, 0.5f},
      {"ЭЙЛЕРА", 0.0f, 0.25f},  {"Ньютон", 0.0f, 0.0f},     {"", 0.0f, 0.0f},
  };
  const auto question = MakeSimpleQuestion();
  for (const TGradingCase& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ((std::vector<float>{c.dichotomic, c.lax}),
              GradesOf(*question, *Answer(Ansi(c.answer))));
  }
  // Grading does not look at the question's own answer text.
  question->State().SetAnswer(Ansi("Ньютон"));
  EXPECT_EQ(0.0f, question->Evaluate(*Answer(Ansi("Ньютон"))));
  // Without patterns nothing scores.
  EXPECT_EQ(0.0f, TSimpleQuestion().Evaluate(*Answer(Ansi("Лагранж"))));
}

TEST(SimpleQuestionTest, AnAnswerAPatternCannotDecideIsGradedByTheNextPatterns) {
  // A pattern that backtracks without end on the answer gives up within its limit and does not
  // fit; the patterns after it decide.
  const auto question = MakeSimpleQuestion();
  question->SetEvaluationModel(std::make_unique<TevmLax>());
  // The final "!" keeps this pattern from matching, but 40 letters can be split into groups in
  // 2^39 ways, so trying them all would not end in reasonable time. On "aaa" the same pattern
  // matches at once and gives 1.
  question->RightAnswer().Add(RegExp("(a+)+$", 1.0f));
  question->RightAnswer().Add(RegExp("a+!", 0.75f));
  EXPECT_EQ(0.5f, question->Evaluate(*Answer(Ansi("Коши"))));
  EXPECT_EQ(0.75f, question->Evaluate(*Answer(std::string(40, 'a') + "!")));
  EXPECT_EQ(1.0f, question->Evaluate(*Answer("aaa")));
}

TEST(SimpleQuestionTest, ChangesOfPatternsReachTheQuestion) {
  const auto question = MakeSimpleQuestion();
  TCountingListener listener;
  question->AddListener(listener);
  // The cast holds only while the fixture's second pattern is a basic one.
  static_cast<TBasicTextPattern&>(question->RightAnswer().Get(1)).SetQuality(0.75f);
  EXPECT_EQ(1, listener.count);
  question->RightAnswer().Clear();
  // Clearing three patterns is one change, not three.
  EXPECT_EQ(2, listener.count);
  question->State().SetAnswer("x");
  EXPECT_EQ(3, listener.count);
}

TEST(SimpleQuestionTest, PrepareForStudentStripsPatternsAndAnswer) {
  const auto question = MakeSimpleQuestion();
  question->State().SetAnswer(Ansi("Лагранж"));
  question->PrepareForStudent();

  EXPECT_EQ(0, question->RightAnswer().Count());
  EXPECT_EQ("", question->State().Answer());
  // Comparing whole records also covers what the two checks above do not name: the evaluation
  // model must be gone, while the question text stays.
  TSimpleQuestion expected;
  expected.Question().AppendText(Ansi("Чья это теорема?"));
  expected.SetEvaluationModel(nullptr);
  EXPECT_EQ(RecordOf(expected), RecordOf(*question));
}

// The search ignores case. The five hits are one in the question text, two in the answer and one
// in each pattern; the escaped \$\(a\) is different text and stays. Afterwards the answer is "12 +
// 12", so putting 100 nines for each 12 would make 100 + 3 + 100 = 203 characters, over the limit
// of 200.
TEST(SimpleQuestionTest, ReplaceTextCountsPaperAnswerAndPatterns) {
  TSimpleQuestion question;
  question.Question().AppendText("x = $(A)?");
  question.State().SetAnswer("$(a) + $(A)");
  question.RightAnswer().Add(Basic("$(a)*", 1.0f));
  question.RightAnswer().Add(RegExp("\\$\\(a\\)|$(A)", 1.0f));
  EXPECT_EQ(5, question.ReplaceText("$(a)", "12"));
  EXPECT_EQ("x = 12?", question.Question().GetText());
  EXPECT_EQ("12 + 12", question.State().Answer());
  EXPECT_EQ("12*", question.RightAnswer().Get(0).GetCriterionText());
  EXPECT_EQ("\\$\\(a\\)|12", question.RightAnswer().Get(1).GetCriterionText());

  // The answer takes the replacement through its setter.
  EXPECT_EQ("Превышена допустимая длина ответа (200).",
            ErrorOf([&] { question.ReplaceText("12", std::string(100, '9')); }));
}

TEST(SimpleQuestionTest, TheSessionCopyShowsTheFirstPatternAndIsRebuiltFromItsAlterants) {
  // A question in a section, with modifiers at the question and at the section, as a session
  // plans it.
  TkvTest test;
  auto section = std::make_unique<TkvSection>();
  auto question = MakeSimpleQuestion();
  question->State().SetAnswer(Ansi("что-то другое"));
  auto weight = std::make_unique<TkvmodSetWeight>();
  weight->SetNewWeight(4);
  question->Modifiers().Add(std::move(weight));
  auto model = std::make_unique<TkvmodSetEvaluationModel>();
  model->SetModel(std::make_unique<TevmDichotomic>());
  section->Modifiers().Add(std::move(model));
  // The reference is taken before the move, because the pointer is null afterwards while the
  // question is still needed for planning and cloning.
  TSimpleQuestion& source = *question;
  section->AddQuestion(std::move(question));
  test.Section().AddSection(std::move(section));

  TkvAlterantList alterants;
  // Planning fills the list with one alterant for the spawn and one for each of the two modifiers.
  // The spawn puts the first pattern's text over the answer set above.
  const auto planned = source.MakeModifiedCopy(alterants);
  ASSERT_EQ(3, alterants.Count());
  EXPECT_TRUE(Is<TkvaltSpawnSimpleQuestion>(alterants.Items(0)));  // before any modifier
  const auto& copy = static_cast<const TSimpleQuestion&>(*planned);
  EXPECT_EQ(Ansi("Лагранж*"), copy.State().Answer());
  EXPECT_EQ(4, copy.Points());
  EXPECT_TRUE(Is<TevmDichotomic>(*copy.EvaluationModel()));

  // The alterants must hold all that planning decided: applied to a fresh clone, directly or after
  // a trip through a record, they give the planned copy again.
  const auto rebuilt = source.Clone();
  alterants.ApplyAll(*rebuilt);
  EXPECT_TRUE(ObjectsEqual(*planned, *rebuilt));
  TkvAlterantList stored;
  LoadRecord(RecordOf(alterants), stored);
  const auto again = source.Clone();
  stored.ApplyAll(*again);
  EXPECT_TRUE(ObjectsEqual(*planned, *again));

  // The student copy keeps the question text only, and is graded by the rebuilt copy.
  const auto student = source.Clone();
  alterants.ApplyAll(*student);
  // Stripping comes after the alterants, so that the answer and the model they set are removed
  // too. In the other order the model alterant would give the student copy a model again.
  student->PrepareForStudent();
  static_cast<TSimpleQuestion&>(*student).State().SetAnswer(Ansi("Коши"));
  // The lax model would give 0.5 for this answer; the section's modifier has made the grading
  // dichotomic.
  EXPECT_EQ(0.0f, rebuilt->Evaluate(student->State()));  // dichotomic now
}

TEST(SimpleQuestionTest, TheSpawnAlterant) {
  // No patterns: an empty answer; a regexp first: its expression.
  TSimpleQuestion question;
  question.State().SetAnswer("x");
  const TkvaltSpawnSimpleQuestion spawn;
  spawn.Apply(question);
  EXPECT_EQ("", question.State().Answer());
  question.RightAnswer().Add(RegExp("[0-9]+", 1.0f));
  spawn.Apply(question);
  EXPECT_EQ("[0-9]+", question.State().Answer());

  // A choice question is a valid question but not one this alterant can work on, so applying it
  // must fail with an error.
  const auto other = MakeQuestion(2, {0});
  EXPECT_THAT(ErrorOf([&] { spawn.Apply(*other); }),
              StartsWith("Assertion failure: the question is of another type"));

  // Its record is the alterant base alone.
  const std::string record = RecordOf(spawn);
  EXPECT_EQ(BuildRecord("kvaltSpawnSimpleQuestion", [](TBagWriter& w) { w.WriteFormat(1); }),
            record);
  // The object is created from its registered name, so this also fails if the alterant is not
  // registered under that name.
  const auto loaded = CreateRegistered(TkvAlterant::StaticClass(), "kvaltSpawnSimpleQuestion");
  LoadRecord(record, *loaded);
  EXPECT_EQ(record, RecordOf(*loaded));
}

}  // namespace
}  // namespace kv
