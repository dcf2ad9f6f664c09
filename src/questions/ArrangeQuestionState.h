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
// Bag record "ArrangeQuestionState": the index array's (TIndexArrayQuestionState).
#pragma once

#include <cstdint>

#include "questions/IndexArrayQuestionState.h"

namespace kv {

class TArrangeQuestionState : public TIndexArrayQuestionState {
  KV_CLASS(TArrangeQuestionState, TQuestionState)

 public:
  // The value of an item that lies in no category.
  static constexpr int32_t kUnplaced = kNoIndex;
};

}  // namespace kv
