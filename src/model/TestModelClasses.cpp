#include "model/TestModelClasses.h"

#include "model/Dir.h"
#include "model/EvaluationModel.h"
#include "model/StoredQuestion.h"
#include "model/kvArcTest.h"
#include "model/kvTest.h"
#include "model/kvaltVars.h"
#include "model/kvmodScript.h"
#include "model/kvmodSetEvaluationModel.h"
#include "model/kvmodSetWeight.h"

namespace kv {

void RegisterTestModelClasses(TClassRegistry& registry) {
  // The order is the program's registration order of this group.
  registry.RegisterClasses({
      &ClassOf<TevmDichotomic>(), &ClassOf<TevmLax>(), &ClassOf<TkvaltSetEvaluationModel>(),
      &ClassOf<TkvaltSetWeight>(), &ClassOf<TkvaltVars>(), &ClassOf<TkvArcTest>(),
      &ClassOf<TkvmodScript>(), &ClassOf<TkvmodSetEvaluationModel>(), &ClassOf<TkvmodSetWeight>(),
      &ClassOf<TkvTest>(), &ClassOf<TStoredQuestion>(),
      // Then the question predicates with their verifiers (problem, and/or, true, weight, type,
      // modifier, tag, text, enabled, disabled).
      &ClassOf<TDir>(),
      // Then the label predicate with its verifier.
  });
}

}  // namespace kv
