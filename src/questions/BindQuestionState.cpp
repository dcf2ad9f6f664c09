/*
 * Keeps a matching answer as an array of integers and stores it in a bag as a length followed by
 * the elements. Loading reads the same sequence back, so the two methods have to change together.
 */
#include "questions/BindQuestionState.h"

#include <utility>

#include <fmt/format.h>

#include "persist/BagArrays.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

void TBindQuestionState::SetAnswer(std::vector<int32_t> answer) {
  answer_ = std::move(answer);
  Changed();
}

void TBindQuestionState::SaveToBag(TBagWriter& writer) const {
  TQuestionState::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteInteger(static_cast<int32_t>(answer_.size()), "Length(Answer)");
  for (size_t i = 0; i < answer_.size(); ++i)
    writer.WriteInteger(answer_[i], fmt::format("Answer[{}]", i));
}

void TBindQuestionState::LoadFromBag(TBagReader& reader) {
  TQuestionState::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  // Fills the array directly, not through SetAnswer, so this step makes no Changed call of its
  // own.
  ReadIntegerArray(reader, answer_);
}

}  // namespace kv
