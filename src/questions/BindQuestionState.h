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
// Bag record "BindQuestionState": the index array's (TIndexArrayQuestionState).
#pragma once

#include <cstdint>

#include "questions/IndexArrayQuestionState.h"

namespace kv {

class TBindQuestionState : public TIndexArrayQuestionState {
  KV_CLASS(TBindQuestionState, TQuestionState)

 public:
  // The value of a left item next to which no right item lies.
  static constexpr int32_t kUnmatched = kNoIndex;
};

}  // namespace kv
