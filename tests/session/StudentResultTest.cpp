/*
 * Checks the result a student gets to see after a session: how its figures are computed and which
 * of them the policy withholds. The fixture prepares a sectioned test, a mark scale and an outcome
 * of four slots; its Build puts a policy into the profile and computes a new result from all
 * three. The tests start from the policy of AllOn, and two of them switch flags off to see what
 * disappears. The last one saves a result and loads it back.
 */
#include "session/kvStudentSessionResult.h"

#include <gtest/gtest.h>

#include "SessionFixtures.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"
#include "questions/TestQuestionState.h"
#include "session/kvSessionOutcome.h"

namespace kv {
namespace {

std::unique_ptr<TTestQuestionState> State(std::vector<int32_t> indices) {
  auto state = std::make_unique<TTestQuestionState>();
  state->AddAll(indices);
  return state;
}

std::unique_ptr<TkvSessionSlot> Slot(int32_t questionIndex, int32_t weight, float partRight,
                                     bool answered) {
  auto slot = std::make_unique<TkvSessionSlot>();
  slot->QuestionIndex = questionIndex;
  slot->Weight = weight;
  // -1 marks a slot without an answer; the partRight argument is then ignored.
  slot->PartRight = answered ? partRight : -1;
  // The answer {1} differs from the right {0} whatever partRight says. The expected figures follow
  // from PartRight and Weight alone: slot 0 counts as fully right.
  if (answered) slot->SetUserAnswer(State({1}));
  slot->SetRightAnswer(State({0}));
  slot->SetEmptyAnswer(State({}));
  return slot;
}

TkvStudentResultPolicy AllOn() {
  TkvStudentResultPolicy p;
  p.ResultsAvailable = p.TotalPartRightAvailable = p.TotalWeightRightAvailable = true;
  p.TotalMarkAvailable = p.QuestionResultsAvailable = p.QuestionPartRightAvailable = true;
  p.QuestionWeightAvailable = p.QuestionRightAnswerAvailable = p.SectionResultsAvailable = true;
  p.SectionPartRightAvailable = p.SectionWeightRightAvailable = true;
  p.SectionQuestionCountAvailable = p.SectionQuestionsAvailable = true;
  return p;
}

// A test with one question in the root, two in S0, none planned in S1 and one in S2; the outcome
// plans them in the order root, S2, S0, S0 with weights 1, 2, 3, 4.
class StudentResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test = testing::SectionedTest(1, {2, 1, 1});
    // Flat order: r0 (0), s0.0 (1), s0.1 (2), s1.0 (3), s2.0 (4).
    outcome.Add(Slot(0, 1, 1.0f, true));
    // Question 4 is s2.0, planned before the S0 questions, so plan order and test order differ and
    // a mix-up would show.
    outcome.Add(Slot(4, 2, 0.5f, true));
    outcome.Add(Slot(1, 3, 0.0f, true));
    outcome.Add(Slot(2, 4, 0, false));
    // Each item pairs a mark with the lowest share that earns it. The fixture's share of 2 / 10 =
    // 0.2 just reaches the threshold of "3".
    profile.MarkScale().SetItems({{"2", 0}, {"3", 0.2f}, {"4", 0.5f}});
  }

  std::unique_ptr<TkvStudentSessionResult> Build(const TkvStudentResultPolicy& policy) {
    // The result takes its policy from the profile, so the policy has to be in place before the
    // result is built.
    profile.ResultPolicy().Assign(policy);
    return TkvStudentSessionResult::Build(*test, profile, outcome);
  }

  std::unique_ptr<TkvTest> test;
  TkvTestProfile profile;
  TkvSessionOutcome outcome;
};

TEST_F(StudentResultTest, EverythingShownWhenThePolicyAllowsEverything) {
  const auto result = Build(AllOn());
  // Weight right: 1 x 1 + 2 x 0.5 + 3 x 0 = 2 of 10.
  EXPECT_EQ(4, result->QuestionCount);
  EXPECT_DOUBLE_EQ(2.0, result->WeightRight);
  EXPECT_EQ(10, result->WeightTotal);
  EXPECT_FLOAT_EQ(0.2f, result->PartRight);
  EXPECT_EQ("3", result->Mark);

  // Sections in test order, only those with planned questions: root, S0, S2.
  ASSERT_EQ(3, result->SectionResultCount());
  EXPECT_EQ("\xD2\xE5\xF1\xF2", result->SectionResults(0).Name) << "the root is named Тест";
  EXPECT_EQ("S0", result->SectionResults(1).Name);
  EXPECT_EQ("S2", result->SectionResults(2).Name);
  EXPECT_EQ(2, result->SectionResults(1).QuestionCount);
  EXPECT_EQ(7, result->SectionResults(1).WeightTotal) << "the unanswered question counts";
  // S0 earns 3 x 0 for its answered question and nothing for the other; taking the -1 as a share
  // would give -4.
  EXPECT_DOUBLE_EQ(0.0, result->SectionResults(1).WeightRight);
  EXPECT_FLOAT_EQ(0.5f, result->SectionResults(2).PartRight);

  ASSERT_EQ(4, result->QuestionResultCount());
  // Question results keep plan order, while SectionIndex points into the section results. S2 has
  // index 2, not 3, because S1 has no entry there.
  const int expectedSections[] = {0, 2, 1, 1};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(expectedSections[i], result->QuestionResults(i).SectionIndex);
  EXPECT_EQ(-1, result->QuestionResults(3).PartRight);
  EXPECT_EQ(nullptr, result->QuestionResults(3).UserAnswer());
  EXPECT_NE(nullptr, result->QuestionResults(3).RightAnswer());
}

