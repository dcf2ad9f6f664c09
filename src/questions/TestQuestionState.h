// TTestQuestionState: the answer of a multiple-choice question, the set of chosen options given by
// their indices. As the question's own State it is the set of right options (empty: no option is
// right); in a student copy it is what the student marked.
//
// The indices are kept ascending and without duplicates by every operation here, so that grading
// can compare two states with one merge walk. They are not checked against any option count:
// a state does not know its question, and TTestQuestion::IsStateCompatible does that check when
// a state is graded.
//
// Bag record "TestQuestionState", after the base state's "FMT" 1:
//   "FMT"                      1 (formats 0 and 1 are read)
//   "INT" "AnswerCount"        M
//   M x "INT" "Answers[%d]"    the indices, ascending
// Reading fails with "TestQuestionState.LoadDataInternal: Invalid input." when an index is not
// greater than the one before it or M is negative, and with the unknown-format error (resource
// string 65264) for a newer format.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/QuestionState.h"

namespace kv {

class TTestQuestionState : public TQuestionState {
  KV_CLASS(TTestQuestionState, TQuestionState)

 public:
  int Count() const { return static_cast<int>(indices_.size()); }
  // The i-th chosen index in ascending order; fails with "TestQuestionState: Bad answer index %d
  // (count=%d)." for an i outside 0 .. Count() - 1.
  int32_t Get(int i) const;
  bool Contains(int32_t index) const;
  // All indices, ascending.
  const std::vector<int32_t>& Indices() const { return indices_; }

  // Adds the index when it is absent (and raises Changed); nothing when it is present.
  void Add(int32_t index);
  // Adds every index of the list that is absent and raises Changed once, also when nothing was
  // added.
  void AddAll(std::span<const int32_t> indices);
  // Removes the index when it is present (and raises Changed).
  void Remove(int32_t index);
  // Empties the set and raises Changed.
  void Clear();

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

 private:
  std::vector<int32_t> indices_;
};

}  // namespace kv
