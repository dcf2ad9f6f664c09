// End to end from a teacher's source to a student's exit code: a YAML source is exported with
// kvexport into a player file, which is then taken under the virtual display by keyboard alone.
#include <gtest/gtest.h>

#include <thread>

#include "E2eSupport.h"

namespace kv {
namespace {

using namespace e2e;
using namespace std::chrono_literals;

// Three questions of total weight 4: a single choice (right: option 2), a multiple choice of
// weight 2 (right: options 1 and 3) and a typed answer ("Москва"). Options keep their order so
// that the keys are known; the profile shows no results, so the program ends at finishing.
constexpr const char* kSource = R"yaml(
title: Экспорт
questions:
  - text: Сколько будет 2 + 2?
    shuffle: false
    options: ["3", right: "4", "5"]
  - text: Какие из чисел чётные?
    weight: 2
    shuffle: false
    options: [right: "2", "3", right: "4"]
  - text: Назовите столицу России.
    answer: Москва
profile:
  results: none
)yaml";

class ExportedTestE2eTest : public E2eTest {
 protected:
  void TearDown() override {
    if (pid_ > 0) WaitUntil(pid_, Clock::now());  // kills a player a failed test left running
    E2eTest::TearDown();
  }

  // Exports the source with kvexport and starts the player file it wrote.
  void ExportAndStart() {
    const fs::path source = root_ / "scratch" / "quiz.yaml";
    std::ofstream(source, std::ios::binary) << kSource;
    const fs::path player = root_ / "player" / "quiz-player";
    const CommandResult exported = RunCommand(
        {KV_KVEXPORT_PATH, source.string(), "-o", player.string(), "--player", KV_PLAYER_PATH},
        {"PATH=/usr/bin:/bin"}, root_ / "scratch");
    ASSERT_EQ(0, exported.code);
    pid_ = Spawn({player.string()}, Environment(), (root_ / "scratch" / "stdout").string(),
                 (root_ / "scratch" / "stderr").string());
    ASSERT_GT(pid_, 0);
    window_ = WaitForWindows(1).front();
    ASSERT_FALSE(window_.empty()) << "the testing window did not appear";
  }

  std::vector<std::string> WaitForWindows(size_t count) {
    const auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline) {
      const std::vector<std::string> windows = VisibleWindows(pid_);
      if (windows.size() >= count) return windows;
      std::this_thread::sleep_for(100ms);
    }
    return std::vector<std::string>(count);
  }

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

  // F4, then Enter on the confirmation's default button.
  void Finish() {
    Keys({"F4"});
    std::string box;
    for (const std::string& id : WaitForWindows(2))
      if (id != window_) box = id;
    ASSERT_FALSE(box.empty()) << "no confirmation was shown";
    Xdotool({"windowfocus", "--sync", box});
    Xdotool({"key", "Return"});
  }

  std::optional<int> ExitCode() {
    const std::optional<int> code = WaitUntil(pid_, Clock::now() + 10s);
    pid_ = -1;
    return code;
  }

  pid_t pid_ = -1;
  std::string window_;
};

// Right: the single choice (1) and the even numbers (2); wrong: the capital (1). 3 of 4: 75 %,
// exit code 85.
TEST_F(ExportedTestE2eTest, AnExportedSourceIsTakenByKeyboardAndGivesItsExitCode) {
  ASSERT_NO_FATAL_FAILURE(ExportAndStart());
  EXPECT_EQ("Экспорт\n", Xdotool({"getwindowname", window_}).out);
  Keys({"2", "Return", "1", "3", "Return"});
  Type("Киев");
  Keys({"Return"});
  Finish();
  EXPECT_EQ(std::optional<int>(85), ExitCode());
  EXPECT_EQ("Тест \"Экспорт\": вопросов в плане: 3\n", ReadFile(root_ / "scratch" / "stdout"));
}

}  // namespace
}  // namespace kv
