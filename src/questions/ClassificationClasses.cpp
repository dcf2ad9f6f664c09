/*
 * Hands the class objects of the arrange question, its state, its spawn alterant and its problem
 * and text verifiers to the registry in a single list; no instances are created here.
 */
#include "questions/ClassificationClasses.h"

#include "questions/ArrangeQuestion.h"
#include "questions/ArrangeQuestionState.h"
#include "questions/ArrangeQuestionVerifiers.h"
#include "questions/kvaltSpawnArrangeQuestion.h"

namespace kv {

void RegisterClassificationClasses(TClassRegistry& registry) {
  registry.RegisterClasses({
      &ClassOf<TArrangeQuestion>(),
      &ClassOf<TArrangeQuestionState>(),
      &ClassOf<TkvaltSpawnArrangeQuestion>(),
      &ClassOf<TProblemPredicateVerifierForArrangeQuestion>(),
      &ClassOf<TTextPredicateVerifierForArrangeQuestion>(),
  });
}

}  // namespace kv
