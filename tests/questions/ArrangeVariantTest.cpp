#include "questions/kvaltSpawnArrangeQuestion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ChoiceFixtures.h"
#include "DragFixtures.h"
#include "QuestionContract.h"
#include "paper/Paper.h"
#include "questions/ArrangeQuestion.h"
#include "support/ErrorCapture.h"
#include "support/RandomSources.h"
#include "support/RecordTestUtil.h"
#include "support/Statistics.h"

namespace kv {
namespace {

using choicetest::TScriptedRandom;
using contracttest::kPlacementDoesNotFit;
using dragtest::ItemTexts;
using dragtest::MakeArrangeQuestion;
using ::testing::StartsWith;
using testutil::ChiSquare;
using testutil::ErrorOf;
using testutil::RecordOf;
using testutil::TSeededRandom;

using Ints = std::vector<int32_t>;
using Placement = TArrangePlacementInfoArray;
// A placement as a sortable value.
using Pairs = std::vector<std::pair<int32_t, int32_t>>;

Pairs PairsOf(const Placement& placement) {
  Pairs pairs;
  for (const TArrangePlacementInfo& info : placement)
    pairs.emplace_back(info.CategoryIndex, info.ItemIndex);
  return pairs;
}

std::string TitleTexts(const TArrangeQuestion& question) {
  std::string texts;
  for (int c = 0; c < question.CategoryCount(); ++c)
    texts += question.Category(c).Title().Content().GetText();
  return texts;
}

TEST(ArrangeVariantTest, DrawingFollowsTheDrawsInOrder) {
  // Categories of 3, 2, 0 and 2 items; 4 items, at least 1 of each category.
  const auto question = MakeArrangeQuestion({3, 2, 0, 2}, 4, 1);
  // The minimum, from the last pool to the first: d1 (at 1 of 2), b0 (at 0 of 2), a2 (at 2 of
  // 3). Then one more: the pool at 2 of the 3 left (d), its only item d0. The permutation of the
  // four exchanges 3 with 0, keeps 2, exchanges 1 with 0.
  TScriptedRandom random({1, 0, 2, 2, 0, 0, 2, 0});
  const auto alterant = TkvaltSpawnArrangeQuestion::Draw(*question, random.Source());
  EXPECT_EQ((Ints{2, 2, 3, 3, 1, 4, 3, 2}), random.Asked());
  EXPECT_EQ((Placement{{1, 0}, {3, 0}, {0, 2}, {3, 1}}), alterant->Placement());

  alterant->Apply(*question);
  EXPECT_EQ("b0d0a2d1", ItemTexts(question->Right()));
  EXPECT_EQ((Ints{1, 3, 0, 3}), question->State().Answer());
  // The copy keeps the titles only.
  EXPECT_EQ("K0K1K2K3", TitleTexts(*question));
  EXPECT_EQ(0, question->TotalItemCount());
}

struct TShapeCase {
  std::vector<int> counts;
  int32_t itemsUsed;
  int32_t minimum;
  int offered;
  std::vector<int> perCategory;  // empty: not fixed
};

// Whatever is drawn: the counts asked for, each item at most once, the minimum of each category,
// and a State that names the category of every offered item.
TEST(ArrangeVariantTest, VariantsHaveTheCountsAskedFor) {
  const TShapeCase cases[] = {
      {{4, 1, 0}, 0, 0, 5, {4, 1, 0}},  // everything, shuffled
      {{4, 1, 0}, 3, 1, 3, {2, 1, 0}},  // b0 always, and two of category 0
      {{3, 3}, 2, 2, 4, {2, 2}},        // the minimum wins over ItemsUsed
      {{3, 3}, 9, 0, 6, {3, 3}},        // more items asked for than there are
      {{2, 5}, 4, 3, 5, {2, 3}},        // a category with fewer items than the minimum
      {{4, 4}, 0, 3, 8, {4, 4}},        // a minimum does nothing when every item is offered
      {{0, 0}, 3, 1, 0, {0, 0}},       {{}, 0, 0, 0, {}},
      {{1, 1, 1}, 2, 0, 2, {}},        {{10, 3, 7}, 8, 2, 8, {}},
  };
  TSeededRandom random("shapes");
  for (const TShapeCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.counts) + " " + std::to_string(c.itemsUsed) + "/" +
                 std::to_string(c.minimum));
    for (int draw = 0; draw < 20; ++draw) {
      const auto question = MakeArrangeQuestion(c.counts, c.itemsUsed, c.minimum);
      const auto alterant = TkvaltSpawnArrangeQuestion::Draw(*question, random.Source());
      Pairs pairs = PairsOf(alterant->Placement());
      ASSERT_EQ(static_cast<size_t>(c.offered), pairs.size());
      std::sort(pairs.begin(), pairs.end());
      ASSERT_TRUE(std::adjacent_find(pairs.begin(), pairs.end()) == pairs.end());
      std::vector<int> perCategory(c.counts.size(), 0);
      for (const auto& [category, item] : pairs) ++perCategory[static_cast<size_t>(category)];
      if (!c.perCategory.empty()) {
        ASSERT_EQ(c.perCategory, perCategory);
      }
      for (size_t k = 0; k < c.counts.size(); ++k)
        ASSERT_GE(perCategory[k], std::min(c.minimum, c.counts[k]));

      alterant->Apply(*question);
      const Ints& answer = question->State().Answer();
      ASSERT_EQ(static_cast<size_t>(c.offered), answer.size());
      ASSERT_EQ(c.offered, question->Right().Count());
      for (int i = 0; i < c.offered; ++i)
        ASSERT_EQ('a' + answer[static_cast<size_t>(i)],
                  question->Right().Items(i).Content().GetText()[0]);
      ASSERT_EQ(0, question->TotalItemCount());
    }
  }
}

