/*
 * Checks how modifiers turn a source question into a varied copy and how the variation is
 * recorded. A modifier looks at the question's current value; if it differs, the modifier changes
 * the question and appends an alterant, which holds the concrete change. Applying the stored
 * alterants to a fresh clone must rebuild the same copy, so their order matters as much as their
 * values. The tests build section trees with weights at several levels, then read the order back
 * from the alterant list. Others cover the model modifier's class filter, the records of both
 * lists, and change notification.
 */
#include "model/Modifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "model/AlterantList.h"
#include "model/EvaluationModel.h"
#include "model/ModifierList.h"
#include "model/kvSection.h"
#include "model/kvmodSetEvaluationModel.h"
#include "model/kvmodSetWeight.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"

namespace kv::modeltest {
namespace {

using ::testing::StartsWith;

class ModifierTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureClassesRegistered(); }

  static std::unique_ptr<TkvmodSetWeight> Weight(int32_t weight) {
    auto modifier = std::make_unique<TkvmodSetWeight>();
    modifier->SetNewWeight(weight);
    return modifier;
  }
  // An empty class name list puts no limit on the question class.
  static std::unique_ptr<TkvmodSetEvaluationModel> ModelModifier(
      std::unique_ptr<TEvaluationModel> model, const TStrings& classNames = {}) {
    auto modifier = std::make_unique<TkvmodSetEvaluationModel>();
    modifier->SetModel(std::move(model));
    modifier->SetQuestionClassNames(classNames);
    return modifier;
  }
  // The NewWeight of every alterant, which must all be weight alterants.
  static std::vector<int32_t> Weights(const TkvAlterantList& alterants) {
    // The cast to a reference throws std::bad_cast on an alterant of another kind, so a mixed list
    // fails the test instead of being skipped over.
    std::vector<int32_t> weights;
    for (int i = 0; i < alterants.Count(); ++i)
      weights.push_back(dynamic_cast<TkvaltSetWeight&>(alterants.Items(i)).NewWeight());
    return weights;
  }
};

// The question starts at 3 points. Asking for 3 leaves the list empty, while asking for 5 adds one
// alterant and sets the points at once.
TEST_F(ModifierTest, WeightModifierAddsAnAlterantOnlyForAChange) {
  TSimpleQuestion question;
  question.SetPoints(3);
  TkvAlterantList alterants;
  Weight(3)->Apply(question, alterants);
  EXPECT_EQ(0, alterants.Count());
  Weight(5)->Apply(question, alterants);
  EXPECT_EQ((std::vector<int32_t>{5}), Weights(alterants));
  EXPECT_EQ(5, question.Points());

  const std::string message = "Вес вопроса должен быть в пределах от 1 до 1000.";
  EXPECT_EQ(message, ErrorOf([] { TkvmodSetWeight().SetNewWeight(0); }));
  EXPECT_EQ(message, ErrorOf([] { TkvaltSetWeight().SetNewWeight(1001); }));
  // The first format belongs to the base class and the second to the alterant itself. The value
  // 1001 gets the setter's message, so the range holds for loaded records too.
  const std::string stored = BuildRecord("kvaltSetWeight", [](TBagWriter& w) {
    w.WriteFormat(1);
    w.WriteFormat(1);
    w.WriteInteger(1001, "NewWeight");
  });
  TkvaltSetWeight alterant;
  EXPECT_EQ(message, ErrorOf([&] { LoadRecord(stored, alterant); }));
}

