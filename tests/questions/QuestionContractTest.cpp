// The contract every question kind keeps, checked once for all five: a new question has its
// class's defaults, newer records are refused, a copy of the right answer scores 1, grading
// needs one of the two evaluation models, a state of another kind is incompatible whatever the
// model, and the student's copy keeps nothing that reveals the answer. For the kinds whose
// session copy is drawn, the draw and its record rebuild the copy. Also the registration order
// of the kinds' class groups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuestionContract.h"
#include "model/AlterantList.h"
#include "model/EvaluationModel.h"
#include "model/ModifierList.h"
#include "model/kvSection.h"
#include "model/kvTest.h"
#include "model/kvmodSetWeight.h"
#include "paper/Paper.h"
#include "persist/BagWriter.h"
#include "persist/ClassRegistry.h"
#include "persist/RuntimeClass.h"
#include "questions/ClassificationClasses.h"
#include "questions/MatchingClasses.h"
#include "questions/MultipleChoiceClasses.h"
#include "questions/OrderingClasses.h"
#include "questions/TextInputClasses.h"
#include "support/ErrorCapture.h"
#include "support/PaperPictures.h"
#include "support/RandomSources.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using contracttest::GradesOf;
using contracttest::kNoGradingModel;
using contracttest::kOtherQuestionType;
using contracttest::kOutOfRange;
using contracttest::TKind;
using ::testing::StartsWith;
using testutil::BuildRecord;
using testutil::ErrorOf;
using testutil::kUnknownFormat;
using testutil::LoadRecord;
using testutil::RecordOf;
using testutil::TSeededRandom;

template <typename Q>
class QuestionContractTest : public ::testing::Test {};

using QuestionKinds = ::testing::Types<TTestQuestion, TSimpleQuestion, TSequenceQuestion,
                                       TBindQuestion, TArrangeQuestion>;

class TKindNames {
 public:
  template <typename Q>
  static std::string GetName(int) {
    return StoredClassName(ClassOf<Q>());
  }
};

TYPED_TEST_SUITE(QuestionContractTest, QuestionKinds, TKindNames);

// A record of `type` whose first `levels` levels are of format 1 and whose next level is of
// format 2: the newest format of every state and alterant level is 1.
std::string NewerAtLevel(const std::string& type, int levels) {
  return BuildRecord(type, [&](TBagWriter& writer) {
    for (int i = 0; i < levels; ++i) writer.WriteFormat(1);
    writer.WriteFormat(2);
  });
}

// One state of every class a question may be handed: the base and each kind's.
std::vector<std::unique_ptr<TQuestionState>> StatesOfEveryClass() {
  std::vector<std::unique_ptr<TQuestionState>> states;
  states.push_back(std::make_unique<TQuestionState>());
  states.push_back(std::make_unique<TTestQuestionState>());
  states.push_back(std::make_unique<TSimpleQuestionState>());
  states.push_back(std::make_unique<TSequenceQuestionState>());
  states.push_back(std::make_unique<TBindQuestionState>());
  states.push_back(std::make_unique<TArrangeQuestionState>());
  return states;
}

TYPED_TEST(QuestionContractTest, ANewQuestionHasItsClassDefaults) {
  const TypeParam question;
  ASSERT_NE(nullptr, question.EvaluationModel());
  EXPECT_TRUE(Is<typename TKind<TypeParam>::DefaultModel>(*question.EvaluationModel()));
  EXPECT_EQ(TKind<TypeParam>::kViewer, question.ViewerClassName());
  EXPECT_EQ(RecordOf(typename TKind<TypeParam>::State()), RecordOf(question.State()));
}

TYPED_TEST(QuestionContractTest, NewerFormatsAreRejected) {
  using Kind = TKind<TypeParam>;
  const auto source = Kind::SessionCopy();
  const std::string newerQuestion =
      BuildRecord(StoredClassName(ClassOf<TypeParam>()), [&](TBagWriter& writer) {
        source->TPaperQuestion::SaveToBag(writer);
        writer.WriteFormat(Kind::kFormat + 1);
      });
  TypeParam question;
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(newerQuestion, question); }));

  // Every level of the state and of the default variation's alterant: the base's, then the
  // kind's own.
  const std::string stateType = StoredClassName(ClassOf<typename Kind::State>());
  for (const int level : {0, 1}) {
    SCOPED_TRACE(level);
    typename Kind::State state;
    EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(NewerAtLevel(stateType, level), state); }));
  }
  const std::string alterantType = StoredClassName(ClassOf<typename Kind::Alterant>());
  for (int level = 0; level < Kind::kAlterantLevels; ++level) {
    SCOPED_TRACE(level);
    typename Kind::Alterant alterant;
    EXPECT_EQ(kUnknownFormat,
              ErrorOf([&] { LoadRecord(NewerAtLevel(alterantType, level), alterant); }));
  }
}

