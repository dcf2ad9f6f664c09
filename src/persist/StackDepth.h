// The recursion guard of the model's recursive routines (nested sections, composite predicates
// and patterns, the plan, sorting). Deeply nested data from a file must end in an ordinary error
// the user can read, not in a stack overflow that kills the program.
#pragma once

#include <cstddef>

#include "persist/Exception.h"

namespace kv {

// Raised by CheckStackDepth: "Превышена допустимая глубина вложенности."
class EStackDepthExceeded : public Exception {
  using Exception::Exception;
};

// The stack that must stay free below the caller's frame. The program's threads have 1 MiB of
// stack, so recursion may take about 384 KiB; the rest is room for whatever the deepest frame
// still calls (streams, zlib, the regular-expression engine, the user interface).
inline constexpr std::size_t kStackReserve = 655360;  // 0xA0000

// Fails with EStackDepthExceeded when less than kStackReserve bytes of the calling thread's
// stack remain below the current frame. The stack bounds are asked of the platform once per
// thread and kept; when the platform cannot tell them, or the caller runs on a stack other than
// the thread's own, the check never fails.
void CheckStackDepth();

}  // namespace kv