TEST_F(ModifierTest, InnerLevelsRunFirstAndTheOutermostWeightStays) {
  // Question (own modifier: 2) in a section (7) under a root, planned by a profile (9).
  TkvSection root;
  auto section = std::make_unique<TkvSection>();
  section->Modifiers().Add(Weight(7));
  auto question = std::make_unique<TSimpleQuestion>();
  question->Modifiers().Add(Weight(2));
  question->Question().SetPlainText("content");
  // Taken before the move, because the local pointer is empty afterwards. The section owns the
  // question and the root owns the section, so the reference lasts as long as root.
  TQuestion& source = *question;
  section->AddQuestion(std::move(question));
  root.AddSection(std::move(section));
  TkvModifierList profile;
  profile.Add(Weight(9));

  TkvAlterantList alterants;
  // The copy gets 2 from the question and then 7 from its section; the profile's 9 is applied
  // afterwards by a separate call. Each value differs from the one before, so all three leave an
  // alterant and the last one stays.
  std::unique_ptr<TQuestion> copy = source.MakeModifiedCopy(alterants);
  profile.ApplyAll(*copy, alterants);
  EXPECT_EQ(9, copy->Points());
  EXPECT_EQ((std::vector<int32_t>{2, 7, 9}), Weights(alterants));
  EXPECT_EQ(1, source.Points());  // the test's question is never changed
  EXPECT_EQ(nullptr, copy->OwnerSection());

  // The plan keeps the alterants as a record; rebuilding from it gives the same copy.
  TkvAlterantList stored;
  // Loading from a record rather than reusing the list shows that the stored form alone is enough
  // to rebuild the copy.
  LoadRecord(RecordOf(alterants), stored);
  std::unique_ptr<TQuestion> rebuilt = source.Clone();
  stored.ApplyAll(*rebuilt);
  EXPECT_TRUE(ObjectsEqual(*copy, *rebuilt));
}

// Three nested levels with distinct weights make the order visible: 10, then 20, then 30 from the
// root. A walk in the other direction would end at 10.
TEST_F(ModifierTest, SectionsRunFromTheInnermostUpToTheRoot) {
  TkvSection root;
  root.Modifiers().Add(Weight(30));
  auto outer = std::make_unique<TkvSection>();
  outer->Modifiers().Add(Weight(20));
  auto inner = std::make_unique<TkvSection>();
  inner->Modifiers().Add(Weight(10));
  auto question = std::make_unique<TSimpleQuestion>();
  TQuestion& source = *question;
  inner->AddQuestion(std::move(question));
  outer->AddSection(std::move(inner));
  root.AddSection(std::move(outer));

  TkvAlterantList alterants;
  // The copy is a temporary that is gone after this statement; the alterants stay in the caller's
  // list.
  EXPECT_EQ(30, source.MakeModifiedCopy(alterants)->Points());
  EXPECT_EQ((std::vector<int32_t>{10, 20, 30}), Weights(alterants));
}

// The sequence question's own variation sets the weight to 4 on the copy, and the modifiers run
// after it.
TEST_F(ModifierTest, TheTypesOwnVariationComesBeforeAnyModifier) {
  TkvSection section;
  auto question = std::make_unique<TSequenceQuestion>();
  TQuestion& source = *question;
  section.AddQuestion(std::move(question));

  // No modifiers anywhere: only the type's own alterant.
  TkvAlterantList alterants;
  EXPECT_EQ(TSequenceQuestion::kDefaultWeight, source.MakeModifiedCopy(alterants)->Points());
  EXPECT_EQ((std::vector<int32_t>{TSequenceQuestion::kDefaultWeight}), Weights(alterants));

  // A modifier asking for the weight the default variation already gave sees it and adds nothing.
  source.Modifiers().Add(Weight(TSequenceQuestion::kDefaultWeight));
  // Emptied first, so that the count of 1 below describes the second copy alone.
  alterants.Clear();
  source.MakeModifiedCopy(alterants);
  EXPECT_EQ(1, alterants.Count());
}

