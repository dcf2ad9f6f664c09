#include "platform/RuntimeFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace kv::Platform {

bool IsUsableRuntimeFolder(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  struct stat facts {};
  // lstat: the toolkit refuses a link even when it points to a good folder.
  if (lstat(path.c_str(), &facts) != 0) return false;
  return S_ISDIR(facts.st_mode) && facts.st_uid == geteuid() && (facts.st_mode & 0777) == 0700;
}

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeFolder() {
  std::string home = Variable("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_dir) home = entry->pw_dir;
  return home;
}

}  // namespace

std::optional<std::string> FindExistingRuntimeFolder() {
  const std::vector<std::string> candidates = {
      Variable("XDG_RUNTIME_DIR"), "/run/user/" + std::to_string(geteuid()), HomeFolder()};
  for (const std::string& folder : candidates)
    if (IsUsableRuntimeFolder(folder)) return folder;
  return std::nullopt;
}

void UseExistingRuntimeFolder() {
  if (const std::optional<std::string> folder = FindExistingRuntimeFolder()) {
    setenv("XDG_RUNTIME_DIR", folder->c_str(), 1);
    return;
  }
  // The toolkit's fallback is "<temporary folder>/runtime-<user>"; below /proc/<pid>/fd no
  // folder can be made, by root neither.
  setenv("TMPDIR", ("/proc/" + std::to_string(getpid()) + "/fd").c_str(), 1);
}

}  // namespace kv::Platform
