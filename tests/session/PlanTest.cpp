/*
 * Checks how a plan is built from a test and a profile: which questions are available, how many
 * are drawn per section, in what order they stand, and which weight they have once the modifiers
 * have run. The tests build a small section tree, set up the profile, call TkvPlan::Build() and
 * read the items back. An item refers to its question by flat index, so a plan is read together
 * with the test it came from. The last test passes in a seeded random source to measure how even
 * the draws and the shuffle are.
 */
#include "session/kvPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "SessionFixtures.h"
#include "model/ModifierList.h"
#include "model/kvmodSetWeight.h"
#include "persist/SecureRandom.h"
#include "session/kvRuntimeSupport.h"
#include "support/ErrorCapture.h"
#include "support/Statistics.h"

namespace kv {
namespace {

using testing::SectionedTest;
using testutil::ErrorOf;
using testutil::UniformChiSquare;

// The names of the planned questions, in plan order.
std::vector<std::string> Names(TkvTest& test, const TkvPlan& plan) {
  std::vector<std::string> names;
  // QuestionIndex counts through the whole section tree, so the test passed in must be the one the
  // plan was built from.
  for (int i = 0; i < plan.Count(); ++i)
    names.push_back(test.Section().FlatQuestions(plan.Item(i).QuestionIndex).GetText());
  return names;
}

std::unique_ptr<TkvmodSetWeight> Weight(int32_t weight) {
  auto modifier = std::make_unique<TkvmodSetWeight>();
  modifier->SetNewWeight(weight);
  return modifier;
}

TEST(RuntimeSupportTest, FormatsTestErrorsWithTheQuestionCode) {
  EXPECT_EQ(
      "Обнаружена ошибка в тесте: \"Incompatible question state.\". Код ошибочного "
      "вопроса: 42.",
      TkvRuntimeSupport::FormatTestError("Incompatible question state.", 42));
}

TEST(RuntimeSupportTest, AvailabilityFollowsTheDisabledFlagAndTheLabelFilter) {
  auto question = testing::Choice("q", 2, {0});
  question->SetLabels({"ALGEBRA", "HARD"});
  TkvTestProfile profile;
  EXPECT_TRUE(TkvRuntimeSupport::IsQuestionAvailable(*question, profile));
  // Neither label fits GEOM*, yet the question stays available until UseLabelExpression is set;
  // the text alone has no effect.
  profile.Configuration().LabelExpression().SetText("GEOM*");
  EXPECT_TRUE(TkvRuntimeSupport::IsQuestionAvailable(*question, profile)) << "filter off";
  profile.Configuration().UseLabelExpression = true;
  EXPECT_FALSE(TkvRuntimeSupport::IsQuestionAvailable(*question, profile));
  // ALG* fits ALGEBRA and HARD fits the other label. The filter now accepts the question, so the
  // refusal after SetDisabled() can come only from the flag.
  profile.Configuration().LabelExpression().SetText("ALG* HARD");
  EXPECT_TRUE(TkvRuntimeSupport::IsQuestionAvailable(*question, profile));
  question->SetDisabled(true);
  EXPECT_FALSE(TkvRuntimeSupport::IsQuestionAvailable(*question, profile)) << "whatever labels";
}

// Five questions less the disabled s0.1 leave four of weight 1, hence the total of 4. A section's
// own questions come before those of its subsections.
TEST(PlanTest, WithoutLimitEveryAvailableQuestionInDepthFirstOrder) {
  auto test = SectionedTest(2, {2, 1});
  test->Section().Sections(0).Questions(1).SetDisabled(true);
  TkvTestProfile profile;
  const auto plan = TkvPlan::Build(*test, profile);
  EXPECT_EQ((std::vector<std::string>{"r0", "r1", "s0.0", "s1.0"}), Names(*test, *plan));
  EXPECT_EQ(4, plan->TotalWeight());
}

TEST(PlanTest, PerSectionDrawsAreDistinctAndKeepSectionOrder) {
  auto test = SectionedTest(1, {5});
  TkvTestProfile profile;
  // The limit holds for each section by itself: the root has one question and gives it, s0 gives 2
  // of its 5, which makes 3.
  profile.Configuration().SetQuestionsPerSection(2);
  // The draws are random here, so the checks cover just what must hold for any outcome, and many
  // runs make a repeated question likely to show up.
  for (int run = 0; run < 50; ++run) {
    const auto plan = TkvPlan::Build(*test, profile);
    const auto names = Names(*test, *plan);
    ASSERT_EQ(3u, names.size());
    EXPECT_EQ("r0", names[0]);
    // rfind() with position 0 can match only at the start, so a result of 0 means the name begins
    // with "s0.".
    EXPECT_EQ(0u, names[1].rfind("s0.", 0));
    EXPECT_EQ(0u, names[2].rfind("s0.", 0));
    EXPECT_NE(names[1], names[2]);
  }
}

TEST(PlanTest, ASectionWithoutAvailableQuestionsStillHasItsSubsectionsVisited) {
  auto test = SectionedTest(0, {2});
  auto sub = std::make_unique<TkvSection>();
  sub->AddQuestion(testing::Choice("deep", 2, {1}));
  test->Section().Sections(0).AddSection(std::move(sub));
  for (int q = 0; q < 2; ++q) test->Section().Sections(0).Questions(q).SetDisabled(true);
  TkvTestProfile profile;
  // The limit is above the single available question, so the section has to give what it has
  // instead of failing.
  profile.Configuration().SetQuestionsPerSection(3);
  const auto plan = TkvPlan::Build(*test, profile);
  EXPECT_EQ((std::vector<std::string>{"deep"}), Names(*test, *plan));
}

// Varied copies are kept only when asked for, each passed once to the keeper, and handed out
// once.
TEST(PlanTest, VariedCopiesAreKeptOnlyWhenAsked) {
  auto test = SectionedTest(2, {1});
  test->Section().Questions(0).Modifiers().Add(Weight(5));
  TkvTestProfile profile;
  const auto freed = TkvPlan::Build(*test, profile);
  for (int i = 0; i < freed->Count(); ++i) EXPECT_EQ(nullptr, freed->TakeModifiedCopy(i));

  // Borrowed pointers, used to compare identity; the plan owns the copies until TakeModifiedCopy()
  // hands them over.
  std::vector<const TQuestion*> kept;
  const auto plan =
      TkvPlan::Build(*test, profile, RandomBelow, [&](TQuestion& copy) { kept.push_back(&copy); });
  ASSERT_EQ(3, plan->Count());
  ASSERT_EQ(3u, kept.size());
  for (int i = 0; i < plan->Count(); ++i) {
    const std::unique_ptr<TQuestion> copy = plan->TakeModifiedCopy(i);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(kept[static_cast<size_t>(i)], copy.get());
    // Question 0 tells the two apart: its modifier sets 5 on the copy.
    EXPECT_EQ(plan->Item(i).Weight, copy->Points()) << "the varied copy, not the test's question";
    // The first take moved the ownership out, so a second one finds nothing.
    EXPECT_EQ(nullptr, plan->TakeModifiedCopy(i));
  }
}

// Each modifier overwrites the weight, so the final value reveals which ran last: 2 from the
// question, 7 from its section, 9 from the profile. The recorded alterants show the full order.
TEST(PlanTest, ModifiersRunInnermostFirstAndTheProfileLast) {
  auto test = SectionedTest(0, {1});
  TQuestion& question = test->Section().Sections(0).Questions(0);
  question.Modifiers().Add(Weight(2));
  test->Section().Sections(0).Modifiers().Add(Weight(7));
  TkvTestProfile profile;
  profile.ModifierList().Add(Weight(9));
  const auto plan = TkvPlan::Build(*test, profile);
  ASSERT_EQ(1, plan->Count());
  EXPECT_EQ(9, plan->Item(0).Weight);
  EXPECT_EQ(9, plan->TotalWeight());
  std::vector<int32_t> weights;
  for (int i = 0; i < plan->Item(0).Alterants.Count(); ++i)
    if (auto* alterant = dynamic_cast<TkvaltSetWeight*>(&plan->Item(0).Alterants.Items(i)))
      weights.push_back(alterant->NewWeight());
  EXPECT_EQ((std::vector<int32_t>{2, 7, 9}), weights);
  EXPECT_EQ(1, question.Points()) << "the test's question is never changed";
}

TEST(PlanTest, Errors) {
  TkvTestProfile profile;
  EXPECT_EQ("Тест не содержит доступных для использования вопросов.",
            ErrorOf([&] { TkvPlan::Build(*SectionedTest(0, {}), profile); }));

  auto allDisabled = SectionedTest(2, {});
  for (int q = 0; q < 2; ++q) allDisabled->Section().Questions(q).SetDisabled(true);
  EXPECT_EQ("Тест не содержит доступных для использования вопросов.",
            ErrorOf([&] { TkvPlan::Build(*allDisabled, profile); }));

  // The profile's modifiers run as they are (a question's own are copied with it), so a failing
  // one there stands for any question that cannot be varied.
  auto broken = SectionedTest(2, {});
  // With the first question disabled, the error has to carry the tag of the second, the first one
  // that is actually varied.
  broken->Section().Questions(0).SetDisabled(true);
  TkvTestProfile failing;
  failing.ModifierList().Add(std::make_unique<testing::TFailingModifier>());
  const int64_t tag = broken->Section().Questions(1).Tag();
  // A tag of 0 could not be told from one that was never set, and the message check would prove
  // little.
  ASSERT_NE(0, tag);
  EXPECT_EQ("Обнаружена ошибка в тесте: \"the modifier broke\". Код ошибочного вопроса: " +
                std::to_string(tag) + ".",
            ErrorOf([&] { TkvPlan::Build(*broken, failing); }));

  TkvTestProfile filtered;
  filtered.Configuration().UseLabelExpression = true;
  filtered.Configuration().LabelExpression().SetText("(");
  EXPECT_EQ("Ошибочное выражение: \"(\".",
            ErrorOf([&] { TkvPlan::Build(*SectionedTest(1, {}), filtered); }))
      << "errors of the filter pass on unchanged";
}

// Every question of a 10-question section is drawn about equally often, and every order of a
// shuffled 4-question plan is about equally likely. The draws come from the secure generator with
// a fixed seed, so the test checks the plan's use of its random source and cannot fail by chance.
TEST(PlanTest, DrawsAndTheShuffleAreUniform) {
  // One generator serves both halves of the test, so changing the number of plans in the first
  // also changes the random values the shuffles get.
  TSecureRandom generator([] { return std::vector<std::string>{"plan uniformity"}; });
  const TRandomBelow randomBelow = [&](int32_t n) { return generator.RandomBelow(n); };
  auto test = SectionedTest(10, {});
  TkvTestProfile profile;
  profile.Configuration().SetQuestionsPerSection(3);
  constexpr int kPlans = 20000;
  std::map<int32_t, int> drawn;
  for (int run = 0; run < kPlans; ++run) {
    const auto plan = TkvPlan::Build(*test, profile, randomBelow);
    // Each plan adds 3 of 10 questions, so a question is expected in 0.3 of the 20000 plans, or
    // 6000; the tolerance of 0.01 allows 200 either way.
    for (int i = 0; i < plan->Count(); ++i) ++drawn[plan->Item(i).QuestionIndex];
  }
  // A question that was never drawn would have no entry and the loop below would pass over it, so
  // the number of entries is checked first.
  ASSERT_EQ(10u, drawn.size());
  for (const auto& [index, count] : drawn)
    EXPECT_NEAR(0.3, static_cast<double>(count) / kPlans, 0.01) << "question " << index;

  auto four = SectionedTest(4, {});
  TkvTestProfile shuffled;
  shuffled.Configuration().ShuffleQuestions = true;
  std::map<std::array<int32_t, 4>, int> orders;
  constexpr int kShuffles = 24000;
  for (int run = 0; run < kShuffles; ++run) {
    const auto plan = TkvPlan::Build(*four, shuffled, randomBelow);
    std::array<int32_t, 4> order{};
    for (int i = 0; i < 4; ++i) order[static_cast<size_t>(i)] = plan->Item(i).QuestionIndex;
    ++orders[order];
  }
  // Four questions have 4! = 24 orders, each expected 1000 times in 24000 runs. All must have
  // occurred before their counts are compared, as a missing order has no entry in the map.
  ASSERT_EQ(24u, orders.size());
  EXPECT_LT(UniformChiSquare(orders, 24), 49.728)
      << "chi-square, 23 degrees of freedom, 0.001 level";
}

}  // namespace
}  // namespace kv
