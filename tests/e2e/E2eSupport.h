// The pieces the end-to-end tests share: running programs with a chosen environment, a virtual
// display of their own, xdotool commands, snapshots of folders, and player files made with the
// container writer. A fixture gives each test a scratch folder, the display and the environment
// the player runs in.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "persist/FastMemoryStream.h"
#include "persist/ReadOnlyFileStream.h"
#include "player/ContainerWriter.h"

extern char** environ;

namespace kv::e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline std::optional<std::string> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const fs::path candidate = fs::path(folder) / name;
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::nullopt;
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteExecutable(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// Starts `arguments` with exactly `environment`, stdin from /dev/null and stdout and stderr going
// to the files named.
inline pid_t Spawn(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment,
                   const std::string& out = "/dev/null", const std::string& err = "/dev/null") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

// The exit status once the process has ended, or nothing when it is still running at `deadline`
// (it is then killed).
inline std::optional<int> WaitUntil(pid_t pid, Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A short command run to its end (xdotool); its stdout and exit code.
struct CommandResult {
  int code = -1;
  std::string out;
};
inline CommandResult RunCommand(const std::vector<std::string>& arguments,
                                const std::vector<std::string>& environment,
                                const fs::path& scratch) {
  const std::string out = (scratch / "command.out").string();
  const pid_t pid = Spawn(arguments, environment, out);
  if (pid < 0) return {};
  const std::optional<int> code = WaitUntil(pid, Clock::now() + std::chrono::seconds(10));
  return {code.value_or(-1), ReadFile(out)};
}

// An X server of its own on a free display number, for the life of the object.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& xvfb) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    std::vector<char*> argv;
    const std::vector<std::string> arguments = {xvfb,  "-displayfd", fd,  "-nolisten",
                                                "tcp", "-screen",    "0", "1280x1024x24"};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    // Xvfb writes the display number and a line break once it accepts connections.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (pid_ > 0 && !number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    WaitUntil(pid_, Clock::now() + std::chrono::seconds(5));
  }
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// Every file below a folder with its size and modification time.
inline std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string facts = entry.is_directory() ? "folder" : std::to_string(entry.file_size());
    facts += " " + std::to_string(entry.last_write_time().time_since_epoch().count());
    files[fs::relative(entry.path(), folder).string()] = facts;
  }
  return files;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

inline bool HasLine(const std::string& text, const std::string& line) {
  for (const std::string& l : Lines(text))
    if (l == line) return true;
  return false;
}

// The player at `playerPath` with a container of `title` and the two records.
inline std::string PlayerWith(const std::string& playerPath, const AnsiString& title,
                              const std::string& test, const std::string& profile) {
  TReadOnlyFileStream player(playerPath);
  TFastMemoryStream file;
  WriteContainer(player, {title, test, profile}, file);
  std::string bytes(static_cast<size_t>(file.Size()), '\0');
  file.SetPosition(0);
  file.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

// Each test gets a folder of its own (player, home, runtime and scratch folders below it) and the
// suite shares one virtual display. Without Xvfb or xdotool the tests are skipped.
class E2eTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    xvfb_ = FindProgram("Xvfb");
    xdotool_ = FindProgram("xdotool");
    if (xvfb_ && xdotool_) display_ = new VirtualDisplay(*xvfb_);
  }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }

  void SetUp() override {
    if (!xvfb_) GTEST_SKIP() << "Xvfb is not installed: the end-to-end runs are skipped.";
    if (!xdotool_) GTEST_SKIP() << "xdotool is not installed: the end-to-end runs are skipped.";
    ASSERT_TRUE(display_ && !display_->Name().empty()) << "Xvfb did not start";
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / ("kv-e2e-" + std::to_string(getpid()) + "-" +
                                         test->test_suite_name() + "-" + test->name());
    fs::remove_all(root_);
    for (const char* folder : {"player", "home", "runtime", "scratch"})
      fs::create_directories(root_ / folder);
    fs::permissions(root_ / "runtime", fs::perms::owner_all);
    player_bytes_ = ReadFile(KV_PLAYER_PATH);
    ASSERT_FALSE(player_bytes_.empty());
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }

  std::vector<std::string> Environment() const {
    return {"DISPLAY=" + display_->Name(), "HOME=" + (root_ / "home").string(),
            "XDG_RUNTIME_DIR=" + (root_ / "runtime").string(), "LANG=C.UTF-8",
            "PATH=/usr/bin:/bin"};
  }

  // Runs xdotool with `arguments` to its end.
  CommandResult Xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = {*xdotool_};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunCommand(command, Environment(), root_ / "scratch");
  }

  // The visible windows of process `pid`, in the order xdotool lists them.
  std::vector<std::string> VisibleWindows(pid_t pid) const {
    const CommandResult found = Xdotool({"search", "--onlyvisible", "--pid", std::to_string(pid)});
    return found.code == 0 ? Lines(found.out) : std::vector<std::string>{};
  }

  static inline std::optional<std::string> xvfb_;
  static inline std::optional<std::string> xdotool_;
  static inline VirtualDisplay* display_ = nullptr;
  fs::path root_;
  std::string player_bytes_;
};

}  // namespace kv::e2e
