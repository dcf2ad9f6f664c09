/*
 * Enters the runtime classes of the ordering question, its answer state and its verifiers into the
 * given registry in one batch, in the order the list gives them.
 */
#include "questions/OrderingClasses.h"

#include "questions/SequenceQuestion.h"
#include "questions/SequenceQuestionState.h"
#include "questions/SequenceQuestionVerifiers.h"
#include "questions/kvaltSpawnSequenceQuestion.h"

namespace kv {

void RegisterOrderingClasses(TClassRegistry& registry) {
  registry.RegisterClasses({
      &ClassOf<TkvaltSpawnSequenceQuestion>(),
      &ClassOf<TSequenceQuestion>(),
      &ClassOf<TSequenceQuestionState>(),
      &ClassOf<TProblemPredicateVerifierForSequenceQuestion>(),
      &ClassOf<TTextPredicateVerifierForSequenceQuestion>(),
  });
}

}  // namespace kv
