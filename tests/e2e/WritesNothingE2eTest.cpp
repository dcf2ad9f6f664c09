// End-to-end runs that check that the player writes nothing anywhere: a whole session (start, an
// answer, finish, the results window closed) must leave its own folder, the home folder, the
// working folder and the temporary folder exactly as they were, with XDG_RUNTIME_DIR set and
// unset, and its stderr empty.
//
// Without a runtime folder the toolkit would make "<temporary folder>/runtime-<user>". Runs with
// a shared temporary folder point TMPDIR at a folder of the test's own, which the toolkit uses
// for it. As root, with unshare(1), the runs also happen in a mount namespace of their own whose
// /tmp is a new, empty file system, so that anything in it afterwards was made by the player: a
// check that does not depend on TMPDIR being honoured.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PlayerRunTest.h"
#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "paper/Paper.h"
#include "questions/TestAnswer.h"
#include "questions/TestQuestion.h"
#include "questions/TestQuestionState.h"
#include "support/ProgramClasses.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using namespace e2e;
using namespace std::chrono_literals;

// One single-choice question, its first option right; the profile shows the results window.
std::string OneQuestionTest() {
  testutil::EnsureProgramClassesRegistered();
  TkvTest test;
  auto question = std::make_unique<TTestQuestion>();
  question->Question().SetPlainText("2 + 2 = ?");
  question->CreateAnswer().Paper().SetPlainText("4");
  question->CreateAnswer().Paper().SetPlainText("5");
  question->State().Add(0);
  test.Section().AddQuestion(std::move(question));
  return testutil::RecordOf(test, true);
}

std::string ShowingProfile() {
  TkvTestProfile profile;
  profile.ResultPolicy().ResultsAvailable = true;
  return testutil::RecordOf(profile, true);
}

struct TCase {
  bool runtimeFolderSet;
  bool privateTemporaryFolder;  // a mount namespace with an empty /tmp (root only)
  // Only the owner may enter the home folder, as a default Debian 12 installation makes it, so
  // that the player can name it as the runtime folder. Otherwise no usable folder exists: the
  // toolkit then warns on stderr, and still nothing may be written.
  bool homeOwnerOnly = true;
};

