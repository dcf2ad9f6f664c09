// The leak report of "-reportleaks": kvplayer replaces the global operator new and delete with a
// tracking allocator. Every block carries a small header and is counted; while the report is on,
// blocks are also kept in a list so that those still allocated at exit can be shown.
//
// With the report off the cost is the header and two relaxed atomic counters per block: no lock
// and no list.
#pragma once

#include <cstddef>

namespace kv {

// Turns the report on: blocks allocated from now on are listed, and at process exit (after
// main returns and the objects made since have been destroyed) a report goes to stderr:
//
//   Leak report: 3 blocks (120 bytes) still allocated, 2 of them (88 bytes) listed:
//     64 bytes at 0x5566...: 48 65 6C 6C 6F ...  |Hello...|
//
// Blocks allocated before the report was turned on (during static initialisation, before main
// read its switch) are counted but not listed. At most 100 blocks are listed. Call it once,
// early in main; later calls do nothing.
void EnableLeakReport();

struct TLeakCounts {
  size_t blocks = 0;
  size_t bytes = 0;
};

// The blocks allocated through operator new and not yet deleted.
TLeakCounts LiveAllocations();

}  // namespace kv
