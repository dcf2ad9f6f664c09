/*
 * Turns a source's test and profile into record bytes; both pointers must be set.
 */
#include "TestSource.h"

#include "persist/ObjectStreaming.h"

namespace kv {

std::string TestRecordOf(const TTestSource& source) {
  return SaveObjectToBytes(*source.test, true);
}

std::string ProfileRecordOf(const TTestSource& source) {
  return SaveObjectToBytes(*source.profile, true);
}

}  // namespace kv
