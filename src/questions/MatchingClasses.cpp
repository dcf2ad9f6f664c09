/*
 * Hands the class objects of the matching question, its state, its spawn alterant and its problem
 * and text verifiers to the registry in a single list.
 */
#include "questions/MatchingClasses.h"

#include "questions/BindQuestion.h"
#include "questions/BindQuestionState.h"
#include "questions/BindQuestionVerifiers.h"
#include "questions/kvaltSpawnBindQuestion.h"

namespace kv {

void RegisterMatchingClasses(TClassRegistry& registry) {
  registry.RegisterClasses({
      &ClassOf<TBindQuestion>(),
      &ClassOf<TBindQuestionState>(),
      &ClassOf<TkvaltSpawnBindQuestion>(),
      &ClassOf<TProblemPredicateVerifierForBindQuestion>(),
      &ClassOf<TTextPredicateVerifierForBindQuestion>(),
  });
}

}  // namespace kv
