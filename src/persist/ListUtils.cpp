/*
 * Provides the comparisons that need no template, and makes a random permutation by shuffling the
 * identity sequence.
 */
#include "persist/ListUtils.h"

#include <numeric>

namespace kv {

// Compares rather than subtracts, because a difference of distant int64_t values can overflow.
int CompareIntegers(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

int CompareReals(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

int SignOfReal(double x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); }

std::vector<int32_t> RandomPermutation(int32_t n, const TRandomBelow& randomBelow) {
  KV_ASSERT(n >= 0);
  std::vector<int32_t> permutation(static_cast<size_t>(n));
  std::iota(permutation.begin(), permutation.end(), 0);
  ShuffleList(permutation, randomBelow);
  return permutation;
}

}  // namespace kv
