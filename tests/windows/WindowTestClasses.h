// The classes the windows' tests need in the process-wide registry: the model's, the question
// types' and the question views'. Every test of this program calls the one function below, which
// registers each group only when the registry lacks it, so the test classes may run alone or
// together in any order (a second registration of a group would fail: "Class ... already
// registered.").
#pragma once

#include "model/ProfileClasses.h"
#include "model/TestModelClasses.h"
#include "persist/ClassRegistry.h"
#include "questions/ClassificationClasses.h"
#include "questions/MatchingClasses.h"
#include "questions/MultipleChoiceClasses.h"
#include "questions/OrderingClasses.h"
#include "questions/TextInputClasses.h"
#include "views/SimpleQuestionForm.h"
#include "views/TestQuestionForm.h"
#include "views/ViewClassRegistry.h"

namespace kv::test {

// Registers what is missing, in the program's order. Only the multiple-choice and text-input
// views are registered: the tests use ordering questions as questions whose view cannot be made.
inline void EnsureWindowTestClassesRegistered() {
  TClassRegistry& registry = Registry();
  const auto missing = [&](const char* name) { return registry.FindDescriptor(name) == nullptr; };
  if (missing("kvTestProfileCollection")) RegisterProfileClasses();
  if (missing("kvTest")) RegisterTestModelClasses();
  if (missing("ArrangeQuestion")) RegisterClassificationClasses();
  if (missing("BindQuestion")) RegisterMatchingClasses();
  if (missing("SequenceQuestion")) RegisterOrderingClasses();
  if (missing("SimpleQuestion")) RegisterTextInputClasses();
  if (missing("TestQuestion")) RegisterMultipleChoiceClasses();
  if (missing("SimpleQuestionForm")) RegisterViewClass<TSimpleQuestionForm>();
  if (missing("TestQuestionForm")) RegisterViewClass<TTestQuestionForm>();
}

}  // namespace kv::test
