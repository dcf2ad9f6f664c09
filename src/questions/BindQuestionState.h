// TBindQuestionState: the answer of a matching question, one integer per left item as the
// session copy shows them (display positions from 0).
//   - As the right answer of a session copy (its own State after the spawn alterant), element i
//     is the display index, in the copy's Right, of the item that matches left item i.
//   - As a student's answer, element i is the display index of the right item the student put
//     next to left item i, or kUnmatched when there is none.
// The State stored with the test's question itself means nothing: every session copy gets its
// State from the spawn alterant. A state does not know its question; whether its values fit the
// offered items is TBindQuestion::IsStateCompatible's check.
//
// Bag record "BindQuestionState", after the base state's "FMT" 1:
//   "FMT"                     1 (formats 0 and 1 are read; they have the same layout)
//   "INT" "Length(Answer)"    N
//   N x "INT" "Answer[%d]"
// Reading fails with ReadIntegerArray's errors for a bad count and with the unknown-format error
// (resource string 65264) for a newer format.
#pragma once

#include <cstdint>
#include <vector>

#include "model/QuestionState.h"

namespace kv {

class TBindQuestionState : public TQuestionState {
  KV_CLASS(TBindQuestionState, TQuestionState)

 public:
  // The value of a left item next to which no right item lies.
  static constexpr int32_t kUnmatched = -1;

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
