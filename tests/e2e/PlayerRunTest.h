// A fixture for the runs that take a test in the player as a student does: it starts a player
// file, finds its windows, sends keys and typed text to them, finishes with the confirmation,
// closes the results window and reads the exit code. A player a failed test left running is
// killed when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "E2eSupport.h"

namespace kv::e2e {

class PlayerRunTest : public E2eTest {
 protected:
  void TearDown() override {
    KillPlayer();
    E2eTest::TearDown();
  }

  // Ends a player that is still running, as one that a failed test left is.
  void KillPlayer() {
    if (pid_ > 0) WaitUntil(pid_, Clock::now());
    pid_ = -1;
  }

  // root_/player/test-player: the player with a container of `title` and the two records.
  fs::path WritePlayerFile(const AnsiString& title, const std::string& test,
                           const std::string& profile) const {
    const fs::path player = root_ / "player" / "test-player";
    WriteExecutable(player, PlayerWith(KV_PLAYER_PATH, title, test, profile));
    return player;
  }

  // Starts `arguments` (a player file, or a command that runs one) with its stdout and stderr
  // going to scratch/stdout and scratch/stderr.
  void Launch(const std::vector<std::string>& arguments,
              const std::vector<std::string>& environment) {
    pid_ = Spawn(arguments, environment, (root_ / "scratch" / "stdout").string(),
                 (root_ / "scratch" / "stderr").string());
    ASSERT_GT(pid_, 0);
  }

  // Waits for the testing window, the player's first.
  void WaitForTestingWindow() {
    window_ = WaitForWindows(1).front();
    ASSERT_FALSE(window_.empty()) << "the testing window did not appear";
  }

  // Starts the player file with the fixture's environment and waits for its testing window.
  void StartPlayer(const fs::path& player) {
    ASSERT_NO_FATAL_FAILURE(Launch({player.string()}, Environment()));
    WaitForTestingWindow();
  }

  // The player's visible windows; those of the started process unless a fixture runs the player
  // below another process.
  virtual std::vector<std::string> PlayerWindows() const { return VisibleWindows(pid_); }

  // Waits until the player shows at least `count` windows and returns them; `count` empty ids
  // when it does not within 15 seconds.
  std::vector<std::string> WaitForWindows(size_t count) const {
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < deadline) {
      const std::vector<std::string> windows = PlayerWindows();
      if (windows.size() >= count) return windows;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::vector<std::string>(count);
  }

  // Keys to `window`, one at a time, each given the time to take effect.
  void KeysTo(const std::string& window, const std::vector<std::string>& keys) const {
    Xdotool({"windowfocus", "--sync", window});
    for (const std::string& key : keys) {
      Xdotool({"key", key});
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
  }
  // Keys to the testing window.
  void Keys(const std::vector<std::string>& keys) const { KeysTo(window_, keys); }
  // Text typed into the testing window; xdotool types Cyrillic too.
  void Type(const std::string& utf8) const {
    Xdotool({"windowfocus", "--sync", window_});
    Xdotool({"type", "--delay", "120", utf8});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }

  // The whole screen as the student sees it, into build/screenshots/e2e-<name>.png. Without
  // ImageMagick's import there is none: a screenshot never fails a test.
  void Screenshot(const std::string& name) const {
    const fs::path folder = KV_SCREENSHOT_DIR;
    fs::create_directories(folder);
    const std::optional<std::string> import = FindProgram("import");
    if (!import) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    RunCommand({*import, "-window", "root", (folder / ("e2e-" + name + ".png")).string()},
               Environment(), root_ / "scratch");
  }

  // F4, then the confirmation's default button (Yes when every answer is saved) with Enter. The
  // confirmation's window is kept in confirmation_.
  void FinishWithConfirmation(const std::string& screenshot = {}) {
    Keys({"F4"});
    confirmation_.clear();
    for (const std::string& id : WaitForWindows(2))
      if (id != window_) confirmation_ = id;
    ASSERT_FALSE(confirmation_.empty()) << "no confirmation was shown";
    if (!screenshot.empty()) Screenshot(screenshot);
    KeysTo(confirmation_, {"Return"});
  }

  // The results window, where the profile shows one, is closed as a student closes it: its
  // focused close button with Enter or Space, else Escape or Alt+F4, and a box that asks about
  // ending the program is answered with its default button. Returns once the player has ended
  // or no other window than the testing one has shown for 10 seconds.
  void CloseResultsWindowIfShown() {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline && Running()) {
      std::string target;
      for (const std::string& id : PlayerWindows())
        if (id != window_) target = id;
      if (target.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        continue;
      }
      for (const char* key : {"Return", "space", "Escape", "alt+F4"}) {
        Xdotool({"windowfocus", "--sync", target});
        Xdotool({"key", key});
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        const std::vector<std::string> windows = PlayerWindows();
        if (std::find(windows.begin(), windows.end(), target) == windows.end()) break;
      }
    }
  }

  // The exit code once the player has ended by itself (within 15 seconds; it is killed and
  // there is none otherwise).
  std::optional<int> ExitCodeOnItsOwn() {
    if (pid_ > 0) {
      exit_code_ = WaitUntil(pid_, Clock::now() + std::chrono::seconds(15));
      pid_ = -1;
    }
    return exit_code_;
  }
  // The exit code once the results window, where one shows, is closed and the player has ended.
  std::optional<int> ExitCode() {
    CloseResultsWindowIfShown();
    return ExitCodeOnItsOwn();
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
  std::string Stderr() const { return ReadFile(root_ / "scratch" / "stderr"); }

  pid_t pid_ = -1;
  std::string window_;        // the testing window
  std::string confirmation_;  // the confirmation FinishWithConfirmation answered
  std::optional<int> exit_code_;
};

}  // namespace kv::e2e
