/*
 * Builds the matching and classification questions that the drag-and-drop tests work on, and
 * registers the classes of both groups before the first test runs. The two Make functions fill a
 * question with one-letter or letter-and-number items, so that a test can read an order straight
 * from the texts. The two grading variants build such a question and apply a spawn alterant with a
 * fixed offer to it, which gives a known right answer without random draws.
 */
#include "DragFixtures.h"

#include <gtest/gtest.h>

#include "paper/Paper.h"
#include "questions/ClassificationClasses.h"
#include "questions/MatchingClasses.h"
#include "questions/kvaltSpawnArrangeQuestion.h"
#include "questions/kvaltSpawnBindQuestion.h"
#include "support/PaperPictures.h"

namespace kv::dragtest {

namespace {

// The multiple-choice fixtures register the test model's classes; the classification and
// matching groups join them for the whole test program.
class TDragClasses : public ::testing::Environment {
 public:
  void SetUp() override {
    RegisterClassificationClasses();
    RegisterMatchingClasses();
  }
};

// The initializer runs before main(), early enough for googletest to call SetUp() ahead of the
// tests. Googletest owns and deletes the environment; the pointer is kept only to have something
// to initialize.
[[maybe_unused]] ::testing::Environment* const kDragClasses =
    ::testing::AddGlobalTestEnvironment(new TDragClasses);

void AddItem(TContentPackage& package, const AnsiString& text) {
  package.Add(std::make_unique<TContentItem>()).Content().AppendText(text);
}

}  // namespace

std::unique_ptr<TBindQuestion> MakeBindQuestion(int left, int extra, int32_t leftItemsUsed,
                                                int32_t rightExtraItemsUsed) {
  auto question = std::make_unique<TBindQuestion>();
  for (int i = 0; i < left; ++i)
    AddItem(question->Left(), AnsiString(1, static_cast<char>('A' + i)));
  for (int i = 0; i < left + extra; ++i)
    AddItem(question->Right(), AnsiString(1, static_cast<char>('a' + i)));
  question->SetLeftItemsUsed(leftItemsUsed);
  question->SetRightExtraItemsUsed(rightExtraItemsUsed);
  return question;
}

std::unique_ptr<TBindQuestion> BindGradingVariant() {
  auto question = MakeBindQuestion(4, 2);
  // Entries from 0 up are matching right items by index, and an extra item with index i is written
  // as -(i + 1). So -5 is item 4, "e", and -6 is item 5, "f".
  TkvaltSpawnBindQuestion({0, 1, 2, 3}, {2, -5, 0, 3, -6, 1}).Apply(*question);
  return question;
}

std::unique_ptr<TArrangeQuestion> MakeArrangeQuestion(const std::vector<int>& counts,
                                                      int32_t itemsUsed,
                                                      int32_t minItemsPerCategoryUsed) {
  auto question = std::make_unique<TArrangeQuestion>();
  for (size_t c = 0; c < counts.size(); ++c) {
    TArrangeCategory& category = question->AddCategory(std::make_unique<TArrangeCategory>());
    category.Title().Content().AppendText("K" + std::to_string(c));
    for (int k = 0; k < counts[c]; ++k)
      AddItem(category.Data(), static_cast<char>('a' + c) + std::to_string(k));
  }
  question->SetItemsUsed(itemsUsed);
  question->SetMinItemsPerCategoryUsed(minItemsPerCategoryUsed);
  return question;
}

std::unique_ptr<TArrangeQuestion> ArrangeGradingVariant() {
  auto question = MakeArrangeQuestion({2, 1, 2});
  // Each pair is a category and an item's index in it: {1, 0} is "b0" and {0, 1} is "a1".
  TkvaltSpawnArrangeQuestion({{1, 0}, {0, 1}, {2, 0}, {0, 0}, {2, 1}}).Apply(*question);
  return question;
}

std::string ItemTexts(const TContentPackage& package) {
  std::string texts;
  for (int i = 0; i < package.Count(); ++i) texts += package.Items(i).Content().GetText();
  return texts;
}

void AddPictureWithSource(TContentItem& item) { item.Content().Add(testutil::PictureWithSource()); }

}  // namespace kv::dragtest
