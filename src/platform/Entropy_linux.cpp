/*
 * Reads memory, disk and random data from the kernel and counts forks of the process. The four
 * public functions do not call each other, and each reports failure in its result: a zeroed
 * record, a shorter list or false. The disk list takes the longest path: mount lines are split,
 * unescaped, filtered by file system type, sorted, reduced to one per device and then measured.
 * The one piece of shared state is the atomic fork counter, raised by a fork handler and read by
 * ForkGeneration.
 */
#include "platform/Entropy.h"

#include <pthread.h>
#include <sys/random.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace kv::Platform {

namespace {

// Clamps because a plain cast would keep the low 32 bits: 0x100000001 would become 1.
uint32_t Saturated(uint64_t value) {
  return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

void PutLittleEndian(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The mount table escapes space, tab, newline and backslash in its fields as \ooo.
std::string Unescaped(const std::string& field) {
  std::string text;
  text.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    // All three octal digits must be present, otherwise the backslash is copied as it stands.
    // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space.
    if (field[i] == '\\' && i + 3 < field.size() &&
        std::all_of(field.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                    field.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                    [](char c) { return c >= '0' && c <= '7'; })) {
      text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                (field[i + 3] - '0'));
      // Skips the three digits; the loop's own increment passes the backslash.
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

// File system types the kernel marks "nodev" in /proc/filesystems: they need no block device.
std::set<std::string> DevicelessTypes() {
  std::set<std::string> types;
  std::ifstream list("/proc/filesystems");
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    std::string first, second;
    // Extraction skips leading blanks, so a line without "nodev" puts the type in `first` and
    // leaves `second` empty.
    fields >> first >> second;
    if (first == "nodev" && !second.empty()) types.insert(second);
  }
  return types;
}

std::atomic<uint32_t> fork_generation{0};

// Runs in the child, which inherits the parent's count: a parent at 2 gets a child at 3.
void CountFork() { fork_generation.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

std::array<uint8_t, 32> MemoryStatus() {
  std::array<uint8_t, 32> record{};
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return record;
  // The amounts are in units of `mem_unit` bytes; 1000 units of 4096 bytes come out as 4000 KiB.
  const uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
  const auto kib = [unit](unsigned long amount) {
    return Saturated(static_cast<uint64_t>(amount) * unit / 1024u);
  };
  const uint64_t total = info.totalram;
  // Capping free at total keeps the unsigned subtraction from wrapping. With 8000 units in total
  // and 2000 free, 6000 * 100 / 8000 gives 75.
  const uint32_t load =
      total == 0
          ? 0
          : static_cast<uint32_t>((total - std::min<uint64_t>(info.freeram, total)) * 100u / total);
  const uint32_t fields[8] = {load,
                              kib(info.totalram),
                              kib(info.freeram),
                              kib(info.bufferram),
                              kib(info.totalswap),
                              kib(info.freeswap),
                              Saturated(info.loads[0]),
                              info.procs};
  for (int i = 0; i < 8; ++i) PutLittleEndian(record.data() + 4 * i, fields[i]);
  return record;
}

std::vector<DiskSpace> FixedDiskSpaces() {
  const std::set<std::string> deviceless = DevicelessTypes();
  // (device name, mount point) of every local disk mount, in mount table order.
  std::vector<std::pair<std::string, std::string>> mounts;
  std::ifstream table("/proc/self/mounts");
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string device, mount_point, type;
    if (!(fields >> device >> mount_point >> type)) continue;
    // Unescaping comes after the split, so a mount point containing a space is still one field
    // while the line is parsed.
    device = Unescaped(device);
    if (device.rfind("/dev/", 0) != 0 || deviceless.count(type) != 0) continue;
    mounts.emplace_back(std::move(device), Unescaped(mount_point));
  }
  // Sort by device name only, keeping the mount table order among the mounts of one device, so
  // that each device is measured at its first mount point.
  std::stable_sort(mounts.begin(), mounts.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // std::unique drops only adjacent repeats, so it relies on the sort above, and it keeps the
  // first mount of each run.
  mounts.erase(std::unique(mounts.begin(), mounts.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               mounts.end());

  std::vector<DiskSpace> disks;
  for (const auto& [device, mount_point] : mounts) {
    struct statvfs space {};
    if (statvfs(mount_point.c_str(), &space) != 0) continue;
    // Both block counts are in units of `f_frsize`; they are widened to 64 bits before
    // multiplying.
    const uint64_t fragment = space.f_frsize;
    disks.push_back({static_cast<uint64_t>(space.f_bavail) * fragment,
                     static_cast<uint64_t>(space.f_blocks) * fragment});
  }
  return disks;
}

bool KernelRandom(void* buffer, size_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t filled = 0;
  while (filled < count) {
    // getrandom may deliver fewer bytes than asked, so each pass requests only the rest.
    const ssize_t got = getrandom(out + filled, count - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    filled += static_cast<size_t>(got);
  }
  return true;
}

// The static's initialiser runs once even when several threads call at the same time. CountFork is
// passed as the child handler, so the parent's own count stays put.
uint32_t ForkGeneration() {
  // Registered on the first call: a fork before it leaves nothing seeded to copy.
  [[maybe_unused]] static const bool registered = pthread_atfork(nullptr, nullptr, CountFork) == 0;
  return fork_generation.load(std::memory_order_relaxed);
}

}  // namespace kv::Platform