TYPED_TEST(QuestionContractTest, TheRightAnswerScoresOneUnderBothModels) {
  const auto question = TKind<TypeParam>::SessionCopy();
  const auto right = question->State().Clone();
  EXPECT_TRUE(question->IsStateCompatible(*right));
  EXPECT_EQ((std::vector<float>{1.0f, 1.0f}), GradesOf(*question, *right));
}

TYPED_TEST(QuestionContractTest, GradingWithoutAKnownModelIsAnInternalError) {
  const auto question = TKind<TypeParam>::SessionCopy();
  const auto right = question->State().Clone();
  question->SetEvaluationModel(nullptr);
  EXPECT_THAT(ErrorOf([&] { question->Evaluate(*right); }), StartsWith(kNoGradingModel));
  question->SetEvaluationModel(std::make_unique<TEvaluationModel>());
  EXPECT_THAT(ErrorOf([&] { question->Evaluate(*right); }), StartsWith(kNoGradingModel));
}

TYPED_TEST(QuestionContractTest, StatesOfOtherClassesAreIncompatibleWhateverTheModel) {
  const auto question = TKind<TypeParam>::SessionCopy();
  for (const auto& state : StatesOfEveryClass()) {
    if (Is<typename TKind<TypeParam>::State>(*state)) continue;
    SCOPED_TRACE(state->ClassType().name);
    EXPECT_FALSE(question->IsStateCompatible(*state));
    // The state is checked before the model is looked at.
    for (const bool withModel : {true, false}) {
      if (withModel)
        question->SetEvaluationModel(std::make_unique<TevmLax>());
      else
        question->SetEvaluationModel(nullptr);
      try {
        question->Evaluate(*state);
        ADD_FAILURE() << "graded a state of another class";
      } catch (const EIncompatibleQuestionState& e) {
        EXPECT_STREQ("Incompatible question state.", e.what());
      }
    }
  }
}

TYPED_TEST(QuestionContractTest, TheStudentCopyKeepsNothingThatRevealsTheAnswer) {
  const auto question = TKind<TypeParam>::SessionCopy();
  question->Modifiers().Add(std::make_unique<TkvmodSetWeight>());
  question->SetEvaluationModel(std::make_unique<TevmLax>());
  question->SetTag(12);
  question->SetDisabled(true);
  question->SetLabels({"secret"});
  question->Question().Add(testutil::PictureWithSource());
  const auto clone = question->Clone();
  auto& source = static_cast<TypeParam&>(*clone);

  question->PrepareForStudent();

  EXPECT_EQ(0, question->Modifiers().Count());
  EXPECT_EQ(nullptr, question->EvaluationModel());
  EXPECT_EQ(0, question->Tag());
  EXPECT_FALSE(question->Disabled());
  EXPECT_TRUE(question->Labels().empty());
  // The question text keeps its picture without the editor's source.
  source.Question().StripEditorData();
  EXPECT_EQ(RecordOf(source.Question()), RecordOf(question->Question()));
  // What the student starts from fits the question and scores nothing.
  EXPECT_TRUE(source.IsStateCompatible(question->State()));
  EXPECT_EQ((std::vector<float>{0.0f, 0.0f}), GradesOf(source, question->State()));
}

// The kinds whose session copy is drawn at random: ordering, matching, classification.
template <typename Q>
class VariantQuestionContractTest : public ::testing::Test {};

using VariantKinds = ::testing::Types<TSequenceQuestion, TBindQuestion, TArrangeQuestion>;
TYPED_TEST_SUITE(VariantQuestionContractTest, VariantKinds, TKindNames);

