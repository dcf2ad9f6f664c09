/*
 * Holds the throwing path of GetPosition and the empty base version of Commit.
 */
#include "persist/BagProcessor.h"

#include <fmt/printf.h>

#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/Stream.h"

namespace kv {

void TBagProcessor::RaiseBadState() const {
  throw EBagError(fmt::sprintf("BagProcessor.GetPosition: Bad state %d.", state_));
}

void TBagProcessor::Commit() {}

}  // namespace kv
