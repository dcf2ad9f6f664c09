// The kvexport program as a teacher runs it: export, check, dump and export again, convert a GIFT
// bank; what it writes and its exit status.
#include <gtest/gtest.h>

#include "ExportTestUtil.h"
#include "e2e/E2eSupport.h"
#include "persist/ReadOnlyFileStream.h"
#include "player/ContainerReader.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Runs the built kvexport as a child process and judges it by exit status, captured output and the
// files it leaves behind. SetUp writes the player file, Kvexport performs one run and returns a
// TRun, and several tests feed the output file of one run to the next as its source. Player,
// sources and results share the scratch folder, so the order of runs matters wherever a test
// expects a file to be absent. Statuses expected here are 0 for success, 1 for a source or
// container that is refused, and 2 for a wrong command line.
class ExportCommandTest : public testutil::ScratchFolderTest {
 protected:
  void SetUp() override {
    // The base class must go first: it names folder_ and empties it. Before that folder_ is an
    // empty path, and player_ would be built on nothing.
    ScratchFolderTest::SetUp();
    // Any file serves as the player: the container is appended to a copy of it.
    player_ = folder_ / "player";
    testutil::WriteFile(player_, "#!/bin/sh\nexit 0\n");
  }

  // Runs kvexport with the arguments in the scratch folder; its exit status, stdout and stderr.
  struct TRun {
    // Stays -1 when a run yields no exit status, so comparing it with 0, 1 or 2 fails.
    int status = -1;
    std::string out;
    std::string err;
  };
  // With `sh -c`, the first word after the script becomes $0 and the rest "$@", so the folder is
  // $0 and the program's path leads "$@". The exec replaces the shell, so the pid waited for is
  // kvexport's own and the status is not the shell's. Relative names, such as pictures of a
  // printed dump, land in the scratch folder.
  TRun Kvexport(const std::vector<std::string>& arguments) {
    // The shell only changes into the folder; the arguments reach kvexport as they are.
    std::vector<std::string> command = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"",
                                        folder_.string(), KV_KVEXPORT_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::string out = (folder_ / "stdout").string();
    const std::string err = (folder_ / "stderr").string();
    const pid_t pid = e2e::Spawn(command, {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"}, out, err);
    const std::optional<int> status =
        e2e::WaitUntil(pid, e2e::Clock::now() + std::chrono::seconds(60));
    // The files are read after the wait, when a finished run has written everything. The next run
    // uses the same two names, so the text is copied into the result here.
    return {status.value_or(-1), testutil::ReadFile(out), testutil::ReadFile(err)};
  }

  fs::path player_;
};

TEST_F(ExportCommandTest, ExportDumpAndExportAgainGiveTheSamePlayerFile) {
  const fs::path demo = fs::path(KV_EXAMPLES_DIR) / "demo" / "demo.yaml";
  const TRun exported =
      Kvexport({demo.string(), "-o", (folder_ / "first").string(), "--player", player_.string()});
  ASSERT_EQ(0, exported.status) << exported.err;
  EXPECT_EQ(std::string::npos, exported.err.find("warning: ")) << exported.err;
  const std::string first = testutil::ReadFile(folder_ / "first");
  // The export must begin with the player's bytes unchanged. Were the export shorter than the
  // player, substr would return what there is and the comparison would fail without throwing.
  EXPECT_EQ(testutil::ReadFile(player_), first.substr(0, testutil::ReadFile(player_).size()));
  TReadOnlyFileStream file((folder_ / "first").string());
  EXPECT_EQ(testutil::Ansi("Демонстрационный тест"), TContainerReader(file).Title());

  // The dump gets a folder of its own, so that picture-1.png in the scratch folder itself can come
  // only from the printing run at the end.
  fs::create_directories(folder_ / "dumped");
  const TRun dumped = Kvexport(
      {"--dump", (folder_ / "first").string(), "-o", (folder_ / "dumped" / "demo.yaml").string()});
  ASSERT_EQ(0, dumped.status) << dumped.err;
  EXPECT_TRUE(fs::exists(folder_ / "dumped" / "picture-1.png"));
  // Equal bytes show that the picture passes through container and dump without being encoded
  // anew.
  EXPECT_EQ(testutil::ReadFile(fs::path(KV_EXAMPLES_DIR) / "demo" / "triangle.png"),
            testutil::ReadFile(folder_ / "dumped" / "picture-1.png"));

  const TRun again = Kvexport({(folder_ / "dumped" / "demo.yaml").string(), "-o",
                               (folder_ / "second").string(), "--player", player_.string()});
  ASSERT_EQ(0, again.status) << again.err;
  // Both exports use the same player, so a difference can lie only in what was appended.
  // EXPECT_TRUE on == keeps a failure from printing two binary files.
  EXPECT_TRUE(first == testutil::ReadFile(folder_ / "second"));

  // Printed to the standard output, the dump is the same text, its pictures in the current
  // folder.
  const TRun printed = Kvexport({"--dump", (folder_ / "first").string()});
  EXPECT_EQ(testutil::ReadFile(folder_ / "dumped" / "demo.yaml"), printed.out);
  EXPECT_TRUE(fs::exists(folder_ / "picture-1.png"));
}

TEST_F(ExportCommandTest, ErrorsStopTheExportAndWarningsOnlyUnderStrict) {
  // The position counts from 1: in the third line four spaces, "weight:" and one space fill
  // columns 1 to 12, which puts the 0 at column 13.
  testutil::WriteFile(folder_ / "bad.yaml", "questions:\n  - answer: x\n    weight: 0\n");
  const TRun bad = Kvexport({(folder_ / "bad.yaml").string(), "-o", (folder_ / "out").string(),
                             "--player", player_.string()});
  EXPECT_EQ(1, bad.status);
  EXPECT_EQ((folder_ / "bad.yaml").string() + ":3:13: the weight must lie between 1 and 1000\n",
            bad.err);
  EXPECT_FALSE(fs::exists(folder_ / "out"));

  testutil::WriteFile(folder_ / "warn.yaml", "questions:\n  - text: $(x)\n    answer: x\n");
  // The strict run must precede the lenient one. Both name the same output, and its absence proves
  // something only while no run has created it.
  const TRun strict = Kvexport({"--strict", (folder_ / "warn.yaml").string(), "-o",
                                (folder_ / "out").string(), "--player", player_.string()});
  EXPECT_EQ(1, strict.status);
  EXPECT_NE(std::string::npos, strict.err.find("warning: question 1 ($(x)): no script variable "
                                               "fills the placeholder $(x)"))
      << strict.err;
  EXPECT_FALSE(fs::exists(folder_ / "out"));
  const TRun lenient = Kvexport({(folder_ / "warn.yaml").string(), "-o", (folder_ / "out").string(),
                                 "--player", player_.string()});
  EXPECT_EQ(0, lenient.status) << lenient.err;
  EXPECT_TRUE(fs::exists(folder_ / "out"));

  // The player alone has no container appended, so it serves as a damaged file.
  const TRun damaged = Kvexport({"--dump", player_.string()});
  EXPECT_EQ(1, damaged.status);
  EXPECT_EQ("kvexport: Cannot read the test of \"" + player_.string() + "\": Файл поврежден.\n",
            damaged.err);

  testutil::WriteFile(folder_ / "plan.yaml", "questions:\n  - answer: x\n    disabled: true\n");
  // A check needs neither -o nor --player, yet reports a fault of the whole test with status 1 as
  // an export would.
  const TRun check = Kvexport({"--check", (folder_ / "plan.yaml").string()});
  EXPECT_EQ(1, check.status);
  EXPECT_NE(std::string::npos, check.err.find("error: the test: every question of the test is "
                                              "disabled"));
}

TEST_F(ExportCommandTest, AGiftBankConvertsToYamlThatExportsTheSameRecords) {
  const fs::path gift = fs::path(KV_EXAMPLES_DIR) / "history" / "history.gift";
  const TRun yaml =
      Kvexport({"--to-yaml", gift.string(), "-o", (folder_ / "history.yaml").string()});
  ASSERT_EQ(0, yaml.status) << yaml.err;
  EXPECT_NE(std::string::npos,
            testutil::ReadFile(folder_ / "history.yaml").find("name: История/Древняя Русь"));
  // One bank takes two routes, straight from GIFT to "a" and through YAML to "b". Anything the
  // conversion lost or reordered would show as a difference between the two files.
  ASSERT_EQ(0,
            Kvexport({gift.string(), "-o", (folder_ / "a").string(), "--player", player_.string()})
                .status);
  ASSERT_EQ(0, Kvexport({(folder_ / "history.yaml").string(), "-o", (folder_ / "b").string(),
                         "--player", player_.string()})
                   .status);
  EXPECT_TRUE(testutil::ReadFile(folder_ / "a") == testutil::ReadFile(folder_ / "b"));
}

TEST_F(ExportCommandTest, AWrongCommandLineShowsTheUsage) {
  // In turn: nothing at all, a source without -o, --check without a source, --dump combined with
  // --strict, -o given twice, an unknown option. None of the named files exists, yet the usage is
  // expected and not a complaint about a file.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{},
                                             {"a.yaml"},
                                             {"--check"},
                                             {"--dump", "x", "--strict"},
                                             {"a.yaml", "-o", "b", "-o", "c"},
                                             {"--frobnicate"}}) {
    const TRun run = Kvexport(arguments);
    EXPECT_EQ(2, run.status);
    // rfind with start position 0 can match only at the beginning, so 0 means the text starts with
    // the usage line.
    EXPECT_EQ(0u, run.err.rfind("usage: kvexport", 0)) << run.err;
  }
}

}  // namespace
}  // namespace kv
