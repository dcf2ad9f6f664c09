// End-to-end runs of the real kvplayer under a virtual display: each damaged file shows its one
// error box with the exact message (also on stderr) and the program exits; a good file reaches
// the session launch; the leak report switch; and no run writes anything to disk. The boxes are
// answered with Return through xdotool, as a person would press it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "paper/Paper.h"
#include "persist/BagWriter.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"
#include "persist/ReadOnlyFileStream.h"
#include "platform/Ripemd160.h"
#include "player/ContainerFormat.h"
#include "player/ContainerWriter.h"
#include "player/SessionLaunch.h"
#include "questions/TestAnswer.h"
#include "questions/TestQuestion.h"
#include "questions/TestQuestionState.h"
#include "support/ProgramClasses.h"
#include "support/RecordTestUtil.h"

extern char** environ;

namespace kv {
namespace {

using testutil::RecordOf;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::optional<std::string> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const fs::path candidate = fs::path(folder) / name;
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::nullopt;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteExecutable(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// Starts `arguments` with exactly `environment`, stdin from /dev/null and stdout and stderr going
// to the files named.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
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
std::optional<int> WaitUntil(pid_t pid, Clock::time_point deadline) {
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
CommandResult RunCommand(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, const fs::path& scratch) {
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
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string facts = entry.is_directory() ? "folder" : std::to_string(entry.file_size());
    facts += " " + std::to_string(entry.last_write_time().time_since_epoch().count());
    files[fs::relative(entry.path(), folder).string()] = facts;
  }
  return files;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

bool HasLine(const std::string& text, const std::string& line) {
  for (const std::string& l : Lines(text))
    if (l == line) return true;
  return false;
}

// A test of `questions` two-option multiple-choice questions, as the exporter would write it.
std::string TestRecord(int questions = 2, bool disabled = false) {
  testutil::EnsureProgramClassesRegistered();
  TkvTest test;
  for (int q = 0; q < questions; ++q) {
    auto question = std::make_unique<TTestQuestion>();
    question->Question().SetPlainText("2 + 2 = ?");
    question->CreateAnswer().Paper().SetPlainText("4");
    question->CreateAnswer().Paper().SetPlainText("5");
    question->State().Add(0);
    question->SetDisabled(disabled);
    test.Section().AddQuestion(std::move(question));
  }
  return RecordOf(test, true);
}

std::string ProfileRecord(uint16_t format = 1) {
  std::string record = RecordOf(TkvTestProfile(), true);
  // The profile's format word follows the header: signature, name, TotalSize and DataSize.
  record[4 + 4 + std::strlen(kProfileRecordType) + 8] = static_cast<char>(format);
  return record;
}

std::string Compress(const std::string& data) {
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
           data.size());
  out.resize(size);
  return out;
}

void AppendDigest(std::string& file) {
  const TRipemd160Digest digest = Ripemd160(file);
  file.append(reinterpret_cast<const char*>(digest.data()), digest.size());
}

// The player with a container around `zlibStream` as it is, the digest correct.
std::string PlayerAround(const std::string& player, const std::string& zlibStream) {
  std::string file = player;
  file.append(reinterpret_cast<const char*>(kPayloadMarker.data()), kPayloadMarker.size());
  file += zlibStream;
  const auto length = static_cast<uint32_t>(kPayloadMarker.size() + zlibStream.size());
  file.append(reinterpret_cast<const char*>(&length), 4);
  AppendDigest(file);
  return file;
}

std::string GoodPlayer(const std::string& playerPath, const AnsiString& title,
                       const std::string& test = TestRecord(),
                       const std::string& profile = ProfileRecord()) {
  TReadOnlyFileStream player(playerPath);
  TFastMemoryStream file;
  WriteContainer(player, {title, test, profile}, file);
  std::string bytes(static_cast<size_t>(file.Size()), '\0');
  file.SetPosition(0);
  file.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

// The uncompressed payload: the title, then the two length-prefixed records. The container
// writer refuses damaged records, so players carrying them are assembled from this.
std::string RawPayload(const std::string& title, const std::string& test,
                       const std::string& profile) {
  std::string payload;
  for (const std::string* part : {&title, &test, &profile}) {
    const auto length = static_cast<int32_t>(part->size());
    payload.append(reinterpret_cast<const char*>(&length), 4);
    payload += *part;
  }
  return payload;
}

// A test record whose signature is broken.
std::string DamagedTestRecord() {
  std::string record = TestRecord();
  record[0] = 'X';
  return record;
}

std::string TitlePayload(int32_t length) {
  std::string payload(reinterpret_cast<const char*>(&length), 4);
  return payload + std::string(static_cast<size_t>(length), 'T');
}

struct PlayerRun {
  std::optional<int> exitCode;  // nothing: still running after the time allowed, killed
  int boxesAnswered = 0;
  std::string out;
  std::string err;
};

class PlayerE2eTest : public ::testing::Test {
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
    root_ = fs::temp_directory_path() /
            ("kv-e2e-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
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

  // Runs the player file `bytes` with `arguments`, pressing Return in each box it shows, and
  // checks that the run left the player's folder and the home folder as they were.
  PlayerRun Run(const std::string& bytes, const std::vector<std::string>& arguments = {}) {
    const fs::path player = root_ / "player" / "test-player";
    WriteExecutable(player, bytes);
    const auto playerBefore = Snapshot(root_ / "player");
    const auto homeBefore = Snapshot(root_ / "home");

    std::vector<std::string> command = {player.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const fs::path out = root_ / "scratch" / "stdout";
    const fs::path err = root_ / "scratch" / "stderr";
    PlayerRun run;
    const pid_t pid = Spawn(command, Environment(), out.string(), err.string());
    EXPECT_GT(pid, 0);
    if (pid <= 0) return run;

    const auto deadline = Clock::now() + std::chrono::seconds(30);
    for (;;) {
      int status = 0;
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) {
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (Clock::now() >= deadline) {
        run.exitCode = WaitUntil(pid, Clock::now());
        break;
      }
      const CommandResult windows =
          RunCommand({*xdotool_, "search", "--onlyvisible", "--pid", std::to_string(pid)},
                     Environment(), root_ / "scratch");
      const std::vector<std::string> ids = Lines(windows.out);
      if (windows.code == 0 && !ids.empty()) {
        // No window manager: focus the box, then send the key to the focused window.
        RunCommand({*xdotool_, "windowfocus", "--sync", ids.front()}, Environment(),
                   root_ / "scratch");
        RunCommand({*xdotool_, "key", "Return"}, Environment(), root_ / "scratch");
        ++run.boxesAnswered;
        // Give the box the time to go before looking for the next one.
        const auto settle = Clock::now() + std::chrono::milliseconds(500);
        while (Clock::now() < settle && waitpid(pid, &status, WNOHANG) == 0)
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (kill(pid, 0) != 0) {
          run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
          break;
        }
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    run.out = ReadFile(out);
    run.err = ReadFile(err);

    EXPECT_EQ(playerBefore, Snapshot(root_ / "player")) << "the player wrote into its folder";
    EXPECT_EQ(homeBefore, Snapshot(root_ / "home")) << "the player wrote into the home folder";
    return run;
  }

  static inline std::optional<std::string> xvfb_;
  static inline std::optional<std::string> xdotool_;
  static inline VirtualDisplay* display_ = nullptr;
  fs::path root_;
  std::string player_bytes_;
};

// The offset of a byte of the image that is never executed: inside the compiler's note in the
// ".comment" section.
size_t HarmlessImageByte(const std::string& player) {
  const size_t at = player.find("GCC: (");
  return at == std::string::npos ? 0 : at + 2;
}

TEST_F(PlayerE2eTest, DamagedFilesShowTheirOneErrorAndExit) {
  std::string flippedImage = GoodPlayer(KV_PLAYER_PATH, "title");
  ASSERT_NE(0u, HarmlessImageByte(player_bytes_));
  flippedImage[HarmlessImageByte(player_bytes_)] ^= 0x01;

  std::string flippedPayload = GoodPlayer(KV_PLAYER_PATH, "title");
  flippedPayload[player_bytes_.size() + kPayloadMarker.size() + 3] ^= 0x01;

  // PayloadLength one too big, the digest made anew so that only the marker check can notice.
  std::string wrongLength = GoodPlayer(KV_PLAYER_PATH, "title");
  wrongLength.resize(wrongLength.size() - kContainerDigestSize);
  uint32_t length = 0;
  std::memcpy(&length, wrongLength.data() + wrongLength.size() - 4, 4);
  ++length;
  std::memcpy(wrongLength.data() + wrongLength.size() - 4, &length, 4);
  AppendDigest(wrongLength);

  const std::string goodStream = Compress(TitlePayload(5));
  const struct {
    const char* what;
    std::string file;
    const char* message;
  } cases[] = {
      {"a bare player", player_bytes_, "Файл поврежден."},
      {"a flipped byte in the image", flippedImage, "Файл поврежден."},
      {"a flipped byte in the payload", flippedPayload, "Файл поврежден."},
      {"a wrong PayloadLength with a recomputed digest", wrongLength, "Файл поврежден."},
      {"a truncated zlib stream", PlayerAround(player_bytes_, goodStream.substr(0, 2)),
       "Decompression error."},
      {"a 101-byte title", PlayerAround(player_bytes_, Compress(TitlePayload(101))),
       "String size 101 is out of range 0...100."},
      {"a damaged test record",
       PlayerAround(player_bytes_,
                    Compress(RawPayload("title", DamagedTestRecord(), ProfileRecord()))),
       "Incorrect object data block."},
      {"a newer profile format",
       GoodPlayer(KV_PLAYER_PATH, "title", TestRecord(), ProfileRecord(2)),
       "Неизвестный формат данных. Для работы с этим файлом нужно установить обновленную версию "
       "программы."},
      {"a test with no usable question", GoodPlayer(KV_PLAYER_PATH, "title", TestRecord(2, true)),
       "Тест не содержит доступных для использования вопросов."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PlayerRun run = Run(c.file);
    EXPECT_EQ(std::optional<int>(0), run.exitCode);
    EXPECT_EQ(1, run.boxesAnswered);
    EXPECT_TRUE(HasLine(run.err, c.message)) << run.err;
    EXPECT_EQ("", run.out);
  }
}

TEST_F(PlayerE2eTest, AGoodContainerReachesTheSessionLaunch) {
  const PlayerRun run =
      Run(GoodPlayer(KV_PLAYER_PATH, "\xCF\xF0\xEE\xE2\xE5\xF0\xEA\xE0"));  // "Проверка"
  EXPECT_EQ(std::optional<int>(0), run.exitCode);
  EXPECT_EQ(1, run.boxesAnswered);
  EXPECT_EQ("Тест \"Проверка\": вопросов в плане: 2\n", run.out);
  EXPECT_FALSE(HasLine(run.err, "Файл поврежден.")) << run.err;
}

TEST_F(PlayerE2eTest, TheLeakReportFollowsTheSwitch) {
  const struct {
    const char* argument;
    bool report;
  } cases[] = {{"-REPORTLEAKS", true},
               {"-reportleaks", true},
               {"/reportleaks", false},
               {"reportleaks", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    const PlayerRun run = Run(player_bytes_, {c.argument});
    EXPECT_EQ(std::optional<int>(0), run.exitCode);
    EXPECT_TRUE(HasLine(run.err, "Файл поврежден.")) << run.err;
    EXPECT_EQ(c.report, run.err.find("Leak report: ") != std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace kv
