// TkvaltSpawnBindQuestion: the session variant of a matching question — which left items are
// used and which right items are offered in which order. LeftPlacement lists the used left items
// (indices into Left) in display order; RightPlacement lists the offered right items in display
// order, a value v >= 0 being Right item v offered as the match of Left item v, a negative v
// being Right item -v - 1 offered as a distractor (an extra item, or the match of a left item
// that is not used). Applying it to a fresh copy of the test's question gives the copy exactly
// that offer and the right State that goes with it, so every later copy of a planned question
// shows the same items and is graded against the same pairs.
//
// Bag record "kvaltSpawnBindQuestion", after the alterant base's "FMT" 1:
//   "FMT"                            1 (formats 0 and 1 are read; they have the same layout)
//   "INT" "Length(LeftPlacement)"    n
//   n x "INT" "LeftPlacement[%d]"
//   "INT" "Length(RightPlacement)"   m
//   m x "INT" "RightPlacement[%d]"
// Reading fails with ReadIntegerArray's errors for a bad count and with the unknown-format error
// (resource string 65264) for a newer format.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/Alterant.h"
#include "persist/ListUtils.h"

namespace kv {

class TBindQuestion;

class TkvaltSpawnBindQuestion : public TkvAlterant {
  KV_CLASS(TkvaltSpawnBindQuestion, TkvAlterant)

 public:
  TkvaltSpawnBindQuestion() = default;
  TkvaltSpawnBindQuestion(std::vector<int32_t> leftPlacement, std::vector<int32_t> rightPlacement)
      : left_placement_(std::move(leftPlacement)), right_placement_(std::move(rightPlacement)) {}

  const std::vector<int32_t>& LeftPlacement() const { return left_placement_; }
  void SetLeftPlacement(std::vector<int32_t> placement);  // raises Changed
  const std::vector<int32_t>& RightPlacement() const { return right_placement_; }
  void SetRightPlacement(std::vector<int32_t> placement);  // raises Changed

  // Draws the variant of `question` (L left and R right items, R >= L or it is an internal
  // error) from `randomBelow`:
  //   1. keep LeftItemsUsed left items (all when it is 0 or above L): L - keep times the left
  //      item at randomBelow(count left) of the remaining ones is dropped, and its match joins
  //      the extra right items as a possible distractor; the kept ones stay in ascending order
  //      and make LeftPlacement;
  //   2. of the possible distractors (the extra items L .. R - 1, then the matches of the
  //      dropped left items in the order they were dropped) as many are kept as the offer
  //      needs: R - keep when RightExtraItemsUsed is 0, min(R - keep, RightExtraItemsUsed) when
  //      it is above 0, none when it is -1; the others are dropped one at a time, each the one
  //      at randomBelow(count left);
  //   3. the kept distractors (as -p - 1) followed by the matches of the kept left items are
  //      shuffled (ShuffleList) and make RightPlacement.
  // Every variant of the allowed kind is equally likely when randomBelow is uniform. Costs
  // O(n log n) in the number of items. A value outside 0 .. n - 1 from the source is an internal
  // error (assertion).
  static std::unique_ptr<TkvaltSpawnBindQuestion> Draw(const TBindQuestion& question,
                                                       const TRandomBelow& randomBelow);

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // On a TBindQuestion as its test holds it: Left becomes the Left items that LeftPlacement
  // names, in that order; Right becomes the Right items that RightPlacement names, in that order
  // (the items are moved, not copied; those not named are freed); and State, for each left item
  // shown, the display index of its match. Listeners of the question hear of it once. It is an
  // internal error (assertion) and leaves the question as it was when the question is of another
  // class, or when the placements name an item the question does not have, name one item twice, or
  // offer matches of other left items than exactly those used.
  void Apply(TQuestion& question) const override;

 private:
  std::vector<int32_t> left_placement_;
  std::vector<int32_t> right_placement_;
};

}  // namespace kv
