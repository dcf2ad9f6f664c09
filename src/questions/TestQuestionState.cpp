#include "questions/TestQuestionState.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"

namespace kv {

int32_t TTestQuestionState::Get(int i) const {
  if (i < 0 || i >= Count())
    throw Exception(fmt::sprintf("TestQuestionState: Bad answer index %d (count=%d).", i, Count()));
  return indices_[static_cast<size_t>(i)];
}

bool TTestQuestionState::Contains(int32_t index) const {
  return std::binary_search(indices_.begin(), indices_.end(), index);
}

void TTestQuestionState::Add(int32_t index) {
  const auto at = std::lower_bound(indices_.begin(), indices_.end(), index);
  if (at != indices_.end() && *at == index) return;
  indices_.insert(at, index);
  Changed();
}

void TTestQuestionState::AddAll(std::span<const int32_t> indices) {
  for (const int32_t index : indices)
    if (std::find(indices_.begin(), indices_.end(), index) == indices_.end())
      indices_.push_back(index);
  std::sort(indices_.begin(), indices_.end());
  Changed();
}

void TTestQuestionState::Remove(int32_t index) {
  const auto at = std::lower_bound(indices_.begin(), indices_.end(), index);
  if (at == indices_.end() || *at != index) return;
  indices_.erase(at);
  Changed();
}

void TTestQuestionState::Clear() {
  indices_.clear();
  Changed();
}

void TTestQuestionState::SaveToBag(TBagWriter& writer) const {
  TQuestionState::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteInteger(Count(), "AnswerCount");
  for (size_t i = 0; i < indices_.size(); ++i)
    writer.WriteInteger(indices_[i], fmt::format("Answers[{}]", i));
}

void TTestQuestionState::LoadFromBag(TBagReader& reader) {
  TQuestionState::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  indices_.clear();
  const int32_t count = reader.ReadInteger();
  // A negative count cannot come from a writer; reading it as "nothing chosen" would turn a
  // damaged record into a question whose right answer is "no option".
  if (count < 0) throw Exception("TestQuestionState.LoadDataInternal: Invalid input.");
  // No reserve(count): the count is what the record claims, and each index read below is
  // checked against the bytes the record really has.
  for (int32_t i = 0; i < count; ++i) {
    const int32_t index = reader.ReadInteger();
    if (!indices_.empty() && index <= indices_.back())
      throw Exception("TestQuestionState.LoadDataInternal: Invalid input.");
    indices_.push_back(index);
  }
}

}  // namespace kv
