#include "DragFixtures.h"

#include <gtest/gtest.h>

#include "paper/GPO.h"
#include "paper/Paper.h"
#include "persist/FastMemoryStream.h"
#include "questions/ClassificationClasses.h"
#include "questions/MatchingClasses.h"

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

std::string ItemTexts(const TContentPackage& package) {
  std::string texts;
  for (int i = 0; i < package.Count(); ++i) texts += package.Items(i).Content().GetText();
  return texts;
}

void AddPictureWithSource(TContentItem& item) {
  auto picture = std::make_unique<TGPO>();
  TFastMemoryStream image;
  image.Write("png", 3);
  image.Seek(0, TSeekOrigin::Beginning);
  picture->SetImage("PNGObject", image);
  picture->SetSourceFormat("Doc");
  picture->SetSourceData("the picture's source document");
  item.Content().Add(std::move(picture));
}

}  // namespace kv::dragtest
