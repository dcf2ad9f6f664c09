// TRemainingIndices: the positions 0 .. n - 1 of an ordered list from which entries are dropped
// by their rank among the ones left, which is what a draw "delete the entry at RandomBelow(count)"
// does to a list that keeps its order. A Fenwick tree of presence flags finds and drops the k-th
// remaining position in O(log n); erasing from a vector instead would make drawing a variant
// quadratic in the number of items.
#pragma once

#include <cstdint>
#include <vector>

namespace kv {

class TRemainingIndices {
 public:
  // All of 0 .. n - 1 present. A negative n is an internal error.
  explicit TRemainingIndices(int32_t n);

  // How many positions are left.
  int32_t Count() const { return left_; }

  // The k-th remaining position (k from 0, in ascending order of the positions). A k outside
  // 0 .. Count() - 1 is an internal error (assertion).
  int32_t Kth(int32_t k) const;
  // Drops a remaining position; one that is not (or no longer) there is an internal error.
  void Drop(int32_t index);
  // Drops the k-th remaining position and returns it.
  int32_t DropKth(int32_t k) {
    const int32_t index = Kth(k);
    Drop(index);
    return index;
  }

  // The remaining positions in ascending order.
  std::vector<int32_t> Remaining() const;

 private:
  std::vector<int32_t> tree_;  // node i counts the present positions in (i - lowbit(i), i]
  std::vector<bool> present_;
  int32_t left_;
  int32_t top_ = 1;  // the highest power of two not above n
};

}  // namespace kv
