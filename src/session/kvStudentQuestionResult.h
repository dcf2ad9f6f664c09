// TkvStudentQuestionResult: one planned question as the student may see it in the results, in
// plan order.
//
// Bag record "kvStudentQuestionResult": "FMT" 1; "INT" "Weight"; "SGL" "PartRight";
// "INT" "SectionIndex"; "OBJ" "EmptyAnswer"; "BLN" "UserAnswerPresent"; "OBJ" "UserAnswer" (only
// when present); "BLN" "RightAnswerPresent"; "OBJ" "RightAnswer" (only when present). The states
// are read as the classes their records name (class registry, base TQuestionState).
#pragma once

#include <cstdint>
#include <memory>

#include "model/QuestionState.h"
#include "persist/Interfaces.h"

namespace kv {

class TkvStudentQuestionResult : public TSolidInterfacedObject, public IBagStorable {
  KV_CLASS(TkvStudentQuestionResult, TSolidInterfacedObject)

 public:
  int32_t Weight = 1;         // 1 when withheld
  float PartRight = 0;        // the grade; -1 not answered; 0 when withheld
  int32_t SectionIndex = -1;  // into the result's section results; -1 not shown

  const TQuestionState* EmptyAnswer() const { return empty_answer_.get(); }
  const TQuestionState* UserAnswer() const { return user_answer_.get(); }
  const TQuestionState* RightAnswer() const { return right_answer_.get(); }
  void SetEmptyAnswer(std::unique_ptr<TQuestionState>&& state) { empty_answer_ = std::move(state); }
  void SetUserAnswer(std::unique_ptr<TQuestionState>&& state) { user_answer_ = std::move(state); }
  void SetRightAnswer(std::unique_ptr<TQuestionState>&& state) { right_answer_ = std::move(state); }

  // Every result carries its empty answer (internal check when saving).
  void Save(TBagWriter& writer) const override;
  // Reads formats 0 and 1; a state of an unknown or foreign class fails with the registry's errors.
  void Load(TBagReader& reader) override;

 private:
  std::unique_ptr<TQuestionState> empty_answer_;
  std::unique_ptr<TQuestionState> user_answer_;
  std::unique_ptr<TQuestionState> right_answer_;
};

}  // namespace kv
