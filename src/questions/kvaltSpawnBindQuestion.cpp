#include "questions/kvaltSpawnBindQuestion.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "model/ContentPackage.h"
#include "persist/Assert.h"
#include "persist/BagArrays.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "questions/BindQuestion.h"
#include "questions/RemainingIndices.h"
#include "questions/VariantRandomSource.h"

namespace kv {

namespace {

constexpr const char* kPlacementDoesNotFit =
    "Assertion failure: the placement does not fit the question";

void WriteArray(TBagWriter& writer, const std::vector<int32_t>& array, std::string_view name) {
  writer.WriteInteger(static_cast<int32_t>(array.size()), fmt::format("Length({})", name));
  for (size_t i = 0; i < array.size(); ++i)
    writer.WriteInteger(array[i], fmt::format("{}[{}]", name, i));
}

}  // namespace

void TkvaltSpawnBindQuestion::SetLeftPlacement(std::vector<int32_t> placement) {
  left_placement_ = std::move(placement);
  Changed();
}

void TkvaltSpawnBindQuestion::SetRightPlacement(std::vector<int32_t> placement) {
  right_placement_ = std::move(placement);
  Changed();
}

std::unique_ptr<TkvaltSpawnBindQuestion> TkvaltSpawnBindQuestion::Draw(
    const TBindQuestion& question, const TRandomBelow& randomBelow) {
  const int32_t l = question.Left().Count();
  const int32_t r = question.Right().Count();
  KV_ASSERT_MSG(r >= l, "Assertion failure: fewer right items than left items");

  // The possible distractors: the extra right items, then the matches of the dropped left items.
  std::vector<int32_t> pool;
  for (int32_t p = l; p < r; ++p) pool.push_back(p);

  const int32_t leftUsed = question.LeftItemsUsed();
  const int32_t keep = leftUsed == 0 ? l : std::min(leftUsed, l);
  TRemainingIndices used(l);
  while (used.Count() > keep) pool.push_back(used.DropKth(DrawBelow(randomBelow, used.Count())));

  // How many right items are offered; computed wide, as RightExtraItemsUsed may be near the
  // largest integer.
  const int32_t extra = question.RightExtraItemsUsed();
  int64_t target = r;
  if (extra == TBindQuestion::kNoExtraItems)
    target = keep;
  else if (extra > 0)
    target = std::min<int64_t>(r, int64_t{extra} + keep);

  TRemainingIndices distractors(static_cast<int32_t>(pool.size()));
  while (distractors.Count() + keep > target)
    distractors.DropKth(DrawBelow(randomBelow, distractors.Count()));

  std::vector<int32_t> right;
  right.reserve(static_cast<size_t>(target));
  for (const int32_t k : distractors.Remaining())
    right.push_back(-pool[static_cast<size_t>(k)] - 1);
  std::vector<int32_t> left = used.Remaining();
  right.insert(right.end(), left.begin(), left.end());
  ShuffleList(right, randomBelow);
  return std::make_unique<TkvaltSpawnBindQuestion>(std::move(left), std::move(right));
}

void TkvaltSpawnBindQuestion::SaveToBag(TBagWriter& writer) const {
  TkvAlterant::SaveToBag(writer);
  writer.WriteFormat(1);
  WriteArray(writer, left_placement_, "LeftPlacement");
  WriteArray(writer, right_placement_, "RightPlacement");
}

void TkvaltSpawnBindQuestion::LoadFromBag(TBagReader& reader) {
  TkvAlterant::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  ReadIntegerArray(reader, left_placement_);
  ReadIntegerArray(reader, right_placement_);
}

void TkvaltSpawnBindQuestion::Apply(TQuestion& question) const {
  auto& target = AsQuestion<TBindQuestion>(question);
  TContentPackage& leftItems = target.Left();
  TContentPackage& rightItems = target.Right();
  KV_ASSERT_MSG(right_placement_.size() >= left_placement_.size(), kPlacementDoesNotFit);

  // The placements may come from a record. Every left item shown must exist and be shown once;
  // every right item offered must exist and be offered once; and the matches offered must be
  // those of exactly the left items shown, or some left item would have no match to find.
  std::vector<bool> shown(static_cast<size_t>(leftItems.Count()), false);
  for (const int32_t v : left_placement_) {
    KV_ASSERT_MSG(v >= 0 && v < leftItems.Count() && !shown[static_cast<size_t>(v)],
                  kPlacementDoesNotFit);
    shown[static_cast<size_t>(v)] = true;
  }
  // The display index of the match of each left item shown.
  std::vector<int32_t> matchAt(static_cast<size_t>(leftItems.Count()), -1);
  std::vector<bool> offered(static_cast<size_t>(rightItems.Count()), false);
  size_t matches = 0;
  for (size_t j = 0; j < right_placement_.size(); ++j) {
    const int32_t v = right_placement_[j];
    // -(v + 1) rather than -v - 1: the lowest integer has no negation.
    const int32_t item = v >= 0 ? v : -(v + 1);
    KV_ASSERT_MSG(item < rightItems.Count() && !offered[static_cast<size_t>(item)],
                  kPlacementDoesNotFit);
    offered[static_cast<size_t>(item)] = true;
    if (v >= 0) {
      KV_ASSERT_MSG(v < leftItems.Count() && shown[static_cast<size_t>(v)], kPlacementDoesNotFit);
      matchAt[static_cast<size_t>(v)] = static_cast<int32_t>(j);
      ++matches;
    }
  }
  KV_ASSERT_MSG(matches == left_placement_.size(), kPlacementDoesNotFit);

  std::vector<int32_t> answer;
  answer.reserve(left_placement_.size());
  for (const int32_t v : left_placement_) answer.push_back(matchAt[static_cast<size_t>(v)]);

  // The question is the session's own copy: its items are moved into their places, not copied;
  // those not shown are freed.
  TModifyBracket bracket(target);
  std::vector<std::unique_ptr<TContentItem>> left = leftItems.TakeItems();
  std::vector<std::unique_ptr<TContentItem>> right = rightItems.TakeItems();
  for (const int32_t v : left_placement_) leftItems.Add(std::move(left[static_cast<size_t>(v)]));
  for (const int32_t v : right_placement_)
    rightItems.Add(std::move(right[static_cast<size_t>(v >= 0 ? v : -(v + 1))]));
  target.State().SetAnswer(std::move(answer));
}

}  // namespace kv
