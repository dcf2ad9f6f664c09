// End-to-end runs of a whole testing session on the real kvplayer under a virtual display,
// keyboard only, as a student would take it: digit keys choose options, xdotool types Cyrillic
// answers, Enter answers, F2/F3 move, F4 and the confirmation finish. What is judged is what a
// caller sees: the exit code, round(100 x weight right / total weight) + 10, the launch line on
// stdout, and the windows that stay open or go. The runs also write screenshots of the testing
// window into build/screenshots (scripts/make-readme-images.sh copies some into docs/images).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "E2eSupport.h"
#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "paper/Paper.h"
#include "persist/Cp1251.h"
#include "questions/BasicTextPattern.h"
#include "questions/CompositeTextPattern.h"
#include "questions/SimpleQuestion.h"
#include "questions/TestAnswer.h"
#include "questions/TestQuestion.h"
#include "questions/TestQuestionState.h"
#include "support/ProgramClasses.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using namespace e2e;
using namespace std::chrono_literals;

AnsiString Text(std::string_view utf8) { return Cp1251::FromUtf8(utf8); }

std::unique_ptr<TTestQuestion> Choice(std::string_view text,
                                      const std::vector<std::string_view>& options,
                                      const std::vector<int32_t>& right, int32_t weight = 1) {
  auto question = std::make_unique<TTestQuestion>();
  question->Question().SetPlainText(Text(text));
  for (const std::string_view option : options)
    question->CreateAnswer().Paper().SetPlainText(Text(option));
  question->State().AddAll(right);
  question->SetPoints(weight);
  return question;
}

std::unique_ptr<TSimpleQuestion> Typed(std::string_view text, std::string_view answer) {
  auto question = std::make_unique<TSimpleQuestion>();
  question->Question().SetPlainText(Text(text));
  auto pattern = std::make_unique<TBasicTextPattern>();
  pattern->SetDefaults();
  pattern->SetCriterionText(Text(answer));
  pattern->SetQuality(1);
  question->RightAnswer().Add(std::move(pattern));
  return question;
}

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

class TakeTestE2eTest : public E2eTest {
 protected:
  void TearDown() override {
    if (pid_ > 0) WaitUntil(pid_, Clock::now());  // kills a player a failed test left running
    E2eTest::TearDown();
  }

  // Starts the player file and waits for its testing window.
  void Start(const std::string& test, const std::string& profile) {
    const fs::path player = root_ / "player" / "test-player";
    WriteExecutable(player, PlayerWith(KV_PLAYER_PATH, Text(kTitle), test, profile));
    pid_ = Spawn({player.string()}, Environment(), (root_ / "scratch" / "stdout").string(),
                 (root_ / "scratch" / "stderr").string());
    ASSERT_GT(pid_, 0);
    window_ = WaitForWindows(1).front();
    ASSERT_FALSE(window_.empty()) << "the testing window did not appear";
    EXPECT_EQ(std::string(kTitle) + "\n", Xdotool({"getwindowname", window_}).out);
  }

  // Waits until the player shows at least `count` windows and returns them; empty ids when it
  // does not within 10 seconds.
  std::vector<std::string> WaitForWindows(size_t count) {
    const auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline) {
      const std::vector<std::string> windows = VisibleWindows(pid_);
      if (windows.size() >= count) return windows;
      std::this_thread::sleep_for(100ms);
    }
    return std::vector<std::string>(count);
  }

  // Keys to the testing window, one at a time, each given the time to take effect.
  void Keys(const std::vector<std::string>& keys) {
    Xdotool({"windowfocus", "--sync", window_});
    for (const std::string& key : keys) {
      Xdotool({"key", key});
      std::this_thread::sleep_for(150ms);
    }
  }
  void Type(const std::string& utf8) {
    Xdotool({"windowfocus", "--sync", window_});
    Xdotool({"type", "--delay", "120", utf8});
    std::this_thread::sleep_for(300ms);
  }

  // The whole screen as the student sees it, into build/screenshots/e2e-<name>.png.
  void Screenshot(const std::string& name) {
    const fs::path folder = KV_SCREENSHOT_DIR;
    fs::create_directories(folder);
    const std::optional<std::string> import = FindProgram("import");
    if (!import) return;  // a screenshot never fails a test
    std::this_thread::sleep_for(200ms);
    RunCommand({*import, "-window", "root", (folder / ("e2e-" + name + ".png")).string()},
               Environment(), root_ / "scratch");
  }

  // F4, then the confirmation's default button (Yes when every answer is saved) with Enter.
  void FinishWithConfirmation(const std::string& screenshot = {}) {
    Keys({"F4"});
    const std::vector<std::string> windows = WaitForWindows(2);
    std::string box;
    for (const std::string& id : windows)
      if (id != window_) box = id;
    ASSERT_FALSE(box.empty()) << "no confirmation was shown";
    if (!screenshot.empty()) Screenshot(screenshot);
    Xdotool({"windowfocus", "--sync", box});
    Xdotool({"key", "Return"});
  }

  // The results window, where the profile shows one, is closed as a student closes it: its
  // focused close button with Enter or Space, else Escape or Alt+F4, and a box that asks about
  // ending the program is answered with its default button. (Until the results window is part
  // of the player, finishing ends the program and there is nothing to close.)
  void CloseResultsWindowIfShown() {
    const auto deadline = Clock::now() + 5s;
    while (Clock::now() < deadline && Running()) {
      std::string target;
      for (const std::string& id : VisibleWindows(pid_))
        if (id != window_) target = id;
      if (target.empty()) {
        std::this_thread::sleep_for(100ms);
        continue;
      }
      for (const char* key : {"Return", "space", "Escape", "alt+F4"}) {
        Xdotool({"windowfocus", "--sync", target});
        Xdotool({"key", key});
        std::this_thread::sleep_for(400ms);
        const std::vector<std::string> windows = VisibleWindows(pid_);
        if (std::find(windows.begin(), windows.end(), target) == windows.end()) break;
      }
    }
  }

  // The exit code once the player has ended (within 10 seconds; it is killed otherwise).
  std::optional<int> ExitCode() {
    CloseResultsWindowIfShown();
    if (pid_ > 0) {
      exit_code_ = WaitUntil(pid_, Clock::now() + 10s);
      pid_ = -1;
    }
    return exit_code_;
  }

  // Whether the player still runs; an ended one is reaped and its exit code kept.
  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid_ = -1;
    return false;
  }

  std::string Stdout() const { return ReadFile(root_ / "scratch" / "stdout"); }

  static constexpr const char* kTitle = "Проверка";
  pid_t pid_ = -1;
  std::string window_;
  std::optional<int> exit_code_;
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
  ASSERT_TRUE(Running()) << "the player ended when the time ran out";
  EXPECT_EQ(std::vector<std::string>{window_}, VisibleWindows(pid_));
  Keys({"1", "Return"});
  Screenshot("time-up");
  FinishWithConfirmation();
  EXPECT_EQ(std::optional<int>(60), ExitCode());
}

}  // namespace
}  // namespace kv
