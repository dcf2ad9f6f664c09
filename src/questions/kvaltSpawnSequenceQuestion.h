// TkvaltSpawnSequenceQuestion: the session variant of an ordering question — which items are
// offered and in which order. Placement lists the offered items in display order: a value v >= 0
// is Sequence item v, a negative v is Trash item -v - 1. Applying it to a fresh copy of the test's
// question gives the copy exactly that offer and the right State that goes with it, so every
// later copy of a planned question shows the same items and is graded against the same answer.
//
// Bag record "kvaltSpawnSequenceQuestion", after the alterant base's "FMT" 1:
//   "FMT"                        1 (formats 0 and 1 are read)
//   "INT" "Length(Placement)"    n
//   n x "INT" "Placement[%d]"
// Reading fails with ReadIntegerArray's errors for a bad count and with the unknown-format error
// (resource string 65264) for a newer format.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/Alterant.h"
#include "persist/ListUtils.h"

namespace kv {

class TSequenceQuestion;

class TkvaltSpawnSequenceQuestion : public TkvAlterant {
  KV_CLASS(TkvaltSpawnSequenceQuestion, TkvAlterant)

 public:
  TkvaltSpawnSequenceQuestion() = default;
  explicit TkvaltSpawnSequenceQuestion(std::vector<int32_t> placement)
      : placement_(std::move(placement)) {}

  const std::vector<int32_t>& Placement() const { return placement_; }
  void SetPlacement(std::vector<int32_t> placement);  // raises Changed

  // Draws a placement for `question` (S right items, T distractors) from `randomBelow`:
  //   1. keep SequenceItemsUsed right items (all when it is 0 or above S): S - keep times the
  //      item at randomBelow(count left) of the remaining ones is dropped; the kept ones stay in
  //      ascending order;
  //   2. the distractors -1 .. -T follow, and of them TrashItemsUsed are kept (all when 0 or above
  //      T) the same way, drawing randomBelow(distractors left);
  //   3. the whole list, right items and distractors together, is shuffled (ShuffleList).
  // Every placement of the allowed kind is equally likely when randomBelow is uniform. Costs
  // O(n log n) in the number of items. A value outside 0 .. n - 1 from the source is an internal
  // error (assertion).
  static std::vector<int32_t> DrawPlacement(const TSequenceQuestion& question,
                                            const TRandomBelow& randomBelow);
  // A new alterant holding DrawPlacement(question, randomBelow).
  static std::unique_ptr<TkvaltSpawnSequenceQuestion> Draw(const TSequenceQuestion& question,
                                                           const TRandomBelow& randomBelow);

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // On a TSequenceQuestion as its test holds it: Sequence becomes the offered items in display
  // order (the Sequence and Trash items that Placement names, moved there), Trash is emptied, and
  // State becomes, for each right item in right order, its display index. Listeners of the
  // question hear of it once. A question of another class, or a Placement that names an item
  // the question does not have or one item twice, is an internal error (assertion) and leaves
  // the question as it was.
  void Apply(TQuestion& question) const override;

 private:
  std::vector<int32_t> placement_;
};

}  // namespace kv
