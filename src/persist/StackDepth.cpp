#include "persist/StackDepth.h"

#include <cstdint>
#include <string>

#include "persist/PersistStrings.h"
#include "platform/Platform.h"

namespace kv {

namespace {

struct TStackBounds {
  bool queried = false;
  bool known = false;
  uintptr_t low = 0;
  uintptr_t high = 0;
};

// Asking the platform is not cheap (for the main thread it reads the process's memory map), and
// the bounds of a thread's stack never change, so each thread asks once.
const TStackBounds& CurrentBounds() {
  thread_local TStackBounds bounds;
  if (!bounds.queried) {
    bounds.queried = true;
    if (const auto region = Platform::CurrentThreadStack(); region && region->low < region->high) {
      bounds.known = true;
      bounds.low = region->low;
      bounds.high = region->high;
    }
  }
  return bounds;
}

}  // namespace

void CheckStackDepth() {
  const TStackBounds& bounds = CurrentBounds();
  if (!bounds.known) return;
  const char marker = 0;
  const auto frame = reinterpret_cast<uintptr_t>(&marker);
  // A frame outside the region runs on some other stack (a signal stack, say) whose room we
  // cannot measure.
  if (frame < bounds.low || frame > bounds.high) return;
  if (frame - bounds.low < kStackReserve)
    throw EStackDepthExceeded(std::string(ResStr(PersistStr::StackDepthExceeded)));
}

}  // namespace kv
