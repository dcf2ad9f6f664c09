#include "questions/RemainingIndices.h"

#include "persist/Assert.h"

namespace kv {

TRemainingIndices::TRemainingIndices(int32_t n) : left_(n) {
  KV_ASSERT(n >= 0);
  tree_.assign(static_cast<size_t>(n) + 1, 0);
  // Every position present: node i covers lowbit(i) positions.
  for (int32_t i = 1; i <= n; ++i) tree_[static_cast<size_t>(i)] = i & -i;
  present_.assign(static_cast<size_t>(n), true);
  while (top_ <= n / 2) top_ *= 2;
}

int32_t TRemainingIndices::Kth(int32_t k) const {
  KV_ASSERT(k >= 0 && k < left_);
  // Descend to the longest prefix that holds at most k present positions; the position right
  // after it is the k-th one.
  const auto n = static_cast<int32_t>(present_.size());
  int32_t position = 0;
  int32_t rest = k;
  for (int32_t step = top_; step > 0; step /= 2) {
    const int32_t next = position + step;
    if (next <= n && tree_[static_cast<size_t>(next)] <= rest) {
      position = next;
      rest -= tree_[static_cast<size_t>(next)];
    }
  }
  return position;
}

void TRemainingIndices::Drop(int32_t index) {
  const auto n = static_cast<int32_t>(present_.size());
  KV_ASSERT(index >= 0 && index < n && present_[static_cast<size_t>(index)]);
  present_[static_cast<size_t>(index)] = false;
  for (int32_t i = index + 1; i <= n; i += i & -i) --tree_[static_cast<size_t>(i)];
  --left_;
}

std::vector<int32_t> TRemainingIndices::Remaining() const {
  std::vector<int32_t> remaining;
  remaining.reserve(static_cast<size_t>(left_));
  for (size_t i = 0; i < present_.size(); ++i)
    if (present_[i]) remaining.push_back(static_cast<int32_t>(i));
  return remaining;
}

}  // namespace kv
