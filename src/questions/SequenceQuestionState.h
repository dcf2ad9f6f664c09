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
// Bag record "SequenceQuestionState": the index array's (TIndexArrayQuestionState).
#pragma once

#include <cstdint>

#include "questions/IndexArrayQuestionState.h"

namespace kv {

class TSequenceQuestionState : public TIndexArrayQuestionState {
  KV_CLASS(TSequenceQuestionState, TQuestionState)

 public:
  // The value of a place that holds no item.
  static constexpr int32_t kEmptyPlace = kNoIndex;
};

}  // namespace kv