class WritesNothingE2eTest : public PlayerRunTest {
 protected:
  void SetUp() override {
    PlayerRunTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const char* folder : {"work", "tmp"}) fs::create_directories(root_ / folder);
  }
  // A whole session in the environment of `c`, then every folder compared with its state before.
  void Check(const TCase& c);

  // What the case needs beyond the fixture; false when it cannot run here.
  bool Prepare(const TCase& c) {
    case_ = c;
    if (c.privateTemporaryFolder) {
      unshare_ = FindProgram("unshare");
      if (geteuid() != 0 || !unshare_) return false;
    }
    fs::permissions(root_ / "home", c.homeOwnerOnly
                                        ? fs::perms::owner_all
                                        : fs::perms::owner_all | fs::perms::group_read |
                                              fs::perms::group_exec | fs::perms::others_read |
                                              fs::perms::others_exec);
    return true;
  }

  std::vector<std::string> PlayerEnvironment() const {
    std::vector<std::string> environment = Environment();
    if (!case_.runtimeFolderSet)
      std::erase_if(environment,
                    [](const std::string& v) { return v.starts_with("XDG_RUNTIME_DIR="); });
    if (!case_.privateTemporaryFolder) environment.push_back("TMPDIR=" + (root_ / "tmp").string());
    return environment;
  }

  // Starts the player from the working folder; in a private namespace, /tmp is replaced by an
  // empty file system with only the test's own folder bound back into it, and what the player
  // left in it is listed into scratch/private-tmp once the player has ended.
  void Start(const fs::path& player) {
    if (!case_.privateTemporaryFolder) {
      Launch({"/bin/sh", "-c", "cd \"$1\" && exec \"$2\"", "sh", (root_ / "work").string(),
              player.string()},
             PlayerEnvironment());
      return;
    }
    // root_ lies directly below /tmp (a test name holds no "/"): a new file system is mounted
    // below root_, root_ is bound into it at its own name, and then it is bound over /tmp.
    const std::string script =
        "set -e; fresh=\"$1/private-tmp-mount\"; mkdir -p \"$fresh\";"
        " mount -t tmpfs -o mode=1777 kv-private-tmp \"$fresh\";"
        " mkdir \"$fresh/$2\"; mount --bind \"$1\" \"$fresh/$2\"; mount --rbind \"$fresh\" /tmp;"
        " set +e; (cd \"$3\" && \"$4\"); code=$?;"
        " find /tmp -mindepth 1 -maxdepth 1 ! -name \"$2\" > \"$5\"; exit $code";
    Launch({*unshare_, "--mount", "--propagation", "private", "/bin/sh", "-c", script, "sh",
            root_.string(), root_.filename().string(), (root_ / "work").string(), player.string(),
            (root_ / "scratch" / "private-tmp").string()},
           PlayerEnvironment());
  }

  // The player is a child of the shell or of unshare: its windows are found by their title.
  std::vector<std::string> PlayerWindows() const override {
    const CommandResult found = Xdotool({"search", "--onlyvisible", "--name", "."});
    std::vector<std::string> windows;
    for (const std::string& id : Lines(found.out)) {
      const CommandResult pid = Xdotool({"getwindowpid", id});
      if (pid.code == 0 && IsPlayerProcess(std::stoi(pid.out))) windows.push_back(id);
    }
    return windows;
  }
  // Whether `pid` is the started process or one of its descendants.
  bool IsPlayerProcess(pid_t pid) const {
    for (int depth = 0; depth < 4 && pid > 1; ++depth) {
      if (pid == pid_) return true;
      const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
      const size_t close = stat.rfind(')');
      if (close == std::string::npos) return false;
      pid = std::atoi(stat.c_str() + close + 4);  // ") S <ppid>"
    }
    return false;
  }

  // Answers the question, finishes with the confirmation and closes the results window.
  std::optional<int> TakeTheTest() {
    const std::vector<std::string> testing = WaitForWindows(1);
    window_ = testing.front();
    if (window_.empty()) {
      ADD_FAILURE() << "the testing window did not appear";
      return std::nullopt;
    }
    EXPECT_EQ(1u, testing.size()) << "the player shows more than its testing window";
    Keys({"1", "Return"});
    FinishWithConfirmation();
    if (HasFatalFailure()) return std::nullopt;
    return ExitCode();
  }

  TCase case_{};
  std::optional<std::string> unshare_;
};

void WritesNothingE2eTest::Check(const TCase& c) {
  if (!Prepare(c)) {
    GTEST_SKIP() << "a private /tmp needs root and unshare(1)";
  }
  const fs::path player = WritePlayerFile("Check", OneQuestionTest(), ShowingProfile());
  const std::vector<fs::path> folders = {root_ / "player", root_ / "home", root_ / "work",
                                         root_ / "tmp", root_ / "runtime"};
  std::vector<std::map<std::string, std::string>> before;
  for (const fs::path& folder : folders) before.push_back(Snapshot(folder));

  ASSERT_NO_FATAL_FAILURE(Start(player));
  EXPECT_EQ(110, TakeTheTest()) << "the one answer is right";

  for (size_t i = 0; i < folders.size(); ++i)
    EXPECT_EQ(before[i], Snapshot(folders[i])) << "the player wrote into " << folders[i];
  if (case_.privateTemporaryFolder) {
    EXPECT_TRUE(fs::exists(root_ / "scratch" / "private-tmp")) << "the namespace run failed";
    EXPECT_EQ("", ReadFile(root_ / "scratch" / "private-tmp")) << "the player wrote into /tmp";
  }
  if (case_.runtimeFolderSet || case_.homeOwnerOnly) {
    EXPECT_EQ("", Stderr());
  }
}

TEST_F(WritesNothingE2eTest, RuntimeFolderSet) { Check({true, false}); }
TEST_F(WritesNothingE2eTest, RuntimeFolderUnset) { Check({false, false}); }
TEST_F(WritesNothingE2eTest, RuntimeFolderSetPrivateTmp) { Check({true, true}); }
TEST_F(WritesNothingE2eTest, RuntimeFolderUnsetPrivateTmp) { Check({false, true}); }
TEST_F(WritesNothingE2eTest, NoUsableRuntimeFolder) { Check({false, false, false}); }
TEST_F(WritesNothingE2eTest, NoUsableRuntimeFolderPrivateTmp) { Check({false, true, false}); }

}  // namespace
}  // namespace kv
