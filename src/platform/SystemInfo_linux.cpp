#include "platform/SystemInfo.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace kv::Platform {

uint32_t DefaultLocaleId() { return kRussianLocaleId; }

OsVersionInfo OsVersion() { return {10, 0, OsPlatform::NT}; }

std::string ExecutablePath() {
  // The link's target can be longer than any fixed buffer; grow until it fits.
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
      throw std::runtime_error(std::string("Cannot find the program's own file: ") +
                               std::strerror(errno) + ".");
    }
    if (static_cast<size_t>(length) < buffer.size())
      return std::string(buffer.data(), static_cast<size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

uint32_t SystemInfo::DefaultLocaleId() const { return Platform::DefaultLocaleId(); }

OsVersionInfo SystemInfo::OsVersion() const { return Platform::OsVersion(); }

const SystemInfo& HostSystemInfo() {
  static const SystemInfo host;
  return host;
}

}  // namespace kv::Platform
