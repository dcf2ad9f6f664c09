// TSequenceQuestionState: the answer of an ordering question, one integer per place (places
// numbered from 0).
//   - As the right answer of a session copy (its own State after the spawn alterant), element k
//     is the display index, in the copy's Sequence, of the item that belongs in place k; the
//     length N is the number of right items of the variant.
//   - As a student's answer, element k is the display index of the item the student put into
//     place k, or kEmptyPlace when place k is empty; the length is the same N.
// The State stored with the test's question itself means nothing: every session copy gets its
// State from the spawn alterant. A state does not know its question; whether its values fit the
// offered items is TSequenceQuestion::IsStateCompatible's check.
//
// Bag record "SequenceQuestionState", after the base state's "FMT" 1:
//   "FMT"                     1 (formats 0 and 1 are read)
//   "INT" "Length(Answer)"    N
//   N x "INT" "Answer[%d]"
// Reading fails with ReadIntegerArray's errors for a bad count and with the unknown-format error
// (resource string 65264) for a newer format.
#pragma once

#include <cstdint>
#include <vector>

#include "model/QuestionState.h"

namespace kv {

class TSequenceQuestionState : public TQuestionState {
  KV_CLASS(TSequenceQuestionState, TQuestionState)

 public:
  // The value of a place that holds no item.
  static constexpr int32_t kEmptyPlace = -1;

  // The array; valid until the next SetAnswer or read.
  const std::vector<int32_t>& Answer() const { return answer_; }
  // Stores a copy of `answer` and raises Changed.
  void SetAnswer(std::vector<int32_t> answer);

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

 private:
  std::vector<int32_t> answer_;
};

}  // namespace kv