TEST_F(ModifierTest, EvaluationModelModifierFiltersByClassAndSkipsEqualModels) {
  TkvAlterantList alterants;
  TSimpleQuestion simple;  // starts with evmLax
  TSequenceQuestion sequence;

  // The question is a SimpleQuestion, so a list naming just SequenceQuestion leaves it alone
  // although the model differs.
  ModelModifier(std::make_unique<TevmDichotomic>(), {"SequenceQuestion"})->Apply(simple, alterants);
  EXPECT_EQ(0, alterants.Count());
  ModelModifier(std::make_unique<TevmLax>())->Apply(simple, alterants);  // already evmLax
  EXPECT_EQ(0, alterants.Count());
  // A model the question class does not accept is never installed.
  ModelModifier(std::make_unique<TEvaluationModel>())->Apply(simple, alterants);
  EXPECT_EQ(0, alterants.Count());
  EXPECT_TRUE(Is<TevmLax>(*simple.EvaluationModel()));

  // One matching name is enough, and case does not matter: "TestQuestion" does not match,
  // "simplequestion" does.
  const std::unique_ptr<TkvmodSetEvaluationModel> modifier =
      ModelModifier(std::make_unique<TevmDichotomic>(), {"TestQuestion", "simplequestion"});
  modifier->Apply(simple, alterants);
  ASSERT_EQ(1, alterants.Count());
  const auto& alterant = dynamic_cast<TkvaltSetEvaluationModel&>(alterants.Items(0));
  ASSERT_NE(nullptr, alterant.EvaluationModel());
  EXPECT_TRUE(Is<TevmDichotomic>(*simple.EvaluationModel()));
  // Each holds a model of its own.
  EXPECT_NE(&modifier->Model(), alterant.EvaluationModel());
  // With separate models, a later change to the question's model cannot alter the recorded
  // alterant.
  EXPECT_NE(alterant.EvaluationModel(), simple.EvaluationModel());

  modifier->Apply(sequence, alterants);  // not in the class list
  EXPECT_EQ(1, alterants.Count());
  // The sequence question starts with the dichotomic model, which would count as equal. Clearing
  // it makes the modifier see a difference, so the count goes from 1 to 2.
  sequence.SetEvaluationModel(nullptr);
  ModelModifier(std::make_unique<TevmDichotomic>())->Apply(sequence, alterants);
  EXPECT_EQ(2, alterants.Count());
  EXPECT_TRUE(Is<TevmDichotomic>(*sequence.EvaluationModel()));
}

// A modifier quietly skips a model the question does not accept, but an alterant stands for a
// change already decided, so a missing or unaccepted model there is an assertion failure.
TEST_F(ModifierTest, InconsistentModelAlterantsAndModifiersAreInternalErrors) {
  TSimpleQuestion question;
  TkvaltSetEvaluationModel empty;
  EXPECT_THAT(ErrorOf([&] { empty.Apply(question); }), StartsWith("Assertion failure"));
  TkvaltSetEvaluationModel foreign;
  foreign.SetEvaluationModel(std::make_unique<TEvaluationModel>());
  EXPECT_THAT(ErrorOf([&] { foreign.Apply(question); }), StartsWith("Assertion failure"));
  EXPECT_THAT(ErrorOf([] { TkvmodSetEvaluationModel().SetModel(nullptr); }),
              StartsWith("Assertion failure"));
}

TEST_F(ModifierTest, ListRecordsRoundTripByteForByte) {
  TkvModifierList modifiers;
  modifiers.Add(Weight(5));
  modifiers.Add(ModelModifier(std::make_unique<TevmDichotomic>(), {"TestQuestion"}));
  const std::string modifierRecord = RecordOf(modifiers);
  TkvModifierList loadedModifiers;
  loadedModifiers.Add(Weight(8));  // replaced by the load
  LoadRecord(modifierRecord, loadedModifiers);
  // Saving again and comparing bytes also covers values that the checks below do not read.
  EXPECT_EQ(modifierRecord, RecordOf(loadedModifiers));
  ASSERT_EQ(2, loadedModifiers.Count());
  EXPECT_EQ(5, dynamic_cast<TkvmodSetWeight&>(loadedModifiers.Items(0)).NewWeight());
  const auto& model = dynamic_cast<TkvmodSetEvaluationModel&>(loadedModifiers.Items(1));
  EXPECT_TRUE(Is<TevmDichotomic>(model.Model()));
  EXPECT_EQ(TStrings{"TestQuestion"}, model.QuestionClassNames());

  TkvAlterantList alterants;
  auto weight = std::make_unique<TkvaltSetWeight>();
  weight->SetNewWeight(8);
  alterants.Add(std::move(weight));
  auto withModel = std::make_unique<TkvaltSetEvaluationModel>();
  withModel->SetEvaluationModel(std::make_unique<TevmLax>());
  alterants.Add(std::move(withModel));
  // An alterant without a model can be stored, though applying it fails. It must come back as
  // null, not as some default model.
  alterants.Add(std::make_unique<TkvaltSetEvaluationModel>());
  const std::string alterantRecord = RecordOf(alterants);
  TkvAlterantList loadedAlterants;
  LoadRecord(alterantRecord, loadedAlterants);
  EXPECT_EQ(alterantRecord, RecordOf(loadedAlterants));
  ASSERT_EQ(3, loadedAlterants.Count());
  EXPECT_EQ(nullptr,
            dynamic_cast<TkvaltSetEvaluationModel&>(loadedAlterants.Items(2)).EvaluationModel());
}

