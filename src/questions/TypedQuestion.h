// TTypedQuestion<TState>: the middle class of the five question kinds. It answers StateClass()
// with TState and gives State() typed as TState, and it carries the small steps every kind
// writes the same way: the checked count setter, the pick between the two evaluation models and
// the append-and-apply of a default variation's alterant.
//
// It has no run-time class and no record level of its own: a kind declares
// KV_CLASS(TKind, TPaperQuestion), so its class chain, stored class name and record are those
// of a class derived from TPaperQuestion directly.
#pragma once

#include <cstdint>
#include <memory>

#include "model/PaperQuestion.h"
#include "persist/Assert.h"

namespace kv {

class TEvaluationModel;
class TkvAlterant;
class TkvAlterantList;
class TQuestionState;

template <typename TState>
class TTypedQuestion : public TPaperQuestion {
 public:
  // Not a run-time class: Is<TTypedQuestion<...>> would silently test for TPaperQuestion.
  static const TClass& StaticClass() = delete;

  // StateClass() makes the state, and reading only ever fills the existing object, so the State
  // of the question is always a TState.
  TState& State() { return static_cast<TState&>(TQuestion::State()); }
  const TState& State() const { return static_cast<const TState&>(TQuestion::State()); }

  const TClass& StateClass() const override { return TState::StaticClass(); }

 protected:
  TTypedQuestion() = default;

  // The body of a count setter named `setter` ("BindQuestion.SetLeftItemsUsed"): a value below
  // `lowest` fails with "<setter>: Invalid argument: <value>." and changes nothing; otherwise
  // `field` takes the value, with Changed only when it differs.
  void SetCount(int32_t& field, int32_t value, int32_t lowest, const char* setter);
};

// Fails with "<setter>: Invalid argument: <value>." when `value` is below `lowest`.
void CheckCountArgument(int32_t value, int32_t lowest, const char* setter);

// Whether a question graded under `model` grades all or nothing: true for TevmDichotomic, false
// for TevmLax. Any other model, or none, is an internal error ("Assertion failure: grading needs
// a dichotomic or lax evaluation model").
bool GradesDichotomic(const TEvaluationModel* model);

// `question` as a Q, for an operation made for questions of type Q (an alterant's Apply, a
// default variation); a question of another type is an internal error ("Assertion failure: the
// question is of another type").
template <typename Q>
Q& AsQuestion(TQuestion& question) {
  KV_ASSERT_MSG(Is<Q>(question), "Assertion failure: the question is of another type");
  return static_cast<Q&>(question);
}

template <typename TState>
void TTypedQuestion<TState>::SetCount(int32_t& field, int32_t value, int32_t lowest,
                                      const char* setter) {
  CheckCountArgument(value, lowest, setter);
  if (value == field) return;
  field = value;
  Changed();
}

}  // namespace kv
