// What the player asks the system about itself at start: the default language, the operating
// system's version and the program's own file. SystemInfo_linux.cpp answers for Linux; a Windows
// build adds a sibling file.
#pragma once

#include <cstdint>
#include <string>

namespace kv::Platform {

// The locale identifier of Russian (1049), the only language the program's 8-bit texts are
// written for.
inline constexpr uint32_t kRussianLocaleId = 0x0419;

// The two families of the Windows version numbers: the old 9x line (Windows 95, 98, Me) and the
// NT line (NT 4 to today).
enum class OsPlatform { Win9x, NT };

struct OsVersionInfo {
  uint32_t major = 0;
  uint32_t minor = 0;
  OsPlatform platform = OsPlatform::NT;
};

// The system's default locale for programs that are not Unicode. The player converts every
// 8-bit text from Windows-1251 itself, so on Linux the answer is always Russian.
uint32_t DefaultLocaleId();

// The operating-system version in Windows terms. Linux answers the NT platform, 10.0.
OsVersionInfo OsVersion();

// The absolute path of the running program's file (UTF-8). Fails with std::runtime_error
// "Cannot find the program's own file: <reason>." when the system cannot tell (the platform layer
// knows nothing of the program's error classes).
std::string ExecutablePath();

// The answers above behind an interface, so that a test can give the start-up checks a system
// that is not Russian or too old. Every operation defaults to this system's answer.
class SystemInfo {
 public:
  virtual ~SystemInfo() = default;
  virtual uint32_t DefaultLocaleId() const;
  virtual OsVersionInfo OsVersion() const;
};

// This system's answers.
const SystemInfo& HostSystemInfo();

}  // namespace kv::Platform
