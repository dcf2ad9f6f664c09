// TArrangeQuestionState: the answer of a classification question, one integer per offered item
// as the session copy shows them (display positions from 0).
//   - As the right answer of a session copy (its own State after the spawn alterant), element i
//     is the index of the category that item i belongs to.
//   - As a student's answer, element i is the index of the category the student put item i into,
//     or kUnplaced when the item lies in none.
// Several items may name the same category. The State stored with the test's question itself
// means nothing: every session copy gets its State from the spawn alterant. A state does not
// know its question; whether its values fit the categories is
// TArrangeQuestion::IsStateCompatible's check.
//
// Bag record "ArrangeQuestionState", after the base state's "FMT" 1:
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

class TArrangeQuestionState : public TQuestionState {
  KV_CLASS(TArrangeQuestionState, TQuestionState)

 public:
  // The value of an item that lies in no category.
  static constexpr int32_t kUnplaced = -1;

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
