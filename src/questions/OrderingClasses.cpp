#include "questions/OrderingClasses.h"

#include "questions/SequenceQuestion.h"
#include "questions/SequenceQuestionState.h"
#include "questions/kvaltSpawnSequenceQuestion.h"

namespace kv {

void RegisterOrderingClasses(TClassRegistry& registry) {
  registry.RegisterClasses({
      &ClassOf<TkvaltSpawnSequenceQuestion>(), &ClassOf<TSequenceQuestion>(),
      &ClassOf<TSequenceQuestionState>(),
      // TProblemPredicateVerifierForSequenceQuestion and TTextPredicateVerifierForSequenceQuestion,
      // the predicate verifiers of this question type, are registered here once they exist.
  });
}

}  // namespace kv
