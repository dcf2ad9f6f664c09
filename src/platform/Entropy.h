// Machine noise for seeding the secure random source: memory figures, disk space, the kernel's
// random bytes, and a counter that tells a generator it now lives in a forked copy of a process.
// Entropy_linux.cpp implements these for Linux; a Windows build adds a sibling file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv::Platform {

// The system's memory status as a 32-byte record of eight unsigned 32-bit little-endian fields
// (the shape of the Windows memory status record, which the seeding was designed around):
//   offset  0  memory load: the share of physical memory in use, in percent (0..100)
//   offset  4  total physical memory, KiB
//   offset  8  free physical memory, KiB
//   offset 12  memory used by buffers, KiB
//   offset 16  total swap space, KiB
//   offset 20  free swap space, KiB
//   offset 24  1-minute load average, fixed point with 16 fraction bits
//   offset 28  number of processes
// KiB rather than bytes keeps machines with up to 4 TiB exact in 32 bits; larger values
// saturate at 0xFFFFFFFF. All zero when the system cannot tell.
std::array<uint8_t, 32> MemoryStatus();

struct DiskSpace {
  uint64_t available = 0;  // bytes an unprivileged caller may still use
  uint64_t total = 0;      // size of the file system in bytes
};

// Free space of the local disks: every mounted file system that lives on a block device (a
// "/dev/..." source whose type needs a device), each device once however often it is mounted,
// ordered by device name so that the list does not depend on the mount order. A file system
// whose space cannot be read is left out; no mount table gives an empty list.
std::vector<DiskSpace> FixedDiskSpaces();

// Fills `count` bytes from the kernel's random source, retrying when interrupted. False when the
// source is unavailable; the buffer content is then unspecified.
bool KernelRandom(void* buffer, size_t count);

// 0 in the process that started the program, one more in each child made by fork than in its
// parent. A generator that remembers the value it was seeded under can tell that it has been
// copied into another process, whose draws must not repeat the parent's.
uint32_t ForkGeneration();

}  // namespace kv::Platform