struct TDistributionCase {
  std::vector<int> counts;
  int32_t itemsUsed;
  int32_t minimum;
  // The sets of items offered with their probabilities; every order of a set is equally likely.
  std::vector<std::pair<Pairs, double>> sets;
  double quantile;  // the 0.999 quantile of chi-square with (variants - 1) degrees of freedom
};

// The drawn variants follow the distribution the drawing defines. Every order is equally likely;
// an item is drawn by first choosing a category with items left, so b0, alone in its category,
// is offered more often than each of a0 and a1. The source is the secure generator with a fixed
// seed, so the check is the same on every run.
TEST(ArrangeVariantTest, VariantsFollowTheDrawingsDistribution) {
  const TDistributionCase cases[] = {
      // All three items: 3! orders.
      {{2, 1}, 0, 0, {{{{0, 0}, {0, 1}, {1, 0}}, 1.0}}, 20.515},
      // Two items: {a0, a1} when category 0 is chosen twice (1/2 x 1/2); {a0, b0} either as a0
      // then b0 (1/4 x 1/2) or as b0 then a0 (1/2 x 1/2); the same for {a1, b0}.
      {{2, 1},
       2,
       0,
       {{{{0, 0}, {0, 1}}, 0.25}, {{{0, 0}, {1, 0}}, 0.375}, {{{0, 1}, {1, 0}}, 0.375}},
       20.515},
      // One of each category by the minimum, then one more from either: each set of three of the
      // four items with 1/4, in 3! orders.
      {{2, 2},
       3,
       1,
       {{{{0, 0}, {0, 1}, {1, 0}}, 0.25},
        {{{0, 0}, {0, 1}, {1, 1}}, 0.25},
        {{{0, 0}, {1, 0}, {1, 1}}, 0.25},
        {{{0, 1}, {1, 0}, {1, 1}}, 0.25}},
       49.728},
  };
  TSeededRandom random("uniformity");
  constexpr int kDraws = 20000;
  for (const TDistributionCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.counts) + " " + std::to_string(c.itemsUsed) + "/" +
                 std::to_string(c.minimum));
    std::map<Pairs, double> expected;
    for (const auto& [set, probability] : c.sets) {
      Pairs order = set;
      std::sort(order.begin(), order.end());
      std::vector<Pairs> orders;
      do orders.push_back(order);
      while (std::next_permutation(order.begin(), order.end()));
      for (const Pairs& variant : orders) expected[variant] = probability / orders.size();
    }
    const auto question = MakeArrangeQuestion(c.counts, c.itemsUsed, c.minimum);
    std::map<Pairs, int> seen;
    for (int i = 0; i < kDraws; ++i)
      ++seen[PairsOf(TkvaltSpawnArrangeQuestion::Draw(*question, random.Source())->Placement())];
    EXPECT_EQ(expected.size(), seen.size());
    EXPECT_LT(ChiSquare(seen, expected), c.quantile);
  }
}

TEST(ArrangeVariantTest, PlacementsThatDoNotFitAreInternalErrors) {
  // On a question of categories with 2, 0 and 1 items.
  const Placement bad[] = {
      {{0, 0}, {3, 0}},  // no category 3
      {{-1, 0}},         // no category -1
      {{0, 2}},          // no item 2 in category 0
      {{1, 0}},          // category 1 has no items
      {{2, -1}},
      {{0, 1}, {2, 0}, {0, 1}},  // one item twice
      {{INT32_MIN, INT32_MIN}},
  };
  for (const Placement& placement : bad) {
    SCOPED_TRACE(::testing::PrintToString(PairsOf(placement)));
    const auto question = MakeArrangeQuestion({2, 0, 1});
    const std::string before = RecordOf(*question);
    EXPECT_THAT(ErrorOf([&] { TkvaltSpawnArrangeQuestion(placement).Apply(*question); }),
                StartsWith(kPlacementDoesNotFit));
    EXPECT_EQ(before, RecordOf(*question));
  }
}

}  // namespace
}  // namespace kv
