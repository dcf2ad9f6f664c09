#include "questions/kvaltSpawnSequenceQuestion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <vector>

#include "ChoiceFixtures.h"
#include "DragFixtures.h"
#include "QuestionContract.h"
#include "SequenceFixtures.h"
#include "model/EvaluationModel.h"
#include "questions/SequenceQuestion.h"
#include "support/CountingListener.h"
#include "support/ErrorCapture.h"
#include "support/RandomSources.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using choicetest::TScriptedRandom;
using contracttest::kPlacementDoesNotFit;
using dragtest::ItemTexts;
using sequencetest::MakeQuestion;
using ::testing::StartsWith;
using testutil::ErrorOf;
using testutil::RecordOf;
using testutil::TCountingListener;
using testutil::TSeededRandom;

using Ints = std::vector<int32_t>;

// The example of the ordering question: 3 of 5 right items, all of 2 distractors.
TEST(SequenceVariantTest, DrawingFollowsTheDrawsInOrder) {
  const auto question = MakeQuestion(5, 2, 3, 0);
  // Drop item 1 of 0..4, then item 3 of 0, 2, 3, 4; no distractor is dropped; then the shuffle of
  // 0, 2, 3, -1, -2 exchanges 4 with 0, keeps 3, exchanges 2 with 0 and keeps 1.
  TScriptedRandom random({1, 3, 0, 3, 0, 1});
  const Ints placement = TkvaltSpawnSequenceQuestion::DrawPlacement(*question, random.Source());
  EXPECT_EQ((Ints{5, 4, 5, 4, 3, 2}), random.Asked());
  EXPECT_EQ((Ints{3, 2, -2, -1, 0}), placement);

  TkvaltSpawnSequenceQuestion(placement).Apply(*question);
  EXPECT_EQ("DCyxA", ItemTexts(question->Sequence()));
  EXPECT_EQ(0, question->Trash().Count());
  // A, C, D in their right order are at display indices 4, 1, 0.
  EXPECT_EQ((Ints{4, 1, 0}), question->State().Answer());
}

// The offered items belong to the question's sequence: an edit of one of them reaches the
// question, and the question's record is that of one built with those items.
TEST(SequenceVariantTest, OfferedItemsAreTheQuestionsOwn) {
  const auto question = MakeQuestion(3, 2);
  TkvaltSpawnSequenceQuestion({2, -2, 0}).Apply(*question);
  ASSERT_EQ("CyA", ItemTexts(question->Sequence()));
  TCountingListener listener;
  question->AddListener(listener);
  question->Sequence().Items(1).Content().SetPlainText("z");
  EXPECT_GE(listener.count, 1);
  EXPECT_EQ("CzA", ItemTexts(question->Sequence()));

  const auto built = MakeQuestion(0, 0);
  built->Sequence().Add(std::make_unique<TContentItem>()).Content().AppendText("C");
  built->Sequence().Add(std::make_unique<TContentItem>()).Content().SetPlainText("z");
  built->Sequence().Add(std::make_unique<TContentItem>()).Content().AppendText("A");
  built->State().SetAnswer(question->State().Answer());
  EXPECT_EQ(RecordOf(*built), RecordOf(*question));
}

TEST(SequenceVariantTest, DistractorsAreDroppedAmongTheDistractorsOnly) {
  const auto question = MakeQuestion(2, 4, 0, 1);
  // Drop distractor 0 of x y z w, then 2 of y z w, then 0 of y z; the shuffle keeps everything.
  TScriptedRandom random({0, 2, 0, 2, 1});
  const Ints placement = TkvaltSpawnSequenceQuestion::DrawPlacement(*question, random.Source());
  EXPECT_EQ((Ints{4, 3, 2, 3, 2}), random.Asked());
  EXPECT_EQ((Ints{0, 1, -3}), placement);  // z
}

struct TShapeCase {
  int right;
  int32_t rightUsed;
  int trash;
  int32_t trashUsed;
  int offered;
  int places;
};

// Whatever is drawn: the counts asked for, each item at most once, and a right answer that lists
// the right items offered in their right order.
TEST(SequenceVariantTest, VariantsHaveTheCountsAskedFor) {
  const TShapeCase cases[] = {
      {3, 0, 0, 0, 3, 3}, {3, 9, 2, 0, 5, 3}, {5, 3, 2, 1, 4, 3}, {5, 5, 3, 3, 8, 5},
      {0, 0, 2, 0, 2, 0}, {0, 4, 0, 4, 0, 0}, {1, 1, 5, 2, 3, 1}, {20, 7, 9, 4, 11, 7},
  };
  TSeededRandom random("shapes");
  for (const TShapeCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.right << "/" << c.rightUsed << " " << c.trash << "/" << c.trashUsed);
    for (int draw = 0; draw < 20; ++draw) {
      const auto question = MakeQuestion(c.right, c.trash, c.rightUsed, c.trashUsed);
      const Ints placement = TkvaltSpawnSequenceQuestion::DrawPlacement(*question, random.Source());
      ASSERT_EQ(static_cast<size_t>(c.offered), placement.size());
      Ints sorted = placement;
      std::sort(sorted.begin(), sorted.end());
      ASSERT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
      ASSERT_TRUE(sorted.empty() || (sorted.front() >= -c.trash && sorted.back() < c.right));

      const Ints offeredRight = [&] {
        Ints right;
        for (const int32_t v : sorted)
          if (v >= 0) right.push_back(v);
        return right;
      }();
      TkvaltSpawnSequenceQuestion(placement).Apply(*question);
      const Ints& answer = question->State().Answer();
      ASSERT_EQ(static_cast<size_t>(c.places), answer.size());
      for (size_t k = 0; k < answer.size(); ++k)
        ASSERT_EQ(offeredRight[k], placement[static_cast<size_t>(answer[k])]);
    }
  }
}

// Every variant of a small question is equally likely: 2 of 3 right items and 1 of 2
// distractors, shown in any order, make 3 x 2 x 3! = 36 variants. The source is the secure
// generator with a fixed seed, so the check is the same on every run.
TEST(SequenceVariantTest, VariantsAreUniform) {
  const auto question = MakeQuestion(3, 2, 2, 1);
  TSeededRandom random("uniformity");
  constexpr int kDraws = 20000;
  std::map<Ints, int> seen;
  for (int i = 0; i < kDraws; ++i)
    ++seen[TkvaltSpawnSequenceQuestion::DrawPlacement(*question, random.Source())];
  ASSERT_EQ(36u, seen.size());
  const double expected = kDraws / 36.0;
  double chiSquare = 0;
  for (const auto& [placement, count] : seen)
    chiSquare += (count - expected) * (count - expected) / expected;
  // The 0.999 quantile of the chi-square distribution with 35 degrees of freedom.
  EXPECT_LT(chiSquare, 66.619);
}

TEST(SequenceVariantTest, PlacementsThatDoNotFitAreInternalErrors) {
  const Ints bad[] = {
      {0, 3},       // no right item 3
      {0, -3},      // no distractor 2
      {1, 0, 1},    // right item 1 twice
      {-1, 0, -1},  // distractor 0 twice
      {0, INT32_MIN},
  };
  for (const Ints& placement : bad) {
    SCOPED_TRACE(::testing::PrintToString(placement));
    const auto question = MakeQuestion(3, 2);
    const std::string before = RecordOf(*question);
    EXPECT_THAT(ErrorOf([&] { TkvaltSpawnSequenceQuestion(placement).Apply(*question); }),
                StartsWith(kPlacementDoesNotFit));
    EXPECT_EQ(before, RecordOf(*question));
  }
}

}  // namespace
}  // namespace kv
