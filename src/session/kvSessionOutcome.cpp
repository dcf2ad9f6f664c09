/*
 * Reads the slots of a finished session and adds up their weights anew on each call, with nothing
 * cached between calls.
 */
#include "session/kvSessionOutcome.h"

#include "persist/Assert.h"

namespace kv {

const TkvSessionSlot& TkvSessionOutcome::Slot(int index) const {
  KV_ASSERT(index >= 0 && index < Count());
  return *slots_[static_cast<size_t>(index)];
}

double TkvSessionOutcome::WeightRight() const {
  double sum = 0;
  // Unanswered slots hold -1 and would subtract their weight: grades 0.5 and -1 with weights 4 and
  // 2 give 2, not 0.
  for (const auto& slot : slots_)
    if (slot->PartRight != -1) sum += static_cast<double>(slot->PartRight) * slot->Weight;
  return sum;
}

int64_t TkvSessionOutcome::TotalWeight() const {
  int64_t sum = 0;
  for (const auto& slot : slots_) sum += slot->Weight;
  return sum;
}

}  // namespace kv