TYPED_TEST(VariantQuestionContractTest, TheSessionCopyIsRebuiltFromTheStoredAlterants) {
  using Kind = TKind<TypeParam>;
  TkvTest test;
  auto owned = Kind::Authored();
  TypeParam& question = *owned;
  test.Section().AddQuestion(std::move(owned));
  auto weight = std::make_unique<TkvmodSetWeight>();
  weight->SetNewWeight(3);
  question.Modifiers().Add(std::move(weight));
  const std::string authored = RecordOf(question);

  TSeededRandom random("session");
  testutil::TRandomSourceScope<TypeParam> scope(random.Source());
  TkvAlterantList alterants;
  const std::unique_ptr<TQuestion> planned = question.MakeModifiedCopy(alterants);

  // The kind's own variation comes first, before the question's modifiers.
  ASSERT_EQ(2, alterants.Count());
  ASSERT_TRUE(Is<typename Kind::Alterant>(alterants.Items(0)));
  Kind::ExpectVariant(static_cast<const TypeParam&>(*planned), alterants.Items(0));
  EXPECT_EQ(3, planned->Points());

  // The plan keeps the alterants as a record; the rebuilt copy equals the planned one.
  TkvAlterantList stored;
  LoadRecord(RecordOf(alterants), stored);
  std::unique_ptr<TQuestion> rebuilt = question.Clone();
  stored.ApplyAll(*rebuilt);
  EXPECT_EQ(RecordOf(*planned), RecordOf(*rebuilt));
  // The test's own question is untouched.
  EXPECT_EQ(authored, RecordOf(question));
}

TYPED_TEST(VariantQuestionContractTest, TheDefaultSourceIsTheSecureOne) {
  const auto copy = TKind<TypeParam>::Authored();
  TkvAlterantList alterants;
  copy->AddDefaultAlterants(*copy, alterants);
  ASSERT_EQ(1, alterants.Count());
  TKind<TypeParam>::ExpectVariant(*copy, alterants.Items(0));
}

TYPED_TEST(VariantQuestionContractTest, DrawingAndApplyingCheckWhatTheyAreGiven) {
  using Alterant = typename TKind<TypeParam>::Alterant;
  const auto question = TKind<TypeParam>::Authored();
  EXPECT_THAT(ErrorOf([&] { Alterant::Draw(*question, [](int32_t n) { return n; }); }),
              StartsWith(kOutOfRange));
  TTestQuestion other;
  EXPECT_THAT(ErrorOf([&] { Alterant().Apply(other); }), StartsWith(kOtherQuestionType));
  TkvAlterantList alterants;
  EXPECT_THAT(ErrorOf([&] { question->AddDefaultAlterants(other, alterants); }),
              StartsWith(kOtherQuestionType));
  EXPECT_EQ(0, alterants.Count());
}

// The classes of each group, in the order the program registers them; a group registers once.
TEST(QuestionClassGroupsTest, RegisterInTheProgramsOrderAndOnce) {
  const struct {
    void (*registerGroup)(TClassRegistry&);
    std::vector<std::string> names;
  } groups[] = {
      {RegisterMultipleChoiceClasses,
       {"kvaltNoCorrectAnswer", "kvaltShuffle", "kvaltSingleChoice", "kvmodNoCorrectAnswer",
        "kvmodNoSingleChoiceHint", "kvmodShuffle", "TestQuestion", "TestQuestionState",
        "ProblemPredicateVerifierForTestQuestion", "TextPredicateVerifierForTestQuestion",
        "kvmodSetNoCorrectAnswerContent", "kvaltSetTestAnswerContent"}},
      {RegisterTextInputClasses,
       {"BasicTextPattern", "CompositeTextPattern", "kvaltSpawnSimpleQuestion", "RegExpProcessor",
        "RegExpTextPattern", "SimpleQuestion", "SimpleQuestionState",
        "ProblemPredicateVerifierForSimpleQuestion", "TextPredicateVerifierForSimpleQuestion"}},
      {RegisterOrderingClasses,
       {"kvaltSpawnSequenceQuestion", "SequenceQuestion", "SequenceQuestionState",
        "ProblemPredicateVerifierForSequenceQuestion", "TextPredicateVerifierForSequenceQuestion"}},
      {RegisterMatchingClasses,
       {"BindQuestion", "BindQuestionState", "kvaltSpawnBindQuestion",
        "ProblemPredicateVerifierForBindQuestion", "TextPredicateVerifierForBindQuestion"}},
      {RegisterClassificationClasses,
       {"ArrangeQuestion", "ArrangeQuestionState", "kvaltSpawnArrangeQuestion",
        "ProblemPredicateVerifierForArrangeQuestion", "TextPredicateVerifierForArrangeQuestion"}},
  };
  for (const auto& group : groups) {
    SCOPED_TRACE(group.names.front());
    TClassRegistry registry;
    group.registerGroup(registry);
    std::vector<std::string> names;
    for (int i = 0; i < registry.Count(); ++i) names.push_back(registry.Descriptors(i).Name());
    EXPECT_EQ(group.names, names);
    EXPECT_EQ("Class \"" + group.names.front() + "\" already registered.",
              ErrorOf([&] { group.registerGroup(registry); }));
  }
}

}  // namespace
}  // namespace kv
