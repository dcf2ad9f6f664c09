// Option shuffling: TkvmodShuffle draws a random order of a multiple-choice question's movable
// options (those without TTestAnswer::kFixedPosition) and records it as a TkvaltShuffle, whose
// stored permutation gives the same order again on every fresh copy of the question. Fixed
// options keep their positions; the right set moves with its options.
//
// Bag records (after the modifier's or alterant's base "FMT" 1); formats 0 and 1 are read, a newer
// one fails with the unknown-format error (resource string 65264):
//   "kvmodShuffle":  "FMT" 1
//   "kvaltShuffle":  "FMT" 1; "INT" "Length(p)" n; n x "INT" "p[%d]" (the permutation)
#pragma once

#include <cstdint>
#include <vector>

#include "model/Alterant.h"
#include "model/Modifier.h"
#include "persist/ListUtils.h"

namespace kv {

class TkvmodShuffle : public TkvModifier {
  KV_CLASS(TkvmodShuffle, TkvModifier)

 public:
  // Draws from the process's secure random source.
  TkvmodShuffle();

  // Where the permutations are drawn from (randomBelow(n) in 0 .. n - 1). A replaceable source
  // lets a session be replayed and a test script its draws; it is not part of the record.
  void SetRandomSource(TRandomBelow randomBelow);

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // For a TTestQuestion with at least two movable options: a random permutation of their count
  // (RandomPermutation) is recorded in a TkvaltShuffle, which is appended and applied. Any other
  // question is left alone.
  void Apply(TQuestion& question, TkvAlterantList& alterants) override;

 private:
  TRandomBelow random_below_;
};

class TkvaltShuffle : public TkvAlterant {
  KV_CLASS(TkvaltShuffle, TkvAlterant)

 public:
  TkvaltShuffle() = default;
  explicit TkvaltShuffle(std::vector<int32_t> permutation) : p_(std::move(permutation)) {}

  const std::vector<int32_t>& Permutation() const { return p_; }
  void SetPermutation(std::vector<int32_t> permutation);  // raises Changed

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // TTestQuestion::ApplyPermutation(Permutation()). A question of another class, or a
  // permutation that does not fit the question's movable options, is an internal error
  // (assertion) and leaves the question as it was.
  void Apply(TQuestion& question) const override;

 private:
  std::vector<int32_t> p_;
};

}  // namespace kv
