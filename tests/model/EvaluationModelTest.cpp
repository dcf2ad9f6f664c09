/*
 * Checks the saved form and cloning of evaluation models, the copying and resetting of question
 * states, and the registration of the test model classes. Models carry no data of their own, so
 * their tests compare records and class descriptors, while the state tests follow an answer
 * through Clone, Assign and Reset. The registration test fixes both the names and their order.
 */
#include "model/EvaluationModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "model/TestModelClasses.h"
#include "persist/BagWriter.h"
#include "persist/ClassRegistry.h"
#include "persist/ObjectStreaming.h"

namespace kv::modeltest {
namespace {

TEST(EvaluationModelTest, AModelRecordHoldsTwoFormatNumbersAndNothingElse) {
  const std::string expected = BuildRecord("evmLax", [](TBagWriter& w) {
    w.WriteFormat(1);
    w.WriteFormat(1);
  });
  EXPECT_EQ(expected, RecordOf(TevmLax()));
  const std::string old = BuildRecord("evmDichotomic", [](TBagWriter& w) {
    w.WriteFormat(0);
    w.WriteFormat(0);
  });
  // There is no field to inspect after the load, so acceptance of the older format numbers is all
  // that can be checked.
  TevmDichotomic model;
  EXPECT_NO_THROW(LoadRecord(old, model));

  const std::unique_ptr<TEvaluationModel> clone = TevmDichotomic().Clone();
  // Compares the addresses of the class descriptors: the clone comes back as a base pointer, and
  // its class is the only thing that tells it from another model.
  EXPECT_EQ(&ClassOf<TevmDichotomic>(), &clone->ClassType());
  // Neither model has data, so the difference must come from the class.
  EXPECT_FALSE(ObjectsEqual(TevmDichotomic(), TevmLax()));
}

TEST(QuestionStateTest, AssignResetAndClone) {
  TSimpleQuestionState state;
  state.SetAnswer("42");
  const std::unique_ptr<TQuestionState> clone = state.Clone();
  // A cast to a reference throws if the clone lost its derived class, which fails the test instead
  // of reading a wrong object.
  EXPECT_EQ("42", dynamic_cast<TSimpleQuestionState&>(*clone).Answer());

  TSimpleQuestionState other;
  other.Assign(state);
  EXPECT_EQ("42", other.Answer());
  other.Reset();
  EXPECT_EQ("", other.Answer());
  // A plain base state has no answer to copy, so Assign refuses it. Only the start of the message
  // is matched.
  EXPECT_THAT(ErrorOf([&] { other.Assign(TQuestionState()); }),
              ::testing::StartsWith("Assertion failure"));
}

TEST(TestModelClassesTest, RegistersTheGroupInTheProgramsOrder) {
  // A local registry starts empty, so the names collected below are exactly those this one call
  // added.
  TClassRegistry registry;
  RegisterTestModelClasses(registry);
  std::vector<std::string> names;
  for (int i = 0; i < registry.Count(); ++i) names.push_back(registry.Descriptors(i).Name());
  // Vectors compare element by element, so a class added to the group must be entered here at its
  // place in the order, not just at the end.
  EXPECT_EQ((std::vector<std::string>{"evmDichotomic",
                                      "evmLax",
                                      "kvaltSetEvaluationModel",
                                      "kvaltSetWeight",
                                      "kvaltVars",
                                      "kvArcTest",
                                      "kvmodScript",
                                      "kvmodSetEvaluationModel",
                                      "kvmodSetWeight",
                                      "kvTest",
                                      "StoredQuestion",
                                      "ProblemQuestionPredicate",
                                      "ProblemPredicateVerifierForPaperQuestion",
                                      "AndOrQuestionPredicate",
                                      "AndOrPredicateVerifierForQuestion",
                                      "TrueQuestionPredicate",
                                      "TruePredicateVerifierForQuestion",
                                      "WeightQuestionPredicate",
                                      "WeightPredicateVerifierForQuestion",
                                      "TypeQuestionPredicate",
                                      "TypePredicateVerifierForQuestion",
                                      "ModifierQuestionPredicate",
                                      "ModifierPredicateVerifierForQuestion",
                                      "TagQuestionPredicate",
                                      "TagPredicateVerifierForQuestion",
                                      "TextQuestionPredicate",
                                      "TextPredicateVerifierForPaperQuestion",
                                      "EnabledQuestionPredicate",
                                      "EnabledPredicateVerifierForQuestion",
                                      "DisabledQuestionPredicate",
                                      "DisabledPredicateVerifierForQuestion",
                                      "Dir",
                                      "LabelQuestionPredicate",
                                      "LabelPredicateVerifierForQuestion"}),
            names);
  // A second call stops at the first name it tries, which is the first in the list above.
  EXPECT_EQ("Class \"evmDichotomic\" already registered.",
            ErrorOf([&] { RegisterTestModelClasses(registry); }));
}

}  // namespace
}  // namespace kv::modeltest
