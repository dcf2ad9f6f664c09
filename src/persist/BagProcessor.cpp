#include "persist/BagProcessor.h"

#include <fmt/printf.h>

#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/Stream.h"

namespace kv {

int32_t TBagProcessor::GetPosition() const {
  if (state_ != kOpen)
    throw EBagError(fmt::sprintf("BagProcessor.GetPosition: Bad state %d.", state_));
  const int64_t position = stream_->Position() - data_start_;
  KV_ASSERT(position >= 0 && position <= INT32_MAX);
  return static_cast<int32_t>(position);
}

void TBagProcessor::Commit() {}

}  // namespace kv
