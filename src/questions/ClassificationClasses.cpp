#include "questions/ClassificationClasses.h"

#include "questions/ArrangeQuestion.h"
#include "questions/ArrangeQuestionState.h"
#include "questions/kvaltSpawnArrangeQuestion.h"

namespace kv {

void RegisterClassificationClasses(TClassRegistry& registry) {
  registry.RegisterClasses({
      &ClassOf<TArrangeQuestion>(), &ClassOf<TArrangeQuestionState>(),
      &ClassOf<TkvaltSpawnArrangeQuestion>(),
      // TProblemPredicateVerifierForArrangeQuestion and TTextPredicateVerifierForArrangeQuestion,
      // the predicate verifiers of this question type, are registered here once they exist.
  });
}

}  // namespace kv
