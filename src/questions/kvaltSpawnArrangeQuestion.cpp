/*
 * Draws the random offer of a classification question, stores it as a list of category and item
 * pairs, and carries it out on a session copy. Draw only reads the question; Apply changes it, and
 * SaveToBag and LoadFromBag carry the list in between, so a saved variant is never drawn again.
 * The indices count positions in the categories' Data before any item is taken out. Apply
 * therefore needs a question whose Data is still filled, and applying a placement that is not
 * empty a second time to the same copy fails its checks.
 */
#include "questions/kvaltSpawnArrangeQuestion.h"

#include <cstdint>
#include <utility>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "model/ContentPackage.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "questions/ArrangeQuestion.h"
#include "questions/RemainingIndices.h"
#include "questions/VariantRandomSource.h"

namespace kv {

namespace {

constexpr const char* kPlacementDoesNotFit =
    "Assertion failure: the placement does not fit the question";

// The bytes of one stored pair: two "INT" values.
constexpr int32_t kPairSize = 8;

// The items of one category not drawn yet.
struct TPool {
  // Kept because empty categories get no pool: with 3, 0 and 2 items, pool 1 belongs to category
  // 2.
  int32_t category;
  TRemainingIndices items;
};

}  // namespace

// The pairs are not checked here, as no question is at hand; Apply does that.
void TkvaltSpawnArrangeQuestion::SetPlacement(TArrangePlacementInfoArray placement) {
  placement_ = std::move(placement);
  Changed();
}

std::unique_ptr<TkvaltSpawnArrangeQuestion> TkvaltSpawnArrangeQuestion::Draw(
    const TArrangeQuestion& question, const TRandomBelow& randomBelow) {
  TArrangePlacementInfoArray placement;
  const int32_t itemsUsed = question.ItemsUsed();
  // This branch takes nothing from randomBelow and ignores the minimum per category; only the
  // permutation below is random.
  if (itemsUsed == 0) {
    placement.reserve(static_cast<size_t>(question.TotalItemCount()));
    for (int32_t c = 0; c < question.CategoryCount(); ++c)
      for (int32_t k = 0; k < question.Category(c).Data().Count(); ++k) placement.push_back({c, k});
  } else {
    std::vector<TPool> pools;
    for (int32_t c = 0; c < question.CategoryCount(); ++c) {
      const int32_t count = question.Category(c).Data().Count();
      if (count > 0) pools.push_back({c, TRemainingIndices(count)});
    }
    // Holds positions in `pools`. Exhausted pools leave this set but stay in the vector, so the
    // positions of the others do not shift.
    TRemainingIndices live(static_cast<int32_t>(pools.size()));
    const auto drawFrom = [&](int32_t p) {
      TPool& pool = pools[static_cast<size_t>(p)];
      // The draw is a rank among the items left, while the stored value is the index in Data: from
      // 3 items, draws 1 and 1 give items 1 and 2.
      placement.push_back(
          {pool.category, pool.items.DropKth(DrawBelow(randomBelow, pool.items.Count()))});
      if (pool.items.Count() == 0) live.Drop(p);
    };

    const int32_t minimum = question.MinItemsPerCategoryUsed();
    for (auto p = static_cast<int32_t>(pools.size()) - 1; p >= 0; --p) {
      // A reference, so the loop sees the count shrink as drawFrom removes items and stops at an
      // empty pool.
      const TRemainingIndices& items = pools[static_cast<size_t>(p)].items;
      for (int32_t i = 0; i < minimum && items.Count() > 0; ++i) drawFrom(p);
    }
    // Each round takes two draws, pool first, then item. With 3, 0 and 2 items, a minimum of 1 and
    // ItemsUsed 4, the loop above gives two items and this one two more.
    while (placement.size() < static_cast<size_t>(itemsUsed) && live.Count() > 0)
      drawFrom(live.Kth(DrawBelow(randomBelow, live.Count())));
  }

  TArrangePlacementInfoArray shuffled;
  if (!placement.empty()) {
    const std::vector<int32_t> p =
        RandomPermutation(static_cast<int32_t>(placement.size()), randomBelow);
    shuffled.reserve(placement.size());
    // Place j gets pair p[j]: p = 2, 0, 1 turns A, B, C into C, A, B.
    for (const int32_t k : p) shuffled.push_back(placement[static_cast<size_t>(k)]);
  }
  return std::make_unique<TkvaltSpawnArrangeQuestion>(std::move(shuffled));
}

void TkvaltSpawnArrangeQuestion::SaveToBag(TBagWriter& writer) const {
  TkvAlterant::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteInteger(static_cast<int32_t>(placement_.size()), "Length(Placement)");
  for (size_t i = 0; i < placement_.size(); ++i) {
    writer.WriteInteger(placement_[i].CategoryIndex, fmt::format("Placement[{}].CategoryIndex", i));
    writer.WriteInteger(placement_[i].ItemIndex, fmt::format("Placement[{}].ItemIndex", i));
  }
}

void TkvaltSpawnArrangeQuestion::LoadFromBag(TBagReader& reader) {
  TkvAlterant::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  const int32_t count = reader.ReadInteger();
  // The limit is 268435455 pairs, which keeps count * kPairSize below from overflowing.
  if (count < 0 || count > INT32_MAX / kPairSize)
    throw EBagError(
        fmt::sprintf("kvaltSpawnArrangeQuestion.LoadDataInternal: Invalid item count: %d.", count));
  // The record must hold every pair before the array is made as long as it claims.
  reader.Require(count * kPairSize);
  TArrangePlacementInfoArray placement(static_cast<size_t>(count));
  for (TArrangePlacementInfo& info : placement) {
    info.CategoryIndex = reader.ReadInteger();
    info.ItemIndex = reader.ReadInteger();
  }
  // Assigned only once every pair is read, so a read that throws midway leaves the old placement.
  placement_ = std::move(placement);
}

void TkvaltSpawnArrangeQuestion::Apply(TQuestion& question) const {
  auto& target = AsQuestion<TArrangeQuestion>(question);

  // A placement may come from a record: every pair must name an item of the question, and none
  // twice, before anything is moved. `first` is where each category's items begin in one flat
  // list of all items.
  std::vector<int32_t> first;
  first.reserve(static_cast<size_t>(target.CategoryCount()));
  int32_t total = 0;
  for (int32_t c = 0; c < target.CategoryCount(); ++c) {
    // Counts 3, 0 and 2 give starts 0, 3, 3 and total 5; the pair {2, 1} is then flat entry 4.
    first.push_back(total);
    total += target.Category(c).Data().Count();
  }
  std::vector<bool> offered(static_cast<size_t>(total), false);
  for (const TArrangePlacementInfo& info : placement_) {
    const int32_t c = info.CategoryIndex;
    KV_ASSERT_MSG(c >= 0 && c < target.CategoryCount(), kPlacementDoesNotFit);
    const int32_t k = info.ItemIndex;
    // Must precede the flat lookup: {0, 3} would otherwise land on entry 3, the first item of
    // category 2.
    KV_ASSERT_MSG(k >= 0 && k < target.Category(c).Data().Count(), kPlacementDoesNotFit);
    const auto flat = static_cast<size_t>(first[static_cast<size_t>(c)] + k);
    KV_ASSERT_MSG(!offered[flat], kPlacementDoesNotFit);
    offered[flat] = true;
  }

  std::vector<int32_t> answer;
  answer.reserve(placement_.size());
  for (const TArrangePlacementInfo& info : placement_) answer.push_back(info.CategoryIndex);

  // The question is the session's own copy: its items are moved from the categories into their
  // places, not copied; those not offered are freed.
  TModifyBracket bracket(target);
  // Has an entry for empty categories too, so CategoryIndex selects directly, unlike in the pools
  // of Draw.
  std::vector<std::vector<std::unique_ptr<TContentItem>>> categoryItems;
  categoryItems.reserve(static_cast<size_t>(target.CategoryCount()));
  for (int32_t c = 0; c < target.CategoryCount(); ++c)
    categoryItems.push_back(target.Category(c).Data().TakeItems());
  TContentPackage& right = target.Right();
  right.Clear();
  for (const TArrangePlacementInfo& info : placement_)
    right.Add(std::move(categoryItems[static_cast<size_t>(info.CategoryIndex)]
                                     [static_cast<size_t>(info.ItemIndex)]));
  target.State().SetAnswer(std::move(answer));
}

}  // namespace kv
