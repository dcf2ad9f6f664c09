// TkvaltSpawnArrangeQuestion: the session variant of a classification question — which items
// are offered and in which order. Placement lists the offered items in display order, each as
// its category and its index in that category's Data. Applying it to a fresh copy of the test's
// question gives the copy exactly that offer and the right State that goes with it, so every
// later copy of a planned question shows the same items and is graded against the same answer.
//
// Bag record "kvaltSpawnArrangeQuestion", after the alterant base's "FMT" 1:
//   "FMT"                                1 (formats 0 and 1 are read; they have the same layout)
//   "INT" "Length(Placement)"            n
//   n x { "INT" "Placement[%d].CategoryIndex"; "INT" "Placement[%d].ItemIndex" }
// Reading fails with "kvaltSpawnArrangeQuestion.LoadDataInternal: Invalid item count: %d." for
// a negative n or one whose 8 bytes per pair do not fit in 31 bits, with the reader's
// "Insufficient data when reading ..." when the record cannot hold n pairs (checked before
// anything is allocated), and with the unknown-format error (resource string 65264) for a newer
// format.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/Alterant.h"
#include "persist/ListUtils.h"

namespace kv {

class TArrangeQuestion;

// One offered item: item ItemIndex of the Data of category CategoryIndex.
struct TArrangePlacementInfo {
  int32_t CategoryIndex = 0;
  int32_t ItemIndex = 0;
  bool operator==(const TArrangePlacementInfo&) const = default;
};

using TArrangePlacementInfoArray = std::vector<TArrangePlacementInfo>;

class TkvaltSpawnArrangeQuestion : public TkvAlterant {
  KV_CLASS(TkvaltSpawnArrangeQuestion, TkvAlterant)

 public:
  TkvaltSpawnArrangeQuestion() = default;
  explicit TkvaltSpawnArrangeQuestion(TArrangePlacementInfoArray placement)
      : placement_(std::move(placement)) {}

  const TArrangePlacementInfoArray& Placement() const { return placement_; }
  void SetPlacement(TArrangePlacementInfoArray placement);  // raises Changed

  // Draws the variant of `question` from `randomBelow`:
  //   - ItemsUsed 0: every item of every category, category by category in order;
  //   - otherwise each category with items is a pool of its items. A draw from a pool of m items
  //     left takes the one at randomBelow(m) and removes it; a pool left empty is removed.
  //     First, from the last pool to the first, up to MinItemsPerCategoryUsed draws from each
  //     (fewer when the pool runs empty); then, while fewer than ItemsUsed items are drawn and
  //     pools remain, a draw from the pool at randomBelow(count of pools left). The minimum
  //     wins over ItemsUsed: it may draw more items than ItemsUsed.
  // The items so drawn are then put in the order of RandomPermutation. With a uniform
  // randomBelow every order is equally likely, and so is every item within its pool; but the
  // pools are chosen with equal chances whatever their sizes, so that every category gets its
  // share of the offer and an item of a small category is offered more often than one of a
  // large category. Costs O(n log n) in the number of items. A value outside 0 .. n - 1 from the
  // source is an internal error (assertion).
  static std::unique_ptr<TkvaltSpawnArrangeQuestion> Draw(const TArrangeQuestion& question,
                                                          const TRandomBelow& randomBelow);

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // On a TArrangeQuestion as its test holds it: Right becomes the items that Placement
  // names (moved there, not copied), in that order; State, for each of them, the index of its
  // category; and every category's Data is emptied, so that the copy keeps the titles only.
  // Listeners of the question hear of it once. A question of another class, or a Placement that
  // names an item the question does not have or one item twice, is an internal error (assertion)
  // and leaves the question as it was.
  void Apply(TQuestion& question) const override;

 private:
  TArrangePlacementInfoArray placement_;
};

}  // namespace kv
