// End-to-end runs of a whole testing session on the real kvplayer under a virtual display,
// keyboard only, as a student would take it: digit keys choose options, xdotool types Cyrillic
// answers, Enter answers, F2/F3 move, F4 and the confirmation finish. What is judged is what a
// caller sees: the exit code, round(100 x weight right / total weight) + 10, the launch line on
// stdout, and the windows that stay open or go. The runs also write screenshots of the testing
// window into build/screenshots (scripts/make-readme-images.sh copies some into docs/images).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "E2eQuestions.h"
#include "PlayerRunTest.h"
#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "support/ProgramClasses.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using namespace e2e;
using namespace std::chrono_literals;

// Four questions, total weight 5: single choice (right: option 2), multiple choice of weight 2
// (right: options 1 and 3), a typed answer ("Москва") and another single choice (right: 1).
std::string FourKindsTest() {
  testutil::EnsureProgramClassesRegistered();
  TkvTest test;
  test.Section().AddQuestion(Choice("Сколько будет 2 + 2?", {"3", "4", "5"}, {1}));
  test.Section().AddQuestion(Choice("Какие из чисел чётные?", {"2", "3", "4", "5"}, {0, 2}, 2));
  test.Section().AddQuestion(Typed("Назовите столицу России.", "Москва"));
  test.Section().AddQuestion(
      Choice("Какая река самая длинная в Европе?", {"Волга", "Дунай", "Рейн"}, {0}));
  return testutil::RecordOf(test, true);
}

// `count` single-choice questions "2 + 2 = ?" with option 1 ("4") right.
std::string ChoicesTest(int count) {
  testutil::EnsureProgramClassesRegistered();
  TkvTest test;
  for (int i = 0; i < count; ++i) test.Section().AddQuestion(Choice("2 + 2 = ?", {"4", "5"}, {0}));
  return testutil::RecordOf(test, true);
}

std::string Profile(bool resultsAvailable, int timeLimitMinutes = 0) {
  TkvTestProfile profile;
  TkvWorkConfiguration& configuration = profile.Configuration();
  configuration.SetTimeLimitMinutes(timeLimitMinutes);
  configuration.EditableAnswers = true;
  configuration.WeightsAvailable = true;
  configuration.InstantQuestionResults = true;
  configuration.InstantOverallPercent = true;
  configuration.ClientBrowsableQuestions = true;
  profile.ResultPolicy().ResultsAvailable = resultsAvailable;
  return testutil::RecordOf(profile, true);
}

class TakeTestE2eTest : public PlayerRunTest {
 protected:
  // Starts the player file and waits for its testing window, which bears the test's title.
  void Start(const std::string& test, const std::string& profile) {
    ASSERT_NO_FATAL_FAILURE(StartPlayer(WritePlayerFile(Text(kTitle), test, profile)));
    EXPECT_EQ(std::string(kTitle) + "\n", Xdotool({"getwindowname", window_}).out);
  }

  static constexpr const char* kTitle = "Проверка";
};

// Right: 2 + 2 (weight 1), the even numbers (weight 2), the capital typed in Cyrillic (weight 1);
// wrong: the river (weight 1). 4 of 5: 80 %, exit code 90. The student also goes back and forth
// with F2 and F3 before finishing; nothing of that changes an answer.
TEST_F(TakeTestE2eTest, AKeyboardOnlyRunExitsWithThePercentageOfTheAnswersGiven) {
  // A limit long enough not to matter, so that the screenshots show the time left.
  Start(FourKindsTest(), Profile(true, 30));
  Keys({"2"});
  Screenshot("single-choice");
  Keys({"Return", "1", "3"});
  Screenshot("multiple-choice");
  Keys({"Return"});
  Type("Москва");
  Screenshot("text-input");
  Keys({"Return", "2", "Return"});
  Screenshot("all-answered");
  Keys({"F2", "F2", "F3", "F3"});
  FinishWithConfirmation("confirmation");
  EXPECT_EQ(std::optional<int>(90), ExitCode());
  EXPECT_EQ("Тест \"Проверка\": вопросов в плане: 4\n", Stdout());
}

TEST_F(TakeTestE2eTest, FinishingWithoutAnswersExitsWith10) {
  Start(ChoicesTest(2), Profile(true));
  FinishWithConfirmation();
  EXPECT_EQ(std::optional<int>(10), ExitCode());
}

// A profile that shows no results: the program ends at the confirmation.
TEST_F(TakeTestE2eTest, WithoutResultsTheProgramEndsAtTheConfirmation) {
  Start(ChoicesTest(2), Profile(false));
  Keys({"1", "Return"});
  FinishWithConfirmation();
  const auto deadline = Clock::now() + 3s;
  while (Running() && Clock::now() < deadline) std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(Running()) << "the player is still running after the confirmation";
  EXPECT_EQ(std::optional<int>(60), ExitCode());
}

// One minute: the first question is answered in time, the second after time is up, which must
// not count. The window stays open after the time ran out until the student finishes.
TEST_F(TakeTestE2eTest, WhenTheTimeIsUpAnswersFreezeAndTheWindowStays) {
  Start(ChoicesTest(2), Profile(true, 1));
  Keys({"1", "Return"});
  const auto started = Clock::now();
  while (Clock::now() < started + 62s && Running()) std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(Running()) << "the player ended when the time ran out; its stderr:\n" << Stderr();
  EXPECT_EQ(std::vector<std::string>{window_}, VisibleWindows(pid_));
  Keys({"1", "Return"});
  Screenshot("time-up");
  FinishWithConfirmation();
  EXPECT_EQ(std::optional<int>(60), ExitCode());
}

}  // namespace
}  // namespace kv
