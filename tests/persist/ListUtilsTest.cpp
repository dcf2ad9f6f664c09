#include "persist/ListUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "persist/Exception.h"

namespace kv {
namespace {

// A random source that answers from a script and records what it was asked.
struct TScriptedRandom {
  std::vector<int32_t> answers = {};
  std::vector<int32_t> asked = {};

  TRandomBelow Source() {
    return [this](int32_t n) {
      asked.push_back(n);
      return answers.at(asked.size() - 1);
    };
  }
};

void ExpectInternalError(const std::function<void()>& action) {
  try {
    action();
    ADD_FAILURE() << "no error";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(0u, std::string(e.what()).find("Assertion failure (src/persist/List")) << e.what();
  }
}

TEST(ListUtilsTest, ShuffleListExchangesEachItemFromTheEndDown) {
  TScriptedRandom random{{1, 0, 2, 0}};
  std::vector<std::string> list{"a", "b", "c", "d", "e"};
  ShuffleList(list, random.Source());
  // 4<->1: a e c d b; 3<->0: d e c a b; 2<->2: unchanged; 1<->0: e d c a b.
  EXPECT_EQ((std::vector<std::string>{"e", "d", "c", "a", "b"}), list);
  EXPECT_EQ((std::vector<int32_t>{5, 4, 3, 2}), random.asked);

  TScriptedRandom unused;
  std::vector<std::string> one{"a"};
  ShuffleList(one, unused.Source());
  EXPECT_TRUE(unused.asked.empty());

  TScriptedRandom outOfRange{{3}};
  std::vector<int> three{1, 2, 3};
  ExpectInternalError([&] { ShuffleList(three, outOfRange.Source()); });
}

TEST(ListUtilsTest, RandomPermutationShufflesTheIdentity) {
  TScriptedRandom random{{0, 0, 1}};
  // 3<->0: 3 1 2 0; 2<->0: 2 1 3 0; 1<->1: unchanged.
  EXPECT_EQ((std::vector<int32_t>{2, 1, 3, 0}), RandomPermutation(4, random.Source()));
  TScriptedRandom unused;
  EXPECT_TRUE(RandomPermutation(0, unused.Source()).empty());
  EXPECT_TRUE(unused.asked.empty());
  ExpectInternalError([&] { RandomPermutation(-1, unused.Source()); });
}

TEST(ListUtilsTest, PermuteListTakesEachNewItemFromItsSource) {
  std::vector<std::string> list{"x", "y", "z"};
  PermuteList(list, {2, 0, 1});
  EXPECT_EQ((std::vector<std::string>{"z", "x", "y"}), list);

  // Owned items move to their new places.
  std::vector<std::unique_ptr<int>> owned;
  for (int i = 0; i < 4; ++i) owned.push_back(std::make_unique<int>(i));
  PermuteList(owned, {3, 1, 0, 2});
  std::vector<int> values;
  for (const auto& p : owned) values.push_back(*p);
  EXPECT_EQ((std::vector<int>{3, 1, 0, 2}), values);

  std::vector<std::string> one{"x"};
  PermuteList(one, {});
  EXPECT_EQ(std::vector<std::string>{"x"}, one);
}

TEST(ListUtilsTest, PermuteListRejectsWhatIsNotAPermutationOfTheList) {
  const std::vector<std::vector<int32_t>> bad{
      {0, 1}, {0, 1, 2, 3}, {0, 1, 3}, {0, -1, 2}, {0, 0, 1}};
  for (const auto& permutation : bad) {
    std::vector<std::string> list{"x", "y", "z"};
    ExpectInternalError([&] { PermuteList(list, permutation); });
    EXPECT_EQ((std::vector<std::string>{"x", "y", "z"}), list) << "changed before the check";
  }
}

// The textbook form of the sort: recursion into the left part, a loop over the right one, the
// middle item's value as the pivot. Which of two equal items ends up first depends on exactly
// these steps, so SortList must give the very same order.
void ClassicQuickSort(std::vector<TIntegerPair>& list, int l, int r) {
  const auto at = [&list](int k) -> TIntegerPair& { return list[static_cast<size_t>(k)]; };
  do {
    int i = l;
    int j = r;
    const TIntegerPair p = at((l + r) / 2);
    do {
      while (at(i).first < p.first) ++i;
      while (at(j).first > p.first) --j;
      if (i <= j) {
        std::swap(at(i), at(j));
        ++i;
        --j;
      }
    } while (i <= j);
    if (l < j) ClassicQuickSort(list, l, j);
    l = i;
  } while (l < r);
}

int ByFirst(const TIntegerPair& a, const TIntegerPair& b) {
  return CompareIntegers(a.first, b.first);
}

std::vector<int32_t> RandomValues(size_t n, int32_t below, unsigned seed) {
  std::mt19937 engine(seed);
  std::uniform_int_distribution<int32_t> value(0, below - 1);
  std::vector<int32_t> values(n);
  for (auto& v : values) v = value(engine);
  return values;
}

TEST(ListUtilsTest, SortListSortsLikeStdSort) {
  std::vector<int32_t> list = RandomValues(10000, std::numeric_limits<int32_t>::max(), 7);
  std::vector<int32_t> expected = list;
  std::sort(expected.begin(), expected.end());
  SortList(list, [](int32_t a, int32_t b) { return CompareIntegers(a, b); });
  EXPECT_EQ(expected, list);
}

// Orders that trouble a quicksort: sorted, reversed, all equal, organ pipe, few distinct keys.
// Equal keys carry their original position, so the test sees where each one went.
TEST(ListUtilsTest, SortListPlacesEqualItemsAsTheClassicQuicksort) {
  const int n = 2000;
  std::vector<std::vector<int32_t>> shapes(5);
  for (int k = 0; k < n; ++k) {
    shapes[0].push_back(k);
    shapes[1].push_back(n - k);
    shapes[2].push_back(5);
    shapes[3].push_back(std::min(k, n - k));
  }
  shapes[4] = RandomValues(n, 10, 11);
  for (size_t s = 0; s < shapes.size(); ++s) {
    std::vector<TIntegerPair> list;
    for (int k = 0; k < n; ++k) list.push_back({shapes[s][static_cast<size_t>(k)], k});
    std::vector<TIntegerPair> expected = list;
    ClassicQuickSort(expected, 0, n - 1);
    SortList(list, ByFirst);
    EXPECT_EQ(expected, list) << "shape " << s;
  }
}

TEST(ListUtilsTest, SortListSurvivesAnInconsistentComparison) {
  std::vector<int32_t> list = RandomValues(500, 50, 3);
  std::vector<int32_t> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  for (const int answer : {-1, 1}) {
    std::vector<int32_t> copy = list;
    SortList(copy, [answer](int32_t, int32_t) { return answer; });
    std::sort(copy.begin(), copy.end());
    EXPECT_EQ(sorted, copy) << "items lost or duplicated";
  }
}

TEST(ListUtilsTest, ThreeWayComparisons) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(-1, CompareIntegers(kMin, kMax));  // a - b would overflow
  EXPECT_EQ(1, CompareIntegers(kMax, kMin));
  EXPECT_EQ(0, CompareIntegers(-7, -7));
  const double nan = std::nan("");
  EXPECT_EQ(-1, CompareReals(-0.5, 1e-300));
  EXPECT_EQ(1, CompareReals(2.0, 1.9999999));
  EXPECT_EQ(0, CompareReals(-0.0, 0.0));
  EXPECT_EQ(0, CompareReals(nan, 1.0));
  EXPECT_EQ(-1, SignOfReal(-1e-300));
  EXPECT_EQ(1, SignOfReal(std::numeric_limits<double>::infinity()));
  EXPECT_EQ(0, SignOfReal(-0.0));
  EXPECT_EQ(0, SignOfReal(nan));
}

}  // namespace
}  // namespace kv
