#include "paper/PaperObjectList.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "paper/TPO.h"

namespace kv {
namespace {

// A text run that counts the live ones, to see that the list frees exactly what it owns.
class TCountedTPO : public TTPO {
  KV_CLASS(TCountedTPO, TTPO)

 public:
  TCountedTPO() = default;
  explicit TCountedTPO(int id) : TTPO(std::to_string(id)) { ++live; }
  ~TCountedTPO() override {
    if (!Text().empty()) --live;
  }
  static inline int live = 0;
};

std::vector<std::string> Texts(const TPaperObjectList& list) {
  std::vector<std::string> texts;
  for (TPaperObject* object : list) texts.push_back(static_cast<TTPO*>(object)->Text());
  return texts;
}

// Random inserts (front, middle, end), removals and clears, with a reserve now and then, checked
// after every step against a vector of the texts: the step from one object kept in place to an
// array and back is where an index or a copy goes wrong.
TEST(PaperObjectListTest, RandomEditsKeepOrderAndOwnership) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    std::mt19937 random(seed);
    TCountedTPO::live = 0;
    {
      TPaperObjectList list;
      std::vector<std::string> model;
      int next = 1;
      for (int step = 0; step < 400; ++step) {
        const unsigned op = random() % 10;
        if (op < 5) {
          const size_t index = random() % (model.size() + 1);
          std::unique_ptr<TPaperObject> object = std::make_unique<TCountedTPO>(next);
          list.insert(index, object);
          EXPECT_EQ(object, nullptr);
          model.insert(model.begin() + static_cast<std::ptrdiff_t>(index), std::to_string(next));
          ++next;
        } else if (op < 8 && !model.empty()) {
          const size_t index = random() % model.size();
          std::unique_ptr<TPaperObject> taken = list.take(index);
          EXPECT_EQ(static_cast<TTPO*>(taken.get())->Text(), model[index]);
          model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
        } else if (op == 8) {
          list.reserve(model.size() + random() % 3);
        } else if (random() % 8 == 0) {
          list.clear();
          model.clear();
        }
        ASSERT_EQ(list.size(), model.size()) << "seed " << seed << " step " << step;
        ASSERT_EQ(list.empty(), model.empty());
        ASSERT_EQ(Texts(list), model) << "seed " << seed << " step " << step;
        if (!model.empty()) {
          ASSERT_EQ(static_cast<TTPO*>(list.back())->Text(), model.back());
        }
        ASSERT_EQ(TCountedTPO::live, static_cast<int>(model.size()));
      }
    }
    EXPECT_EQ(TCountedTPO::live, 0) << "the list's destructor frees what is left";
  }
}

TEST(PaperObjectListTest, ReserveMakesRoomWithoutMovingWhatIsThere) {
  TPaperObjectList list;
  std::unique_ptr<TPaperObject> first = std::make_unique<TCountedTPO>(1);
  TPaperObject* kept = first.get();
  list.reserve(1);
  list.insert(0, first);
  list.reserve(5);
  EXPECT_EQ(list[0], kept);
  for (int i = 2; i <= 5; ++i) {
    std::unique_ptr<TPaperObject> object = std::make_unique<TCountedTPO>(i);
    list.insert(0, object);
  }
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  EXPECT_EQ(list[4], kept);
}

}  // namespace
}  // namespace kv
