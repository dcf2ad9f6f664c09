/*
 * Reads the text from the question's RightAnswer and stores it in the State of the same question.
 */
#include "questions/kvaltSpawnSimpleQuestion.h"

#include "questions/SimpleQuestion.h"
#include "questions/TypedQuestion.h"

namespace kv {

void TkvaltSpawnSimpleQuestion::Apply(TQuestion& question) const {
  auto& simple = AsQuestion<TSimpleQuestion>(question);
  simple.State().SetAnswer(simple.RightAnswer().GetCriterionText());
}

}  // namespace kv
