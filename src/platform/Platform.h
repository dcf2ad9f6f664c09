// Operating-system services behind one small interface, so that the rest of the program never
// calls the OS directly. Platform_linux.cpp implements it for Linux; a Windows build adds a
// sibling file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace kv::Platform {

// The calling thread's stack: the lowest usable address and the address it grows down from.
struct StackRegion {
  uintptr_t low = 0;
  uintptr_t high = 0;
};
// Nothing when the platform cannot tell.
std::optional<StackRegion> CurrentThreadStack();

// Milliseconds since an arbitrary start, wrapping at 2^32 like the Windows tick counter.
uint32_t TickCount();

// A monotonic counter in nanoseconds (the performance counter).
uint64_t PerformanceCounter();

uint32_t ProcessId();
uint32_t ThreadId();

// The local date and time as days since 1899-12-30 with the time of day as the fraction.
double Now();

// A new random (version 4) GUID from the kernel's random source; nothing when it is unavailable.
std::optional<std::array<uint8_t, 16>> CreateGuid();

// The exit code the process ends with: 0 unless a finished session set the percentage code. The
// program's main returns it; keeping it here lets the core set it without knowing the UI.
void SetExitCode(int code);
int ExitCode();

// Whether a Shift key is held down. The core cannot ask the window system itself: the user
// interface installs the query at start; until then the answer is false.
bool IsShiftKeyDown();
void SetShiftKeyQuery(std::function<bool()> query);

}  // namespace kv::Platform
