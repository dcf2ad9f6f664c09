/*
 * Checks a matching question for faults and searches its items for a text, reporting both as
 * markers in the caller's list. Each verifier converts the predicate and the question to their
 * concrete types, then walks Left and Right in step by index, up to the length of the longer
 * package.
 */
#include "questions/BindQuestionVerifiers.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "model/ContentPackage.h"
#include "model/QuestionPredicates.h"
#include "model/SearchHelper.h"
#include "paper/Paper.h"
#include "persist/Assert.h"
#include "questions/BindQuestion.h"
#include "questions/QuestionCheckStrings.h"

namespace kv {

TBindQuestionItemMarker::TBindQuestionItemMarker(AnsiString text, bool isLeftItem,
                                                 int32_t itemIndex)
    : TSpotQuestionMarker(std::move(text)), is_left_item_(isLeftItem) {
  // Goes through the setter so that a negative index is caught here as well.
  SetItemIndex(itemIndex);
}

void TBindQuestionItemMarker::SetItemIndex(int32_t value) {
  KV_ASSERT(value >= 0);
  item_index_ = value;
}

bool TProblemPredicateVerifierForBindQuestion::Verify(const TQuestion& question,
                                                      const TQuestionPredicate& predicate,
                                                      TQuestionMarkerList& markers) const {
  PredicateAs<TProblemQuestionPredicate>(predicate);
  const auto& bind = QuestionAs<TBindQuestion>(question);
  // The list may already hold markers on entry; comparing sizes at the end makes the result speak
  // for this call alone.
  const size_t before = markers.size();
  const int l = bind.Left().Count();
  const int r = bind.Right().Count();
  const auto markEmpty = [&](const TContentPackage& items, int i, bool isLeftItem) {
    // The loop runs to the longer package, so the index can lie past the end of the shorter one.
    // With 3 left and 2 right items, i = 2 looks at the left one only.
    if (i < items.Count() && !items.Items(i).Content().HasContent())
      markers.push_back(std::make_unique<TBindQuestionItemMarker>(
          ResStrAnsi(QuestionCheckStr::NoBindItemText), isLeftItem, i));
  };
  // Left items beyond the right ones are looked at too: such a question is faulty already, and
  // the author should see all of it at once.
  for (int i = 0; i < std::max(l, r); ++i) {
    markEmpty(bind.Left(), i, true);
    markEmpty(bind.Right(), i, false);
  }
  const auto tooFew = [&] {
    markers.push_back(
        std::make_unique<TQuestionMarker>(ResStrAnsi(QuestionCheckStr::TooFewBindItems)));
  };
  // With 5 left items, a setting of 0 gives 5, 3 gives 3 and 9 gives 5.
  const int used = bind.LeftItemsUsed() != 0 ? std::min(bind.LeftItemsUsed(), l) : l;
  // Reached only when Left is empty. Returning here keeps the tests below from adding the same
  // marker again.
  if (used == 0) {
    tooFew();
    return true;
  }
  bool enough = true;
  if (used == 1) {
    const int32_t extra = bind.RightExtraItemsUsed();
    // With 4 right items, a setting of 0 offers all 4, 2 offers min(4, 1 + 2) = 3, and -1 offers
    // just the match. An empty Right under setting 0 gives 0 and passes this test, but r < l then
    // catches it.
    const int offered = extra == TBindQuestion::kAllExtraItems ? r
                        : extra > 0                            ? std::min(r, 1 + extra)
                                                               : 1;
    enough = offered != 1;
  }
  // Every left item needs its match among the right items, or no session can be drawn.
  if (r < l) enough = false;
  // Both reasons share one flag, so a question that fails on both gets the marker once.
  if (!enough) tooFew();
  return markers.size() > before;
}

bool TTextPredicateVerifierForBindQuestion::Verify(const TQuestion& question,
                                                   const TQuestionPredicate& predicate,
                                                   TQuestionMarkerList& markers) const {
  const AnsiString& text = PredicateAs<TTextQuestionPredicate>(predicate).Text();
  const auto& bind = QuestionAs<TBindQuestion>(question);
  bool found = false;
  const auto search = [&](const TContentPackage& items, int i, bool isLeftItem) {
    if (i >= items.Count()) return;
    // The compound assignment evaluates its right side even when found is already true, so later
    // items are still searched after a hit. The callback builds a marker that names the item being
    // searched.
    found |= TSearchHelper::FindInPaperAs(items.Items(i).Content(), text, markers, [&] {
      auto marker = std::make_unique<TBindQuestionItemMarker>();
      marker->SetIsLeftItem(isLeftItem);
      marker->SetItemIndex(i);
      return marker;
    });
  };
  for (int i = 0; i < std::max(bind.Left().Count(), bind.Right().Count()); ++i) {
    search(bind.Left(), i, true);
    search(bind.Right(), i, false);
  }
  return found;
}

}  // namespace kv
