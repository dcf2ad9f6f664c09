/*
 * Tests which folder qualifies as a runtime folder, the order in which candidates are tried, and
 * what is done to the environment when one is found or none is. The fixture gives each test an
 * empty root folder, and scoped variables point the environment into it. They go out of scope
 * before TearDown deletes that root, so no variable still names a deleted folder. Tests that
 * depend on HOME skip where the session folder under /run/user is usable, since it would be chosen
 * first.
 */
#include "platform/RuntimeFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace kv::Platform {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object and puts the old value back.
class TScopedVariable {
 public:
  TScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The value is copied because a later setenv or unsetenv may invalidate the pointer from
    // getenv. An unset variable leaves old_ empty, which differs from one set to the empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // Restores the old value whatever the test body or the code under test did to the variable
  // meanwhile.
  ~TScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

class RuntimeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart, and remove_all clears what an earlier run with the
    // same id left behind. The temporary path follows TMPDIR, so a test that changes it must
    // restore it before the next SetUp.
    root_ = fs::temp_directory_path() / ("kv-runtime-folder-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Folder(const std::string& name, fs::perms perms) {
    const fs::path folder = root_ / name;
    fs::create_directory(folder);
    // Set in a separate step because the umask would strip bits from the mode given at creation.
    fs::permissions(folder, perms);
    return folder;
  }

  fs::path root_;
};

TEST_F(RuntimeFolderTest, OnlyAnOwnFolderThatOnlyItsOwnerMayEnterQualifies) {
  const fs::path good = Folder("good", fs::perms::owner_all);
  fs::create_directory_symlink(good, root_ / "link");
  std::ofstream(root_ / "file").put('x');
  const struct {
    fs::path path;
    bool usable;
  } cases[] = {
      {good, true},
      {Folder("open", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec), false},
      {Folder("read-only", fs::perms::owner_read | fs::perms::owner_exec), false},
      {root_ / "link", false},  // a link, even to a good folder
      {root_ / "file", false},
      {root_ / "missing", false},
      {fs::relative(good), false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.usable, IsUsableRuntimeFolder(c.path.string())) << c.path;
  // Nothing was made or changed on the way.
  EXPECT_FALSE(fs::exists(root_ / "missing"));
  // The group bits must survive: a folder that is too open is refused, not tightened.
  EXPECT_EQ(fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
            fs::status(root_ / "open").permissions() & fs::perms::all);
}

TEST_F(RuntimeFolderTest, TheGivenFolderComesFirstThenTheHomeFolder) {
  const std::string given = Folder("given", fs::perms::owner_all).string();
  const std::string home = Folder("home", fs::perms::owner_all).string();
  const std::string openHome = Folder("open-home", fs::perms::all).string();
  const bool sessionFolder = IsUsableRuntimeFolder("/run/user/" + std::to_string(geteuid()));
  {
    const TScopedVariable runtime("XDG_RUNTIME_DIR", given);
    const TScopedVariable homeVariable("HOME", home);
    EXPECT_EQ(given, FindExistingRuntimeFolder());
  }
  // The first case holds on any machine, so it runs before this skip.
  if (sessionFolder) {
    GTEST_SKIP() << "this session has /run/user/<uid>, which comes next";
  }
  {
    const TScopedVariable runtime("XDG_RUNTIME_DIR", openHome);  // does not qualify
    const TScopedVariable homeVariable("HOME", home);
    EXPECT_EQ(home, FindExistingRuntimeFolder());
  }
  {
    const TScopedVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
    const TScopedVariable homeVariable("HOME", openHome);
    // With the variable unset and a home open to everyone, no candidate is left.
    EXPECT_EQ(std::nullopt, FindExistingRuntimeFolder());
  }
}

TEST_F(RuntimeFolderTest, WithoutAUsableFolderNothingCanBeMadeInTheTemporaryFolder) {
  const std::string openHome = Folder("open-home", fs::perms::all).string();
  if (IsUsableRuntimeFolder("/run/user/" + std::to_string(geteuid()))) {
    GTEST_SKIP() << "this session has /run/user/<uid>";
  }
  const TScopedVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
  const TScopedVariable homeVariable("HOME", openHome);
  // The call below replaces this value, and the destructor puts the original back.
  const TScopedVariable temporary("TMPDIR", root_.string());
  UseExistingRuntimeFolder();
  EXPECT_EQ(nullptr, std::getenv("XDG_RUNTIME_DIR"));
  const std::string redirected = std::getenv("TMPDIR");
  EXPECT_NE(root_.string(), redirected);
  // The toolkit's fallback below it cannot be made, not by root either.
  std::error_code error;
  EXPECT_FALSE(fs::create_directory(fs::path(redirected) / "runtime-user", error));
  EXPECT_TRUE(error);
}

TEST_F(RuntimeFolderTest, AUsableFolderIsNamedForTheToolkit) {
  const std::string home = Folder("home", fs::perms::owner_all).string();
  if (IsUsableRuntimeFolder("/run/user/" + std::to_string(geteuid()))) {
    GTEST_SKIP() << "this session has /run/user/<uid>";
  }
  const TScopedVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
  const TScopedVariable homeVariable("HOME", home);
  const TScopedVariable temporary("TMPDIR", root_.string());
  UseExistingRuntimeFolder();
  ASSERT_NE(nullptr, std::getenv("XDG_RUNTIME_DIR"));
  EXPECT_EQ(home, std::getenv("XDG_RUNTIME_DIR"));
  EXPECT_EQ(root_.string(), std::getenv("TMPDIR")) << "TMPDIR is left alone then";
}

}  // namespace
}  // namespace kv::Platform
