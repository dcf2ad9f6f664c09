// TIndexArrayQuestionState: the answer of the question kinds that place items (ordering,
// matching, classification): one integer per place, item or left item, each an index into what
// the session copy offers or kNoIndex. What the positions and values mean is the kind's own
// state class's (TSequenceQuestionState, TBindQuestionState, TArrangeQuestionState); a state does
// not know its question, and whether its values fit the offer is the question's
// IsStateCompatible check.
//
// The record that follows the base state's "FMT" 1 (every kind's state class writes it under its
// own type name):
//   "FMT"                     1 (formats 0 and 1 are read; they have the same layout)
//   "INT" "Length(Answer)"    N
//   N x "INT" "Answer[%d]"
// Reading fails with ReadIntegerArray's errors for a bad count and with the unknown-format error
// (resource string 65264) for a newer format.
//
// It has no run-time class and no record level of its own: each state class declares
// KV_CLASS(TKindState, TQuestionState).
#pragma once

#include <cstdint>
#include <vector>

#include "model/QuestionState.h"

namespace kv {

class TIndexArrayQuestionState : public TQuestionState {
 public:
  // Not a run-time class: Is<TIndexArrayQuestionState> would silently test for TQuestionState.
  static const TClass& StaticClass() = delete;

  // The value of a position that holds nothing.
  static constexpr int32_t kNoIndex = -1;

  // The array; valid until the next SetAnswer or read.
  const std::vector<int32_t>& Answer() const { return answer_; }
  // Stores a copy of `answer` and raises Changed.
  void SetAnswer(std::vector<int32_t> answer);
  // Every position kNoIndex, the length kept; raises Changed.
  void ClearPositions();

  // Whether every value is kNoIndex or one of 0 .. count - 1, none of those twice: each value
  // names a different one of `count` offered items, or none.
  bool IsPartialInjection(int32_t count) const;

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

 protected:
  TIndexArrayQuestionState() = default;

 private:
  std::vector<int32_t> answer_;
};

}  // namespace kv
