/*
 * Setters for a marker's numbers: each value is asserted to be zero or more before it is stored,
 * independently of the others, so they can be set in any order.
 */
#include "model/QuestionMarker.h"

#include "persist/Assert.h"

namespace kv {

void TQuestionMarker::SetHighlightStart(int32_t value) {
  KV_ASSERT(value >= 0);
  highlight_start_ = value;
}

void TQuestionMarker::SetHighlightLength(int32_t value) {
  KV_ASSERT(value >= 0);
  highlight_length_ = value;
}

void TSpotQuestionMarker::SetSpotStart(int32_t value) {
  KV_ASSERT(value >= 0);
  spot_start_ = value;
}

void TSpotQuestionMarker::SetSpotLength(int32_t value) {
  KV_ASSERT(value >= 0);
  spot_length_ = value;
}

}  // namespace kv
