/*
 * Lists the run-time classes of the text-input question, from patterns and state to verifiers, and
 * hands them to the given registry in one call.
 */
#include "questions/TextInputClasses.h"

#include "questions/BasicTextPattern.h"
#include "questions/CompositeTextPattern.h"
#include "questions/RegExpProcessor.h"
#include "questions/RegExpTextPattern.h"
#include "questions/SimpleQuestion.h"
#include "questions/SimpleQuestionState.h"
#include "questions/SimpleQuestionVerifiers.h"
#include "questions/kvaltSpawnSimpleQuestion.h"

namespace kv {

void RegisterTextInputClasses(TClassRegistry& registry) {
  // TTextPattern is left out on purpose of this list's role: it is used only through the pattern
  // subclasses named here.
  registry.RegisterClasses({
      &ClassOf<TBasicTextPattern>(),
      &ClassOf<TCompositeTextPattern>(),
      &ClassOf<TkvaltSpawnSimpleQuestion>(),
      &ClassOf<TRegExpProcessor>(),
      &ClassOf<TRegExpTextPattern>(),
      &ClassOf<TSimpleQuestion>(),
      &ClassOf<TSimpleQuestionState>(),
      &ClassOf<TProblemPredicateVerifierForSimpleQuestion>(),
      &ClassOf<TTextPredicateVerifierForSimpleQuestion>(),
  });
}

}  // namespace kv
