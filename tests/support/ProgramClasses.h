// The player's classes in the process-wide registry, registered once for the whole test program
// however many test files need them (a second registration would fail: "Class ... already
// registered.").
#pragma once

#include <mutex>

#include "player/SessionLaunch.h"

namespace kv::testutil {

inline void EnsureProgramClassesRegistered() {
  static std::once_flag once;
  std::call_once(once, RegisterProgramClasses);
}

}  // namespace kv::testutil
