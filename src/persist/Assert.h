// Internal consistency checks. A failed check throws EAssertionFailed whose message begins with
// the check's text ("Assertion failure" when none is given) and names the source file and line:
//   "Assertion failure (src/persist/Bag.cpp, line 42)"
#pragma once

#include <string_view>

namespace kv {

[[noreturn]] void RaiseAssertionFailure(std::string_view text, const char* file, int line);

}  // namespace kv

#define KV_ASSERT(condition)                                                                \
  do {                                                                                      \
    if (!(condition)) ::kv::RaiseAssertionFailure("Assertion failure", __FILE__, __LINE__); \
  } while (false)

#define KV_ASSERT_MSG(condition, text)                                       \
  do {                                                                       \
    if (!(condition)) ::kv::RaiseAssertionFailure(text, __FILE__, __LINE__); \
  } while (false)
