/*
 * Gives access to the question infos by plan position, checking the index before the vector is
 * touched; on an empty stage every index fails with the exception.
 */
#include "session/kvTestStage.h"

#include <fmt/printf.h>

#include "persist/Exception.h"

namespace kv {

namespace {

void CheckIndex(int index, int count) {
  if (index < 0 || index >= count)
    throw Exception(fmt::sprintf("Bad question info index %d (count=%d).", index, count));
}

}  // namespace

TQuestionInfo& TkvTestStage::Info(int index) {
  CheckIndex(index, Count());
  return infos_[static_cast<size_t>(index)];
}

const TQuestionInfo& TkvTestStage::Info(int index) const {
  CheckIndex(index, Count());
  return infos_[static_cast<size_t>(index)];
}

}  // namespace kv