// Each flag withholds exactly its figures.
TEST_F(StudentResultTest, EveryFlagGatesItsFigures) {
  using Flag = bool TkvStudentResultPolicy::*;
  struct Case {
    Flag flag;
    std::function<void(const TkvStudentSessionResult&)> check;
  };
  const Case cases[] = {
      {&TkvStudentResultPolicy::TotalPartRightAvailable,
       [](const auto& r) { EXPECT_EQ(0, r.PartRight); }},
      {&TkvStudentResultPolicy::TotalWeightRightAvailable,
       [](const auto& r) {
         EXPECT_EQ(0, r.WeightRight);
         EXPECT_EQ(0, r.WeightTotal);
       }},
      {&TkvStudentResultPolicy::TotalMarkAvailable, [](const auto& r) { EXPECT_EQ("", r.Mark); }},
      {&TkvStudentResultPolicy::QuestionResultsAvailable,
       [](const auto& r) {
         EXPECT_EQ(0, r.QuestionResultCount());
         EXPECT_EQ(3, r.SectionResultCount());
       }},
      {&TkvStudentResultPolicy::QuestionPartRightAvailable,
       [](const auto& r) {
         // Withheld shares read 0 even for the unanswered question 3, so its -1 does not show
         // through.
         EXPECT_EQ(0, r.QuestionResults(0).PartRight);
         EXPECT_EQ(0, r.QuestionResults(3).PartRight);
       }},
      {&TkvStudentResultPolicy::QuestionWeightAvailable,
       [](const auto& r) { EXPECT_EQ(1, r.QuestionResults(3).Weight); }},
      {&TkvStudentResultPolicy::QuestionRightAnswerAvailable,
       [](const auto& r) { EXPECT_EQ(nullptr, r.QuestionResults(0).RightAnswer()); }},
      {&TkvStudentResultPolicy::SectionResultsAvailable,
       [](const auto& r) {
         EXPECT_EQ(0, r.SectionResultCount());
         EXPECT_EQ(-1, r.QuestionResults(0).SectionIndex);
       }},
      {&TkvStudentResultPolicy::SectionPartRightAvailable,
       [](const auto& r) { EXPECT_EQ(0, r.SectionResults(2).PartRight); }},
      {&TkvStudentResultPolicy::SectionWeightRightAvailable,
       [](const auto& r) {
         // With the flag on, these two would be 7 for S0 and 1 for S2.
         EXPECT_EQ(0, r.SectionResults(1).WeightTotal);
         EXPECT_EQ(0, r.SectionResults(2).WeightRight);
       }},
      {&TkvStudentResultPolicy::SectionQuestionCountAvailable,
       [](const auto& r) { EXPECT_EQ(0, r.SectionResults(1).QuestionCount); }},
      {&TkvStudentResultPolicy::SectionQuestionsAvailable,
       [](const auto& r) {
         // The link from question to section is cut, but the sections themselves stay.
         EXPECT_EQ(-1, r.QuestionResults(1).SectionIndex);
         EXPECT_EQ(3, r.SectionResultCount());
       }},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // A fresh policy for each case keeps the flags switched off earlier from adding up.
    TkvStudentResultPolicy policy = AllOn();
    policy.*cases[i].flag = false;
    cases[i].check(*Build(policy));
  }
  // With the profile showing weights, the question weight stays even without its own flag.
  profile.Configuration().WeightsAvailable = true;
  // The same flag gave weight 1 in the table above; now the slot's own weight of 4 is expected.
  TkvStudentResultPolicy policy = AllOn();
  policy.QuestionWeightAvailable = false;
  EXPECT_EQ(4, Build(policy)->QuestionResults(3).Weight);
}

TEST_F(StudentResultTest, WithoutResultsOnlyThePolicyIsKept) {
  TkvStudentResultPolicy policy = AllOn();
  // This one flag overrides the others, which are all left on here.
  policy.ResultsAvailable = false;
  const auto result = Build(policy);
  EXPECT_EQ(0, result->QuestionCount);
  EXPECT_EQ(0, result->QuestionResultCount());
  EXPECT_EQ(0, result->SectionResultCount());
  EXPECT_EQ("", result->Mark);
  EXPECT_TRUE(result->Policy().TotalMarkAvailable);
}

TEST_F(StudentResultTest, RecordRoundTrip) {
  auto result = Build(AllOn());
  result->LastName = "\xC8\xE2\xE0\xED\xEE\xE2";
  result->RegDate = 46000.5;
  TFastMemoryStream stream;
  SaveObject(*result, stream, false);
  // Loading has to start at the record's first byte, not where writing stopped.
  stream.SetPosition(0);
  TkvStudentSessionResult copy;
  LoadObject(stream, stream.Size(), copy);
  EXPECT_TRUE(ObjectsEqual(*result, copy));
  EXPECT_EQ(result->LastName, copy.LastName);
  ASSERT_EQ(4, copy.QuestionResultCount());
  // Question 0 was answered, so both pointers can be dereferenced; question 3 has a null user
  // answer.
  EXPECT_TRUE(ObjectsEqual(*result->QuestionResults(0).UserAnswer(),
                           *copy.QuestionResults(0).UserAnswer()));
}

}  // namespace
}  // namespace kv
