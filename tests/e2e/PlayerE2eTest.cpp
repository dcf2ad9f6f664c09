// End-to-end runs of the real kvplayer under a virtual display: each damaged file shows its one
// error box with the exact message (also on stderr) and the program exits; the leak report
// switch; and no run writes anything to disk. The boxes are answered with Return through xdotool,
// as a person would press it. (Taking a test is in TakeTestE2eTest.cpp.)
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

#include "E2eSupport.h"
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

namespace kv {
namespace {

using namespace e2e;
using testutil::RecordOf;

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
  return PlayerWith(playerPath, title, test, profile);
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

class PlayerE2eTest : public e2e::E2eTest {
 protected:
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
      const std::vector<std::string> ids = VisibleWindows(pid);
      if (!ids.empty()) {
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
