// Random order, permutation and sorting of lists, and the three-way comparisons that sorting
// uses. The random source is always a parameter: the program passes the secure random source's
// RandomBelow, tests pass a scripted one, so every shuffle can be replayed exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "persist/Assert.h"
#include "persist/StackDepth.h"

namespace kv {

// randomBelow(n) answers a value in 0 .. n - 1 (0 for n < 2).
using TRandomBelow = std::function<int32_t(int32_t)>;

// Two integers sorted together, such as a display index and its placement.
struct TIntegerPair {
  int32_t first = 0;
  int32_t second = 0;
  bool operator==(const TIntegerPair&) const = default;
};

// -1, 0 or 1. CompareReals and SignOfReal answer 0 for a NaN.
int CompareIntegers(int64_t a, int64_t b);
int CompareReals(double a, double b);
int SignOfReal(double x);

// For i from count - 1 down to 1, exchanges items i and randomBelow(i + 1). A value outside
// 0 .. i from the random source is an internal error (EAssertionFailed).
template <typename T>
void ShuffleList(std::vector<T>& list, const TRandomBelow& randomBelow) {
  for (auto i = static_cast<int32_t>(list.size()) - 1; i >= 1; --i) {
    const int32_t j = randomBelow(i + 1);
    KV_ASSERT(j >= 0 && j <= i);
    if (j != i) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
  }
}

// 0, 1, ..., n - 1 shuffled with ShuffleList. A negative n is an internal error.
std::vector<int32_t> RandomPermutation(int32_t n, const TRandomBelow& randomBelow);

// Reorders the list so that new[i] = old[permutation[i]]. Lists of 0 or 1 items are left alone.
// Otherwise the permutation must have one entry per item and name every index exactly once
// (anything else would lose or duplicate items); it is an internal error when it does not.
template <typename T>
void PermuteList(std::vector<T>& list, const std::vector<int32_t>& permutation) {
  if (list.size() < 2) return;
  KV_ASSERT(permutation.size() == list.size());
  std::vector<bool> used(list.size(), false);
  for (const int32_t k : permutation) {
    KV_ASSERT(k >= 0 && static_cast<size_t>(k) < list.size() && !used[static_cast<size_t>(k)]);
    used[static_cast<size_t>(k)] = true;
  }
  std::vector<T> reordered;
  reordered.reserve(list.size());
  for (const int32_t k : permutation) reordered.push_back(std::move(list[static_cast<size_t>(k)]));
  list = std::move(reordered);
}

namespace detail {

// Quicksort of list[l..r] around the middle item. Only the smaller part is sorted by recursion
// and the larger one by the loop: the order comes out the same as when recursing into either
// part, and the depth stays logarithmic.
template <typename T, typename Compare>
void QuickSort(std::vector<T>& list, std::ptrdiff_t l, std::ptrdiff_t r, Compare& compare) {
  CheckStackDepth();
  const auto at = [&list](std::ptrdiff_t k) -> T& { return list[static_cast<size_t>(k)]; };
  while (l < r) {
    std::ptrdiff_t i = l;
    std::ptrdiff_t j = r;
    std::ptrdiff_t pivot = l + (r - l) / 2;  // followed through the exchanges
    do {
      // The scans also stop at the ends of the range: a comparison that is not a consistent
      // order then gives some order of the items but never reads outside the list.
      while (i < r && compare(at(i), at(pivot)) < 0) ++i;
      while (j > l && compare(at(j), at(pivot)) > 0) --j;
      if (i <= j) {
        if (i != j) {
          std::swap(at(i), at(j));
          if (pivot == i)
            pivot = j;
          else if (pivot == j)
            pivot = i;
        }
        ++i;
        --j;
      }
    } while (i <= j);
    // Now list[l..j] <= pivot <= list[i..r], and both parts are shorter than l..r.
    if (j - l < r - i) {
      if (l < j) QuickSort(list, l, j, compare);
      l = i;
    } else {
      if (i < r) QuickSort(list, i, r, compare);
      r = j;
    }
  }
}

}  // namespace detail

// Sorts with quicksort around the middle item (not stable). compare(a, b) answers negative,
// zero or positive. Fails with EStackDepthExceeded when the stack runs short.
template <typename T, typename Compare>
void SortList(std::vector<T>& list, Compare compare) {
  if (list.size() < 2) return;
  detail::QuickSort(list, 0, static_cast<std::ptrdiff_t>(list.size()) - 1, compare);
}

}  // namespace kv
