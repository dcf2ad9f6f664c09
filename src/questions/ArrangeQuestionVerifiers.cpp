/*
 * Walks a classification question category by category and appends markers to the caller's list.
 * One verifier reports missing content and too few categories or items, the other searches the
 * titles and items for a text. Both first convert the predicate and the question to the types they
 * handle, and both return whether this call found something. A marker names its place by category
 * index and item index.
 */
#include "questions/ArrangeQuestionVerifiers.h"

#include <memory>
#include <utility>

#include "model/ContentPackage.h"
#include "model/QuestionPredicates.h"
#include "model/SearchHelper.h"
#include "paper/Paper.h"
#include "persist/Assert.h"
#include "questions/ArrangeQuestion.h"
#include "questions/QuestionCheckStrings.h"

namespace kv {

TArrangeQuestionItemMarker::TArrangeQuestionItemMarker(AnsiString text, int32_t categoryIndex,
                                                       int32_t itemIndex)
    : TSpotQuestionMarker(std::move(text)) {
  // Goes through the setters so that their range asserts cover markers built this way too.
  SetCategoryIndex(categoryIndex);
  SetItemIndex(itemIndex);
}

void TArrangeQuestionItemMarker::SetCategoryIndex(int32_t value) {
  KV_ASSERT(value >= 0);
  category_index_ = value;
}

void TArrangeQuestionItemMarker::SetItemIndex(int32_t value) {
  KV_ASSERT(value >= kTitle);
  item_index_ = value;
}

bool TProblemPredicateVerifierForArrangeQuestion::Verify(const TQuestion& question,
                                                         const TQuestionPredicate& predicate,
                                                         TQuestionMarkerList& markers) const {
  PredicateAs<TProblemQuestionPredicate>(predicate);
  const auto& arrange = QuestionAs<TArrangeQuestion>(question);
  // The list may already hold markers, so the result depends on growth: 3 before and 5 after gives
  // true, 3 and 3 gives false.
  const size_t before = markers.size();
  for (int i = 0; i < arrange.CategoryCount(); ++i) {
    const TArrangeCategory& category = arrange.Category(i);
    if (!category.Title().Content().HasContent())
      markers.push_back(std::make_unique<TArrangeQuestionItemMarker>(
          ResStrAnsi(QuestionCheckStr::NoCategoryTitle), i, TArrangeQuestionItemMarker::kTitle));
    for (int j = 0; j < category.Data().Count(); ++j)
      if (!category.Data().Items(j).Content().HasContent())
        markers.push_back(std::make_unique<TArrangeQuestionItemMarker>(
            ResStrAnsi(QuestionCheckStr::NoCategoryItemText), i, j));
  }
  // A question without categories gets this marker and the next one, since its item total is 0 as
  // well. Two categories with a single item between them get neither.
  if (arrange.CategoryCount() < 2)
    markers.push_back(
        std::make_unique<TQuestionMarker>(ResStrAnsi(QuestionCheckStr::TooFewCategories)));
  if (arrange.TotalItemCount() == 0)
    markers.push_back(
        std::make_unique<TQuestionMarker>(ResStrAnsi(QuestionCheckStr::NoCategoryItems)));
  return markers.size() > before;
}

bool TTextPredicateVerifierForArrangeQuestion::Verify(const TQuestion& question,
                                                      const TQuestionPredicate& predicate,
                                                      TQuestionMarkerList& markers) const {
  const AnsiString& text = PredicateAs<TTextQuestionPredicate>(predicate).Text();
  const auto& arrange = QuestionAs<TArrangeQuestion>(question);
  bool found = false;
  const auto search = [&](const TPaper& paper, int categoryIndex, int itemIndex) {
    // The compound assignment evaluates its right side even when found is already true. A
    // short-circuiting "or" would stop searching after the first paper with a hit and lose the
    // later markers.
    found |= TSearchHelper::FindInPaperAs(paper, text, markers, [&] {
      // Only the position is set here; the snippet is left to the search helper.
      auto marker = std::make_unique<TArrangeQuestionItemMarker>();
      marker->SetCategoryIndex(categoryIndex);
      marker->SetItemIndex(itemIndex);
      return marker;
    });
  };
  for (int i = 0; i < arrange.CategoryCount(); ++i) {
    const TArrangeCategory& category = arrange.Category(i);
    search(category.Title().Content(), i, TArrangeQuestionItemMarker::kTitle);
    for (int j = 0; j < category.Data().Count(); ++j)
      search(category.Data().Items(j).Content(), i, j);
  }
  return found;
}

}  // namespace kv
