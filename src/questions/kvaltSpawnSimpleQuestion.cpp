#include "questions/kvaltSpawnSimpleQuestion.h"

#include "persist/Assert.h"
#include "questions/SimpleQuestion.h"

namespace kv {

void TkvaltSpawnSimpleQuestion::Apply(TQuestion& question) const {
  KV_ASSERT(Is<TSimpleQuestion>(question));
  auto& simple = static_cast<TSimpleQuestion&>(question);
  simple.State().SetAnswer(simple.RightAnswer().GetCriterionText());
}

}  // namespace kv
