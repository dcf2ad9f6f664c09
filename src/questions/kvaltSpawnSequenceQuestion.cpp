#include "questions/kvaltSpawnSequenceQuestion.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <fmt/format.h>

#include "model/ContentPackage.h"
#include "persist/Assert.h"
#include "persist/BagArrays.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "questions/RemainingIndices.h"
#include "questions/SequenceQuestion.h"
#include "questions/VariantRandomSource.h"

namespace kv {

namespace {

constexpr const char* kPlacementDoesNotFit =
    "Assertion failure: the placement does not fit the question";

// How many of `count` items a session uses: `used` when it is not 0, but at most `count`.
int32_t ItemsKept(int32_t used, int32_t count) { return used == 0 ? count : std::min(used, count); }

// Drops `count - keep` slots, each drawn among the ones left.
void DropRandomly(TRemainingIndices& slots, int32_t keep, const TRandomBelow& randomBelow) {
  while (slots.Count() > keep) slots.DropKth(DrawBelow(randomBelow, slots.Count()));
}

}  // namespace

void TkvaltSpawnSequenceQuestion::SetPlacement(std::vector<int32_t> placement) {
  placement_ = std::move(placement);
  Changed();
}

std::vector<int32_t> TkvaltSpawnSequenceQuestion::DrawPlacement(const TSequenceQuestion& question,
                                                                const TRandomBelow& randomBelow) {
  const int32_t s = question.Sequence().Count();
  const int32_t t = question.Trash().Count();

  TRemainingIndices right(s);
  DropRandomly(right, ItemsKept(question.SequenceItemsUsed(), s), randomBelow);
  TRemainingIndices trash(t);
  DropRandomly(trash, ItemsKept(question.TrashItemsUsed(), t), randomBelow);

  std::vector<int32_t> ids;
  ids.reserve(static_cast<size_t>(right.Count() + trash.Count()));
  for (const int32_t i : right.Remaining()) ids.push_back(i);
  for (const int32_t i : trash.Remaining()) ids.push_back(-i - 1);
  ShuffleList(ids, randomBelow);
  return ids;
}

std::unique_ptr<TkvaltSpawnSequenceQuestion> TkvaltSpawnSequenceQuestion::Draw(
    const TSequenceQuestion& question, const TRandomBelow& randomBelow) {
  return std::make_unique<TkvaltSpawnSequenceQuestion>(DrawPlacement(question, randomBelow));
}

void TkvaltSpawnSequenceQuestion::SaveToBag(TBagWriter& writer) const {
  TkvAlterant::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteInteger(static_cast<int32_t>(placement_.size()), "Length(Placement)");
  for (size_t i = 0; i < placement_.size(); ++i)
    writer.WriteInteger(placement_[i], fmt::format("Placement[{}]", i));
}

void TkvaltSpawnSequenceQuestion::LoadFromBag(TBagReader& reader) {
  TkvAlterant::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  ReadIntegerArray(reader, placement_);
}

void TkvaltSpawnSequenceQuestion::Apply(TQuestion& question) const {
  auto& target = AsQuestion<TSequenceQuestion>(question);
  TContentPackage& sequence = target.Sequence();
  TContentPackage& trash = target.Trash();

  // A placement may come from a record: every value must name an item of the question, and
  // none twice, before anything is moved.
  std::vector<bool> usedRight(static_cast<size_t>(sequence.Count()), false);
  std::vector<bool> usedTrash(static_cast<size_t>(trash.Count()), false);
  for (const int32_t v : placement_) {
    // -(v + 1) rather than -v - 1: the lowest integer has no negation.
    std::vector<bool>& used = v >= 0 ? usedRight : usedTrash;
    const int32_t item = v >= 0 ? v : -(v + 1);
    KV_ASSERT_MSG(static_cast<size_t>(item) < used.size() && !used[static_cast<size_t>(item)],
                  kPlacementDoesNotFit);
    used[static_cast<size_t>(item)] = true;
  }

  // Right items by their right position; the display indices in that order are the answer.
  // The values are distinct, so any sort gives the same order.
  std::vector<TIntegerPair> pairs;
  pairs.reserve(placement_.size());
  for (size_t i = 0; i < placement_.size(); ++i)
    if (placement_[i] >= 0) pairs.push_back({static_cast<int32_t>(i), placement_[i]});
  std::sort(pairs.begin(), pairs.end(),
            [](const TIntegerPair& a, const TIntegerPair& b) { return a.second < b.second; });
  std::vector<int32_t> answer;
  answer.reserve(pairs.size());
  for (const TIntegerPair& pair : pairs) answer.push_back(pair.first);

  // The question is the session's own copy: its items are moved into their places, not copied;
  // the trash items not offered are freed.
  TModifyBracket bracket(target);
  std::vector<std::unique_ptr<TContentItem>> rightItems = sequence.TakeItems();
  std::vector<std::unique_ptr<TContentItem>> trashItems = trash.TakeItems();
  for (const int32_t v : placement_)
    sequence.Add(std::move(v >= 0 ? rightItems[static_cast<size_t>(v)]
                                  : trashItems[static_cast<size_t>(-(v + 1))]));
  target.State().SetAnswer(std::move(answer));
}

}  // namespace kv
