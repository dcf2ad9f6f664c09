#include "questions/kvaltSpawnBindQuestion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ChoiceFixtures.h"
#include "DragFixtures.h"
#include "QuestionContract.h"
#include "paper/Paper.h"
#include "questions/BindQuestion.h"
#include "support/ErrorCapture.h"
#include "support/RandomSources.h"
#include "support/RecordTestUtil.h"
#include "support/Statistics.h"

namespace kv {
namespace {

using choicetest::TScriptedRandom;
using contracttest::kPlacementDoesNotFit;
using dragtest::ItemTexts;
using dragtest::MakeBindQuestion;
using ::testing::StartsWith;
using testutil::ChiSquare;
using testutil::ErrorOf;
using testutil::RecordOf;
using testutil::TSeededRandom;

using Ints = std::vector<int32_t>;

TEST(BindVariantTest, DrawingFollowsTheDrawsInOrder) {
  // Four left items, two extra right items; two left items used and one distractor offered.
  const auto question = MakeBindQuestion(4, 2, 2, 1);
  // Drop left item 1 of 0..3, then 3 (the one at 2 of 0, 2, 3): the possible distractors are then
  // 4, 5, 1, 3. Three of them go: 4 (at 0), 3 (at 2 of 5, 1, 3), 5 (at 0 of 5, 1), which leaves
  // b (1). The shuffle of -2, 0, 2 exchanges 2 with 0 and keeps 1.
  TScriptedRandom random({1, 2, 0, 2, 0, 0, 1});
  const auto alterant = TkvaltSpawnBindQuestion::Draw(*question, random.Source());
  EXPECT_EQ((Ints{4, 3, 4, 3, 2, 3, 2}), random.Asked());
  EXPECT_EQ((Ints{0, 2}), alterant->LeftPlacement());
  EXPECT_EQ((Ints{2, 0, -2}), alterant->RightPlacement());

  alterant->Apply(*question);
  EXPECT_EQ("AC", ItemTexts(question->Left()));
  EXPECT_EQ("cab", ItemTexts(question->Right()));
  // a, the match of A, is at display index 1; c, the match of C, at 0.
  EXPECT_EQ((Ints{1, 0}), question->State().Answer());
}

struct TShapeCase {
  int left;
  int extra;
  int32_t leftUsed;
  int32_t extraUsed;
  int shown;        // left items shown
  int distractors;  // right items offered that match no shown left item
};

// Whatever is drawn: the counts asked for, left items in their authored order, every right item
// at most once, the matches of exactly the shown left items, and a State that points at them.
TEST(BindVariantTest, VariantsHaveTheCountsAskedFor) {
  const TShapeCase cases[] = {
      {4, 2, 0, 0, 4, 2},   // everything, right items shuffled
      {4, 2, 2, -1, 2, 0},  // two left items and exactly their matches
      {4, 0, 2, 1, 2, 1},   // plus one of the matches of the dropped left items
      {4, 2, 3, 0, 3, 3},   // all possible distractors: the extra ones and the dropped match
      {4, 2, 9, 1, 4, 1},   // more left items asked for than there are
      {4, 2, 1, 99, 1, 5},  // more distractors asked for than there are
      {4, 2, 0, -1, 4, 0}, {0, 3, 0, 0, 0, 3},  // distractors only
      {0, 3, 0, -1, 0, 0}, {0, 0, 5, 5, 0, 0}, {20, 6, 12, 4, 12, 4},
  };
  TSeededRandom random("shapes");
  for (const TShapeCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.left << "+" << c.extra << " " << c.leftUsed << "/" << c.extraUsed);
    for (int draw = 0; draw < 20; ++draw) {
      const auto question = MakeBindQuestion(c.left, c.extra, c.leftUsed, c.extraUsed);
      const auto alterant = TkvaltSpawnBindQuestion::Draw(*question, random.Source());
      const Ints& left = alterant->LeftPlacement();
      const Ints& right = alterant->RightPlacement();
      ASSERT_EQ(static_cast<size_t>(c.shown), left.size());
      ASSERT_EQ(static_cast<size_t>(c.shown + c.distractors), right.size());
      ASSERT_TRUE(std::adjacent_find(left.begin(), left.end(), std::greater_equal<>()) ==
                  left.end());

      const std::string leftTexts = [&] {
        std::string texts;
        for (const int32_t v : left) texts += static_cast<char>('A' + v);
        return texts;
      }();
      alterant->Apply(*question);
      ASSERT_EQ(leftTexts, ItemTexts(question->Left()));
      const std::string rightTexts = ItemTexts(question->Right());
      std::string sorted = rightTexts;
      std::sort(sorted.begin(), sorted.end());
      ASSERT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
      const Ints& answer = question->State().Answer();
      ASSERT_EQ(left.size(), answer.size());
      for (size_t i = 0; i < answer.size(); ++i)
        ASSERT_EQ(static_cast<char>(std::tolower(leftTexts[i])),
                  rightTexts[static_cast<size_t>(answer[i])]);
    }
  }
}

// Every variant of a small question is equally likely: 2 of 3 left items, then 1 of the 2
// possible distractors (the extra item and the dropped left item's match), and the 3 right items
// in any order make 3 x 2 x 3! = 36 variants. The source is the secure generator with a fixed
// seed, so the check is the same on every run.
TEST(BindVariantTest, VariantsAreUniform) {
  const auto question = MakeBindQuestion(3, 1, 2, 1);
  TSeededRandom random("uniformity");
  constexpr int kDraws = 20000;
  std::map<std::pair<Ints, Ints>, int> seen;
  for (int i = 0; i < kDraws; ++i) {
    const auto alterant = TkvaltSpawnBindQuestion::Draw(*question, random.Source());
    ++seen[{alterant->LeftPlacement(), alterant->RightPlacement()}];
  }
  ASSERT_EQ(36u, seen.size());
  std::map<std::pair<Ints, Ints>, double> expected;
  for (const auto& [variant, count] : seen) expected[variant] = 1.0 / 36.0;
  // The 0.999 quantile of the chi-square distribution with 35 degrees of freedom.
  EXPECT_LT(ChiSquare(seen, expected), 66.619);
}

TEST(BindVariantTest, PlacementsThatDoNotFitAreInternalErrors) {
  // On a question of three left items and one extra right item (a b c, then d).
  const std::pair<Ints, Ints> bad[] = {
      {{0, 3}, {0, 3}},          // no left item 3
      {{0, 0}, {0, 0}},          // left item 0 twice
      {{0, 1}, {0, 1, -5}},      // no right item 4
      {{0, 1}, {0, 1, -1}},      // the match of A offered twice
      {{0, 1}, {0, 1, -4, -4}},  // d offered twice
      {{0, 1}, {0, 2, 1}},       // the match of C, which is not shown
      {{0, 1}, {0, -2}},         // the match of B offered as a distractor: B has none
      {{0, 1}, {0}},             // fewer right items than left items
      {{0}, {0, INT32_MIN}},
      {{INT32_MIN}, {0}},
  };
  // Plain names, not structured bindings: C++20 lets a lambda capture a binding, clang 14 does not.
  for (const auto& placement : bad) {
    const Ints& left = placement.first;
    const Ints& right = placement.second;
    SCOPED_TRACE(::testing::PrintToString(left) + " " + ::testing::PrintToString(right));
    const auto question = MakeBindQuestion(3, 1);
    const std::string before = RecordOf(*question);
    EXPECT_THAT(ErrorOf([&] { TkvaltSpawnBindQuestion(left, right).Apply(*question); }),
                StartsWith(kPlacementDoesNotFit));
    EXPECT_EQ(before, RecordOf(*question));
  }
}

TEST(BindVariantTest, FewerRightItemsThanLeftItemsIsAnInternalError) {
  // Some left item would have no match.
  const auto question = MakeBindQuestion(3, 0);
  question->Right().Clear();
  EXPECT_THAT(ErrorOf([&] { TkvaltSpawnBindQuestion::Draw(*question, [](int32_t) { return 0; }); }),
              StartsWith("Assertion failure: fewer right items than left items"));
}

}  // namespace
}  // namespace kv
