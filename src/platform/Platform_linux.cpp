/*
 * Answers questions about the process, its thread, the clocks and the Shift key with direct system
 * calls. TickCount and PerformanceCounter share one monotonic clock, while Now follows the wall
 * clock and can jump when that is set. The exit code is atomic and the Shift query is guarded by a
 * mutex, so both may be set and read from different threads.
 */
#include "platform/Platform.h"

#include <pthread.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>

namespace kv::Platform {

std::optional<StackRegion> CurrentThreadStack() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return std::nullopt;
  void* address = nullptr;
  size_t size = 0;
  // The result is checked only after the attributes are destroyed, so a failure here still
  // releases them.
  const int result = pthread_attr_getstack(&attributes, &address, &size);
  size_t guard = 0;
  pthread_attr_getguardsize(&attributes, &guard);
  pthread_attr_destroy(&attributes);
  if (result != 0 || address == nullptr || size == 0) return std::nullopt;
  const auto low = reinterpret_cast<uintptr_t>(address);
  // The guard page at the bottom is not usable stack.
  return StackRegion{low + guard, low + size};
}

namespace {

uint64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

std::atomic<int> exit_code{0};
std::mutex shift_query_lock;
std::function<bool()> shift_query;

}  // namespace

// The cast wraps the count, so measure intervals by unsigned subtraction: from 4294967290 to 5 is
// 11 ms.
uint32_t TickCount() { return static_cast<uint32_t>(MonotonicNanoseconds() / 1000000u); }

uint64_t PerformanceCounter() { return MonotonicNanoseconds(); }

uint32_t ProcessId() { return static_cast<uint32_t>(getpid()); }

uint32_t ThreadId() { return static_cast<uint32_t>(gettid()); }

double Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  // Also fills `tm_gmtoff`, the zone's offset from UTC at that moment, daylight saving included.
  localtime_r(&now.tv_sec, &local);
  // Local seconds since the Unix epoch, then shifted to the 1899-12-30 day count.
  const double local_seconds =
      static_cast<double>(now.tv_sec + local.tm_gmtoff) + static_cast<double>(now.tv_nsec) / 1e9;
  constexpr double kUnixEpochAsDays = 25569.0;  // 1970-01-01 in days since 1899-12-30
  // Local noon on 1970-01-02 is 129600 seconds, or 1.5 days, giving 25570.5.
  return kUnixEpochAsDays + local_seconds / 86400.0;
}

std::optional<std::array<uint8_t, 16>> CreateGuid() {
  std::array<uint8_t, 16> guid{};
  size_t filled = 0;
  while (filled < guid.size()) {
    const ssize_t got = getrandom(guid.data() + filled, guid.size() - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    filled += static_cast<size_t>(got);
  }
  // Only the high four bits are replaced: 0xAB becomes 0x4B.
  guid[6] = static_cast<uint8_t>((guid[6] & 0x0F) | 0x40);  // version 4
  guid[8] = static_cast<uint8_t>((guid[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return guid;
}

void SetExitCode(int code) { exit_code.store(code); }

int ExitCode() { return exit_code.load(); }

bool IsShiftKeyDown() {
  // The query is copied under the lock but called outside it, so it may itself call
  // SetShiftKeyQuery without deadlock. A query just replaced can therefore still be called.
  std::function<bool()> query;
  {
    std::lock_guard lock(shift_query_lock);
    query = shift_query;
  }
  return query ? query() : false;
}

// Passing an empty function removes the query, and IsShiftKeyDown answers false again.
void SetShiftKeyQuery(std::function<bool()> query) {
  std::lock_guard lock(shift_query_lock);
  shift_query = std::move(query);
}

}  // namespace kv::Platform
