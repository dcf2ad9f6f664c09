/*
 * Checks the steps from a player file on disk to the launch callback, and the recognition of the
 * leak report switch among the program's arguments. The PlayerFile class writes a real container
 * file to the temporary folder, and LoadEmbeddedTest is given its path together with a callback.
 * The callbacks count their calls or throw, which shows whether a failure came before the launch
 * or from inside it.
 */
#include "player/EntrySequence.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "persist/BagWriter.h"
#include "persist/FastMemoryStream.h"
#include "persist/ReadOnlyFileStream.h"
#include "persist/StreamIO.h"
#include "player/ContainerFormat.h"
#include "player/ContainerWriter.h"

namespace kv {
namespace {

TEST(EntrySequenceTest, TheReportLeaksSwitch) {
  const struct {
    std::vector<const char*> arguments;
    bool found;
  } cases[] = {
      {{"kvplayer", "-reportleaks"}, true},
      {{"kvplayer", "-ReportLeaks"}, true},
      {{"kvplayer", "other", "-REPORTLEAKS"}, true},
      {{"kvplayer", "/reportleaks"}, false},
      {{"kvplayer", "reportleaks"}, false},
      {{"kvplayer", "--reportleaks"}, false},
      {{"kvplayer", "-reportleaks2"}, false},
      {{"kvplayer", "-"}, false},
      {{"-reportleaks"}, false},  // the program's own name is not an argument
      {{"kvplayer"}, false},
  };
  for (const auto& c : cases) {
    // The argument array has no terminating null pointer, so the count alone bounds the search.
    // With {"-reportleaks"} the count is 1 and the only entry is the program's name, hence false.
    EXPECT_EQ(c.found,
              HasReportLeaksSwitch(static_cast<int>(c.arguments.size()), c.arguments.data()))
        << c.arguments.back();
  }
}

// A record with a format word and no values is enough here, since the callback compares bytes and
// does not load objects.
std::string Record(const char* type) {
  TFastMemoryStream stream;
  TBagWriter writer(stream, type);
  writer.SetOmitPocket(true);
  writer.WriteFormat(1);
  writer.Commit();
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

// A player file in a temporary folder, removed with the object.
class PlayerFile {
 public:
  explicit PlayerFile(const AnsiString& title, bool damaged = false) {
    TFastMemoryStream player;
    const std::string image(3000, 'p');
    player.WriteBuffer(image.data(), static_cast<int32_t>(image.size()));
    TFastMemoryStream file;
    WriteContainer(player, {title, Record(kTestRecordType), Record(kProfileRecordType)}, file);
    std::string bytes(static_cast<size_t>(file.Size()), '\0');
    file.SetPosition(0);
    file.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Byte 100 lies inside the 3000-byte image, so the container itself stays intact and only the
    // player part is changed.
    if (damaged) bytes[100] = static_cast<char>(bytes[100] ^ 0x10);
    // The process id separates test programs running at once, and the counter separates objects
    // within one process.
    path_ = std::filesystem::temp_directory_path() /
            ("kv-entry-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test opens it.
    std::ofstream(path_, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ~PlayerFile() { std::filesystem::remove(path_); }
  std::string Path() const { return path_.string(); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

TEST(EntrySequenceTest, TheLaunchGetsTheTitleAndThePayloadAtTheTestRecord) {
  const PlayerFile file("\xD2\xE5\xF1\xF2");  // "Тест"
  // Without this count the test would pass if the callback were never called, because the other
  // expectations sit inside it.
  int launches = 0;
  LoadEmbeddedTest(file.Path(), [&launches](TStream& payload, const AnsiString& title) {
    ++launches;
    EXPECT_EQ("\xD2\xE5\xF1\xF2", title);
    const std::string test = Record(kTestRecordType);
    EXPECT_EQ(static_cast<int32_t>(test.size()), ReadInt32(payload));
    std::string bytes(test.size(), '\0');
    payload.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(test, bytes);
  });
  EXPECT_EQ(1, launches);
}

TEST(EntrySequenceTest, FailuresComeBeforeTheLaunchOrPassThroughIt) {
  const auto error = [](const std::string& path, const TLaunchSession& launch) {
    try {
      LoadEmbeddedTest(path, launch);
      return std::string("(loaded)");
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
  };
  int launches = 0;
  const TLaunchSession count = [&launches](TStream&, const AnsiString&) { ++launches; };

  const PlayerFile damaged("title", true);
  EXPECT_EQ("Файл поврежден.", error(damaged.Path(), count));
  EXPECT_EQ("Cannot open file \"/nonexistent/kvplayer\": No such file or directory",
            error("/nonexistent/kvplayer", count));
  // One counter serves both failures above, so zero means that neither of them reached the launch.
  EXPECT_EQ(0, launches);

  const PlayerFile good("title");
  // The file is good, so the only error is the callback's own, and its message has to arrive
  // unchanged.
  EXPECT_EQ("Planning failed.", error(good.Path(), [](TStream&, const AnsiString&) {
              throw Exception("Planning failed.");
            }));
}

}  // namespace
}  // namespace kv
