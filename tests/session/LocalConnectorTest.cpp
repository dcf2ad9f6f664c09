/*
 * Exercises a test session that runs inside the application: handing out the stage and the
 * question copies, grading each submitted answer, and finishing with a results display or an exit
 * code. Connect() ties a connector to a recording presenter and an event list; a test then drives
 * it through SubmitAnswer() and Finish() and reads what reached those two. The grading checks rest
 * on one small test with weights 1, 2 and 1, whose total of 4 gives fractions that a float holds
 * exactly. A table at the end checks the rounding of the exit code.
 */
#include "session/kvLocalTestSessionConnector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SessionFixtures.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"
#include "platform/Platform.h"
#include "questions/TestAnswer.h"
#include "questions/TestQuestionState.h"
#include "questions/kvmodNoCorrectAnswer.h"
#include "questions/kvmodShuffle.h"
#include "session/kvResultsPresenter.h"
#include "session/kvStudentSessionResult.h"
#include "session/kvTestStage.h"

namespace kv {
namespace {

// Keeps a copy of what it is asked to show.
class TRecordingPresenter : public IResultsPresenter {
 public:
  void ShowResults(const TkvStudentSessionResult& result,
                   const std::vector<std::unique_ptr<TQuestion>>& questions, bool showProductLink,
                   bool standAlone) override {
    // The result comes by reference and the tests read it only after Finish() has returned, so a
    // clone is kept instead of a pointer.
    shown = Clone(result);
    questionCount = static_cast<int>(questions.size());
    productLink = showProductLink;
    alone = standAlone;
  }
  std::unique_ptr<TkvStudentSessionResult> shown;
  // -1 tells "never shown" from a display of zero questions; a null result pointer says the same
  // for the result.
  int questionCount = -1;
  bool productLink = false;
  bool alone = false;
};

// The arguments of one OnAnswerEvaluated call. They are appended as they come, so an index into
// the event list counts successful gradings from 0 and is not a plan position.
struct TEvent {
  int32_t position;
  float questionPartRight;
  float totalPartRight;
  double timeLeft;
};

// Three questions of weights 1, 2 and 1 (total 4), in this plan order, with 3 options each and
// option 0 right.
std::unique_ptr<TkvTest> ThreeQuestions() {
  auto test = std::make_unique<TkvTest>();
  test->Section().AddQuestion(testing::Choice("a", 3, {0}, 1));
  test->Section().AddQuestion(testing::Choice("b", 3, {0, 2}, 2));
  // The right option here is 1, so full marks take the answers {0}, {0, 2} and {1}.
  test->Section().AddQuestion(testing::Choice("c", 3, {1}, 1));
  test->SetTitle("\xD2\xE5\xF1\xF2");
  return test;
}

// The counterpart of a default profile, under which the stage gives -1 for the time limit and the
// total, and a weight of 2 is reported as 1.
std::unique_ptr<TkvTestProfile> ShowingProfile() {
  auto profile = std::make_unique<TkvTestProfile>();
  profile->Configuration().InstantQuestionResults = true;
  profile->Configuration().InstantOverallPercent = true;
  profile->Configuration().WeightsAvailable = true;
  profile->Configuration().SetTimeLimitMinutes(36);
  TkvStudentResultPolicy& policy = profile->ResultPolicy();
  policy.ResultsAvailable = policy.TotalPartRightAvailable = policy.QuestionResultsAvailable = true;
  policy.QuestionPartRightAvailable = policy.QuestionRightAnswerAvailable = true;
  return profile;
}

std::unique_ptr<TTestQuestionState> Answer(std::vector<int32_t> indices) {
  auto state = std::make_unique<TTestQuestionState>();
  state->AddAll(indices);
  return state;
}

class LocalConnectorTest : public ::testing::Test {
 protected:
  // Runs before every test of the fixture, so the registration has to bear repeated calls in one
  // process.
  void SetUp() override { testing::RegisterClassesOnce(); }

  // The connector gets a pointer to the fixture's presenter and a handler that captures the
  // fixture, so it must not outlive the fixture; a local variable in the test body meets this.
  // Connectors made in the same test share the presenter and the events.
  std::unique_ptr<TkvLocalTestSessionConnector> Connect(std::unique_ptr<TkvTestProfile> profile,
                                                        bool standAlone = true) {
    auto connector = std::make_unique<TkvLocalTestSessionConnector>(
        ThreeQuestions(), std::move(profile), true, standAlone,
        TkvStudentData{"", "", "", "", "\xC8\xE2\xE0\xED"}, &presenter);
    connector->OnAnswerEvaluated = [this](TkvTestSessionConnector&, int32_t position, float part,
                                          float total, double timeLeft) {
      events.push_back({position, part, total, timeLeft});
    };
    return connector;
  }

