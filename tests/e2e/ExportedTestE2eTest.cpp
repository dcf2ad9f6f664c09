// End to end from a teacher's source to a student's exit code: a YAML source is exported with
// kvexport into a player file, which is then taken under the virtual display by keyboard alone.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "PlayerRunTest.h"

namespace kv {
namespace {

using namespace e2e;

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

class ExportedTestE2eTest : public PlayerRunTest {
 protected:
  // Exports the source with kvexport and starts the player file it wrote.
  void ExportAndStart() {
    const fs::path source = root_ / "scratch" / "quiz.yaml";
    std::ofstream(source, std::ios::binary) << kSource;
    const fs::path player = root_ / "player" / "quiz-player";
    const CommandResult exported = RunCommand(
        {KV_KVEXPORT_PATH, source.string(), "-o", player.string(), "--player", KV_PLAYER_PATH},
        {"PATH=/usr/bin:/bin"}, root_ / "scratch");
    ASSERT_EQ(0, exported.code);
    StartPlayer(player);
  }
};

// Right: the single choice (1) and the even numbers (2); wrong: the capital (1). 3 of 4: 75 %,
// exit code 85.
TEST_F(ExportedTestE2eTest, AnExportedSourceIsTakenByKeyboardAndGivesItsExitCode) {
  ASSERT_NO_FATAL_FAILURE(ExportAndStart());
  EXPECT_EQ("Экспорт\n", Xdotool({"getwindowname", window_}).out);
  Keys({"2", "Return", "1", "3", "Return"});
  Type("Киев");
  Keys({"Return"});
  FinishWithConfirmation();
  // No results window: the program ends at the confirmation.
  EXPECT_EQ(std::optional<int>(85), ExitCodeOnItsOwn());
  EXPECT_EQ("Тест \"Экспорт\": вопросов в плане: 3\n", Stdout());
}

}  // namespace
}  // namespace kv