TEST_F(ModifierTest, RecordFormatsAndNestedClassesAreChecked) {
  // Takes both formats separately, so a test can make either the base part or the own part too new
  // while the rest stays valid.
  const auto weightRecord = [](uint16_t baseFormat, uint16_t ownFormat) {
    return BuildRecord("kvmodSetWeight", [&](TBagWriter& w) {
      w.WriteFormat(baseFormat);
      w.WriteFormat(ownFormat);
      w.WriteInteger(6, "NewWeight");
    });
  };
  TkvmodSetWeight modifier;
  // Format 0 is accepted at both levels and the value is read as usual.
  LoadRecord(weightRecord(0, 0), modifier);
  EXPECT_EQ(6, modifier.NewWeight());
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(weightRecord(2, 1), modifier); }));
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(weightRecord(1, 2), modifier); }));

  const auto alterantListWith = [](std::string_view typeName) {
    return BuildRecord("kvAlterantList", [&](TBagWriter& w) {
      w.WriteFormat(1);
      w.WriteInteger(1, "AlterantCount");
      // The nested object gets no body because the errors expected below concern its class name.
      // The first name is not registered; the second is, but its class is not an alterant.
      auto item = w.BeginObject(typeName, "Alterants[0]");
      item->Commit();
    });
  };
  TkvAlterantList alterants;
  EXPECT_EQ("Can't find class \"kvaltNothing\".",
            ErrorOf([&] { LoadRecord(alterantListWith("kvaltNothing"), alterants); }));
  EXPECT_EQ("Can't convert class \"kvmodSetWeight\" to \"kvAlterant\".",
            ErrorOf([&] { LoadRecord(alterantListWith("kvmodSetWeight"), alterants); }));
  // With a count of zero there are no items to fail on, which leaves the format as the reason for
  // the error.
  const std::string newerList = BuildRecord("kvModifierList", [](TBagWriter& w) {
    w.WriteFormat(2);
    w.WriteInteger(0, "ModifierCount");
  });
  TkvModifierList modifiers;
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(newerList, modifiers); }));
}

TEST_F(ModifierTest, ListIndexesAndChangeNotification) {
  TkvModifierList modifiers;
  modifiers.Add(Weight(2));
  // The count is 1, so index 1 is the first one past the end.
  EXPECT_EQ("Bad modifier index 1 (count = 1).", ErrorOf([&] { modifiers.Items(1); }));
  TkvAlterantList alterants;
  EXPECT_EQ("Bad alterant index -1 (count = 0).", ErrorOf([&] { alterants.Items(-1); }));

  uint64_t version = alterants.Version();
  alterants.Clear();
  EXPECT_EQ(version, alterants.Version());  // nothing to clear: no change
  version = modifiers.Version();
  // The change is made in the item, yet the list's version must grow as well: items pass their
  // changes on to the list that holds them.
  dynamic_cast<TkvmodSetWeight&>(modifiers.Items(0)).SetNewWeight(3);
  EXPECT_GT(modifiers.Version(), version);
  version = modifiers.Version();
  modifiers.Clear();
  EXPECT_GT(modifiers.Version(), version);

  TkvmodSetEvaluationModel modelModifier;
  version = modelModifier.Version();
  modelModifier.AddQuestionClassName("TestQuestion");
  EXPECT_GT(modelModifier.Version(), version);
  version = modelModifier.Version();
  // The same holds for a nested model: a change reported by it counts as a change of the modifier
  // that owns it.
  modelModifier.Model().Changed();
  EXPECT_GT(modelModifier.Version(), version);
}

}  // namespace
}  // namespace kv::modeltest