  TRecordingPresenter presenter;
  std::vector<TEvent> events;
};

TEST_F(LocalConnectorTest, TheStageCarriesTheProfilesSettings) {
  auto connector = Connect(ShowingProfile());
  TkvTestStage stage;
  connector->GetStage(stage);
  ASSERT_EQ(3, stage.Count());
  EXPECT_EQ(2, stage.Info(1).Weight);
  // -1 stands for "not answered yet", which keeps it apart from a wrong answer graded 0.
  EXPECT_EQ(-1, stage.Info(1).PartRight);
  // The limit is a fraction of a day: 36 of 1440 minutes is 0.025. Nothing has been used up yet,
  // so the time left equals it.
  EXPECT_DOUBLE_EQ(36.0 / 1440.0, stage.TimeLimit);
  EXPECT_DOUBLE_EQ(stage.TimeLimit, stage.TimeLeft);
  EXPECT_EQ(0, stage.TotalPartRight);
  EXPECT_EQ("\xC8\xE2\xE0\xED", connector->GetStudentName());
  EXPECT_TRUE(connector->LocksAnswersOnTimeout());
  EXPECT_EQ(0, connector->GetUnsavedAnswerCount());
  try {
    // Three entries have the indices 0 to 2, so 3 is the first one out of range. FAIL() is reached
    // only if no exception comes.
    stage.Info(3);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ("Bad question info index 3 (count=3).", e.what());
  }

  auto hidden = Connect(std::make_unique<TkvTestProfile>());
  // The same stage object is filled again, so these checks also show that GetStage() replaces
  // earlier values: the limit goes from 0.025 to -1 and the weight from 2 to 1.
  hidden->GetStage(stage);
  EXPECT_EQ(-1, stage.TimeLimit);
  EXPECT_EQ(-1, stage.TimeLeft);
  EXPECT_EQ(-1, stage.TotalPartRight);
  EXPECT_EQ(1, stage.Info(1).Weight) << "weights hidden";
}

TEST_F(LocalConnectorTest, StudentCopiesCarryNoRightAnswer) {
  auto connector = Connect(std::make_unique<TkvTestProfile>());
  std::vector<std::unique_ptr<TQuestion>> questions;
  connector->GetQuestions(questions);
  ASSERT_EQ(3u, questions.size());
  for (const auto& question : questions) {
    const auto& choice = dynamic_cast<const TTestQuestion&>(*question);
    EXPECT_EQ(0, choice.State().Count()) << "the state is the empty answer";
    EXPECT_EQ(nullptr, choice.EvaluationModel());
    EXPECT_EQ(0, choice.Tag());
    // Question b really weighs 2, so the check has force there; for the other two the hidden and
    // the real weight are both 1.
    EXPECT_EQ(1, choice.Points()) << "weights hidden";
    for (int i = 0; i < choice.AnswerCount(); ++i) EXPECT_EQ(0, choice.GetAnswer(i).Flags());
    // The record of the copy's state is that of a fresh state: nothing of the right set.
    EXPECT_TRUE(ObjectsEqual(choice.State(), TTestQuestionState()));
  }
}

// The first copies are the plan's own varied questions; later ones are rebuilt from the
// alterants. Both must be the same questions, in plan order, whatever the modifiers did.
TEST_F(LocalConnectorTest, TheFirstCopiesAreThoseTheAlterantsRebuild) {
  auto test = ThreeQuestions();
  for (int i = 0; i < 3; ++i)
    test->Section().Questions(i).Modifiers().Add(std::make_unique<TkvmodShuffle>());
  test->Section().Modifiers().Add(std::make_unique<TkvmodNoCorrectAnswer>());
  auto profile = ShowingProfile();
  profile->Configuration().ShuffleQuestions = true;
  // Built directly because Connect() supplies its own test without modifiers. No presenter is
  // needed, as the session is never finished.
  TkvLocalTestSessionConnector connector(std::move(test), std::move(profile), true, true,
                                         TkvStudentData{}, nullptr);
  std::vector<std::unique_ptr<TQuestion>> first;
  std::vector<std::unique_ptr<TQuestion>> rebuilt;
  connector.GetQuestions(first);
  connector.GetQuestions(rebuilt);
  ASSERT_EQ(3u, first.size());
  ASSERT_EQ(3u, rebuilt.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_TRUE(ObjectsEqual(*first[i], *rebuilt[i])) << i;
    EXPECT_EQ(4, dynamic_cast<const TTestQuestion&>(*first[i]).AnswerCount())
        << "the section's modifier added its option";
    // With shuffling on, position i need not hold question i, so the way to the source question
    // leads through the plan item's QuestionIndex.
    const auto& planned =
        dynamic_cast<const TTestQuestion&>(connector.Test().Section().FlatQuestions(
            connector.Plan().Item(static_cast<int>(i)).QuestionIndex));
    EXPECT_EQ(planned.Question().GetPlainText(),
              dynamic_cast<const TTestQuestion&>(*first[i]).Question().GetPlainText())
        << "the copy at plan position " << i << " is of the question planned there";
  }
}

// The total is the weight answered right over 4, counting just the latest answer to a question.
// Question 1 brings 2/4 = 0.5, its second answer takes that back to 0, and question 0 then brings
// 1/4 = 0.25.
TEST_F(LocalConnectorTest, AnswersAreGradedAtOnceAndTheLastOneWins) {
  auto connector = Connect(ShowingProfile());
  connector->SubmitAnswer(1, *Answer({0, 2}));  // weight 2, right
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ(1, events[0].position);
  EXPECT_EQ(1.0f, events[0].questionPartRight);
  EXPECT_EQ(0.5f, events[0].totalPartRight) << "half the total weight answered right";
  EXPECT_EQ(-2, events[0].timeLeft);

  connector->SubmitAnswer(1, *Answer({0}));  // now half right under... dichotomic: 0
  EXPECT_EQ(0.0f, events[1].questionPartRight);
  EXPECT_EQ(0.0f, events[1].totalPartRight);
  connector->SubmitAnswer(0, *Answer({0}));
  EXPECT_EQ(0.25f, events[2].totalPartRight);

  // False means the application stays open, here because the results are on display.
  EXPECT_FALSE(connector->Finish(true, {}));
  EXPECT_EQ(35, Platform::ExitCode()) << "1 of 4 points: 25% + 10";
  ASSERT_NE(nullptr, presenter.shown);
  EXPECT_TRUE(presenter.productLink && presenter.alone);
  EXPECT_EQ("\xD2\xE5\xF1\xF2", presenter.shown->TestName);
  EXPECT_EQ(0.25f, presenter.shown->PartRight);
  ASSERT_EQ(3, presenter.shown->QuestionResultCount());
  EXPECT_EQ(0.0f, presenter.shown->QuestionResults(1).PartRight) << "the second answer counts";
  EXPECT_EQ(-1, presenter.shown->QuestionResults(2).PartRight) << "never answered";
  EXPECT_EQ(nullptr, presenter.shown->QuestionResults(2).UserAnswer());
}

TEST_F(LocalConnectorTest, GradingErrorsKeepTheStoredAnswer) {
  auto connector = Connect(ShowingProfile());
  connector->SubmitAnswer(0, *Answer({0}));
  // The order is not shuffled in this profile, so plan position 0 is also flat question 0 and its
  // tag is the one the message must name.
  const int64_t tag = connector->Test().Section().FlatQuestions(0).Tag();
  try {
    connector->SubmitAnswer(0, *Answer({5}));  // no option 5
    FAIL() << "an incompatible state was graded";
  } catch (const Exception& e) {
    EXPECT_EQ(
        "Обнаружена ошибка в тесте: \"Incompatible question state.\". Код ошибочного "
        "вопроса: " +
            std::to_string(tag) + ".",
        std::string(e.what()));
  }
  EXPECT_EQ(1u, events.size()) << "no event for a failed grading";
  connector->Finish(true, {});
  // The rejected state must not replace or clear the earlier right answer, so the question still
  // counts as fully right.
  EXPECT_EQ(1.0f, presenter.shown->QuestionResults(0).PartRight);
}

TEST_F(LocalConnectorTest, ResultsOffOrNotWantedCloseTheApplication) {
  auto profile = ShowingProfile();
  profile->ResultPolicy().ResultsAvailable = false;
  auto connector = Connect(std::move(profile));
  // Submits the right set of each question, which gives 4 of 4 points, or 100 + 10 = 110 as the
  // exit code.
  for (int i = 0; i < 3; ++i)
    connector->SubmitAnswer(
        i, *Answer(i == 1 ? std::vector<int32_t>{0, 2} : std::vector<int32_t>{i == 0 ? 0 : 1}));
  EXPECT_TRUE(connector->Finish(true, {}));
  EXPECT_EQ(110, Platform::ExitCode());
  EXPECT_EQ(nullptr, presenter.shown);

  // Here the policy allows results but the caller declines them. The presenter is shared with the
  // first connector, so its null result covers both sessions.
  auto unwanted = Connect(ShowingProfile());
  EXPECT_TRUE(unwanted->Finish(false, {}));
  EXPECT_EQ(10, Platform::ExitCode()) << "nothing answered";
  EXPECT_EQ(nullptr, presenter.shown);

  auto embedded = Connect(ShowingProfile(), false);
  // The previous Finish() left 10 in the process-wide exit code. It is reset to 0, a value no
  // percentage plus 10 can give, so any write by the embedded session would show.
  Platform::SetExitCode(0);
  EXPECT_FALSE(embedded->Finish(false, {}));
  EXPECT_EQ(0, Platform::ExitCode()) << "only a stand-alone session sets the exit code";
}

TEST(SessionExitCodeTest, IsThePercentageRoundedHalvesToEvenPlusTen) {
  // The halves are the telling rows: 1/8 is 12.5% and goes down to 12, giving 22, while 3/8 is
  // 37.5% and goes up to 38, giving 48. Likewise 0.5% becomes 0 and 1.5% becomes 2. Rounding
  // halves upwards would give 23 and 11 in the first and third of these.
  const struct {
    double right;
    int64_t total;
    int code;
  } cases[] = {{0, 7, 10}, {1, 3, 43}, {1, 2, 60},     {5, 5, 110},
               {1, 8, 22}, {3, 8, 48}, {0.5, 100, 10}, {1.5, 100, 12}};
  for (const auto& c : cases)
    EXPECT_EQ(c.code, SessionExitCode(c.right, c.total)) << c.right << "/" << c.total;
}

}  // namespace
}  // namespace kv
