/*
 * Holds an array of indices in which -1 marks an empty position, and can tell whether the array
 * names each offered item at most once. Replacing and clearing both end in SetAnswer, which raises
 * Changed.
 */
#include "questions/IndexArrayQuestionState.h"

#include <utility>

#include <fmt/format.h>

#include "persist/BagArrays.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

void TIndexArrayQuestionState::SetAnswer(std::vector<int32_t> answer) {
  answer_ = std::move(answer);
  Changed();
}

void TIndexArrayQuestionState::ClearPositions() {
  SetAnswer(std::vector<int32_t>(answer_.size(), kNoIndex));
}

bool TIndexArrayQuestionState::IsPartialInjection(int32_t count) const {
  // The count becomes a vector size here, so it must not be negative.
  std::vector<bool> seen(static_cast<size_t>(count), false);
  for (const int32_t item : answer_) {
    if (item == kNoIndex) continue;
    // The range tests must precede the lookup in seen. For a count of 3, {2, -1, 0} passes, {2,
    // -1, 2} fails on the repeated 2 and {3} fails on range.
    if (item < 0 || item >= count || seen[static_cast<size_t>(item)]) return false;
    seen[static_cast<size_t>(item)] = true;
  }
  return true;
}

void TIndexArrayQuestionState::SaveToBag(TBagWriter& writer) const {
  TQuestionState::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteInteger(static_cast<int32_t>(answer_.size()), "Length(Answer)");
  for (size_t i = 0; i < answer_.size(); ++i)
    writer.WriteInteger(answer_[i], fmt::format("Answer[{}]", i));
}

void TIndexArrayQuestionState::LoadFromBag(TBagReader& reader) {
  TQuestionState::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  ReadIntegerArray(reader, answer_);
}

}  // namespace kv
