// TkvSessionOutcome: the complete raw record of a finished session, one slot per planned
// question: the student's answer, the right answer, the grade and the weight. It lives only while
// the session finishes (the exit code and the student result are made from it).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/QuestionState.h"

namespace kv {

class TkvSessionSlot {
 public:
  float PartRight = -1;       // the stored grade; -1 never answered
  int32_t Weight = 0;         // the plan weight
  int32_t QuestionIndex = 0;  // position in the test's root-section flattened list

  // The student's last accepted answer, or null.
  const TQuestionState* UserAnswer() const { return user_answer_.get(); }
  // The question's state as the student first saw it.
  const TQuestionState* EmptyAnswer() const { return empty_answer_.get(); }
  // The right answer of the session's variant.
  const TQuestionState* RightAnswer() const { return right_answer_.get(); }

  void SetUserAnswer(std::unique_ptr<TQuestionState>&& state) { Replace(user_answer_, state); }
  void SetEmptyAnswer(std::unique_ptr<TQuestionState>&& state) { Replace(empty_answer_, state); }
  void SetRightAnswer(std::unique_ptr<TQuestionState>&& state) { Replace(right_answer_, state); }

 private:
  static void Replace(std::unique_ptr<TQuestionState>& slot,
                      std::unique_ptr<TQuestionState>& state) {
    if (slot != state) slot = std::move(state);
  }

  std::unique_ptr<TQuestionState> user_answer_;
  std::unique_ptr<TQuestionState> empty_answer_;
  std::unique_ptr<TQuestionState> right_answer_;
};

class TkvSessionOutcome {
 public:
  // Takes the slot over.
  void Add(std::unique_ptr<TkvSessionSlot>&& slot) { slots_.push_back(std::move(slot)); }
  int Count() const { return static_cast<int>(slots_.size()); }
  // `index` must lie in 0 .. Count() - 1 (internal check).
  const TkvSessionSlot& Slot(int index) const;

  // The sum of PartRight x Weight over the answered slots.
  double WeightRight() const;
  // The sum of every slot's Weight.
  int64_t TotalWeight() const;

 private:
  std::vector<std::unique_ptr<TkvSessionSlot>> slots_;
};

}  // namespace kv
