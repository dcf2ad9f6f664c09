/*
 * Hands the class objects of the test question, its state and verifiers, and the kvalt and kvmod
 * classes that go with it, to the registry in a single list.
 */
#include "questions/MultipleChoiceClasses.h"

#include "questions/TestQuestion.h"
#include "questions/TestQuestionState.h"
#include "questions/TestQuestionVerifiers.h"
#include "questions/kvmodNoCorrectAnswer.h"
#include "questions/kvmodNoSingleChoiceHint.h"
#include "questions/kvmodSetNoCorrectAnswerContent.h"
#include "questions/kvmodShuffle.h"

namespace kv {

void RegisterMultipleChoiceClasses(TClassRegistry& registry) {
  // A class may stand in only one such list per registry, since registering it a second time
  // fails.
  registry.RegisterClasses({
      &ClassOf<TkvaltNoCorrectAnswer>(),
      &ClassOf<TkvaltShuffle>(),
      &ClassOf<TkvaltSingleChoice>(),
      &ClassOf<TkvmodNoCorrectAnswer>(),
      &ClassOf<TkvmodNoSingleChoiceHint>(),
      &ClassOf<TkvmodShuffle>(),
      &ClassOf<TTestQuestion>(),
      &ClassOf<TTestQuestionState>(),
      &ClassOf<TProblemPredicateVerifierForTestQuestion>(),
      &ClassOf<TTextPredicateVerifierForTestQuestion>(),
      &ClassOf<TkvmodSetNoCorrectAnswerContent>(),
      &ClassOf<TkvaltSetTestAnswerContent>(),
  });
}

}  // namespace kv
