/*
 * Enters the evaluation models, modifiers, alterants, tests, stored question, directory and
 * question predicates in a class registry with a single call. Each predicate is listed directly
 * before a verifier class for it. This has to happen before records naming these classes are read
 * or predicates are evaluated, since both look classes up in the registry.
 */
#include "model/TestModelClasses.h"

#include "model/CompositeQuestionPredicate.h"
#include "model/Dir.h"
#include "model/EvaluationModel.h"
#include "model/QuestionPredicateVerifiers.h"
#include "model/QuestionPredicates.h"
#include "model/StoredQuestion.h"
#include "model/kvArcTest.h"
#include "model/kvTest.h"
#include "model/kvaltVars.h"
#include "model/kvmodScript.h"
#include "model/kvmodSetEvaluationModel.h"
#include "model/kvmodSetWeight.h"

namespace kv {

// A new predicate needs two entries here, its own class and its verifier: the first lets records
// create it, the second lets it be tested against questions. Call this once per registry, because
// registering a class a second time is an error.
void RegisterTestModelClasses(TClassRegistry& registry) {
  // The order is the program's registration order of this group.
  // clang-format off
  registry.RegisterClasses({
      &ClassOf<TevmDichotomic>(), &ClassOf<TevmLax>(), &ClassOf<TkvaltSetEvaluationModel>(),
      &ClassOf<TkvaltSetWeight>(), &ClassOf<TkvaltVars>(), &ClassOf<TkvArcTest>(),
      &ClassOf<TkvmodScript>(), &ClassOf<TkvmodSetEvaluationModel>(), &ClassOf<TkvmodSetWeight>(),
      &ClassOf<TkvTest>(), &ClassOf<TStoredQuestion>(),
      &ClassOf<TProblemQuestionPredicate>(), &ClassOf<TProblemPredicateVerifierForPaperQuestion>(),
      &ClassOf<TAndOrQuestionPredicate>(), &ClassOf<TAndOrPredicateVerifierForQuestion>(),
      &ClassOf<TTrueQuestionPredicate>(), &ClassOf<TTruePredicateVerifierForQuestion>(),
      &ClassOf<TWeightQuestionPredicate>(), &ClassOf<TWeightPredicateVerifierForQuestion>(),
      &ClassOf<TTypeQuestionPredicate>(), &ClassOf<TTypePredicateVerifierForQuestion>(),
      &ClassOf<TModifierQuestionPredicate>(), &ClassOf<TModifierPredicateVerifierForQuestion>(),
      &ClassOf<TTagQuestionPredicate>(), &ClassOf<TTagPredicateVerifierForQuestion>(),
      &ClassOf<TTextQuestionPredicate>(), &ClassOf<TTextPredicateVerifierForPaperQuestion>(),
      &ClassOf<TEnabledQuestionPredicate>(), &ClassOf<TEnabledPredicateVerifierForQuestion>(),
      &ClassOf<TDisabledQuestionPredicate>(), &ClassOf<TDisabledPredicateVerifierForQuestion>(),
      &ClassOf<TDir>(),
      &ClassOf<TLabelQuestionPredicate>(), &ClassOf<TLabelPredicateVerifierForQuestion>(),
  });
  // clang-format on
}

}  // namespace kv
