#include "questions/MatchingClasses.h"

#include "questions/BindQuestion.h"
#include "questions/BindQuestionState.h"
#include "questions/kvaltSpawnBindQuestion.h"

namespace kv {

void RegisterMatchingClasses(TClassRegistry& registry) {
  registry.RegisterClasses({
      &ClassOf<TBindQuestion>(), &ClassOf<TBindQuestionState>(),
      &ClassOf<TkvaltSpawnBindQuestion>(),
      // TProblemPredicateVerifierForBindQuestion and TTextPredicateVerifierForBindQuestion, the
      // predicate verifiers of this question type, are registered here once they exist.
  });
}

}  // namespace kv
