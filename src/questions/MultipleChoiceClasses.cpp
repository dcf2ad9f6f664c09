#include "questions/MultipleChoiceClasses.h"

#include "questions/TestQuestion.h"
#include "questions/TestQuestionState.h"
#include "questions/kvmodNoCorrectAnswer.h"
#include "questions/kvmodNoSingleChoiceHint.h"
#include "questions/kvmodSetNoCorrectAnswerContent.h"
#include "questions/kvmodShuffle.h"

namespace kv {

void RegisterMultipleChoiceClasses(TClassRegistry& registry) {
  registry.RegisterClasses({
      &ClassOf<TkvaltNoCorrectAnswer>(),
      &ClassOf<TkvaltShuffle>(),
      &ClassOf<TkvaltSingleChoice>(),
      &ClassOf<TkvmodNoCorrectAnswer>(),
      &ClassOf<TkvmodNoSingleChoiceHint>(),
      &ClassOf<TkvmodShuffle>(),
      &ClassOf<TTestQuestion>(),
      &ClassOf<TTestQuestionState>(),
      // TProblemPredicateVerifierForTestQuestion and TTextPredicateVerifierForTestQuestion, the
      // predicate verifiers of this question type, are registered here once they exist.
      &ClassOf<TkvmodSetNoCorrectAnswerContent>(),
      &ClassOf<TkvaltSetTestAnswerContent>(),
  });
}

}  // namespace kv
