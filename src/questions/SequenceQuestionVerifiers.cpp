/*
 * Finds items without content and too small a selection in an ordering question, and searches its
 * items for a text. Both verifiers walk Sequence before Trash and append to the caller's marker
 * list in that order. An item marker pairs an index with a flag for the package, since the same
 * index can occur in both.
 */
#include "questions/SequenceQuestionVerifiers.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "model/ContentPackage.h"
#include "model/QuestionPredicates.h"
#include "model/SearchHelper.h"
#include "paper/Paper.h"
#include "persist/Assert.h"
#include "questions/QuestionCheckStrings.h"
#include "questions/SequenceQuestion.h"

namespace kv {

TSequenceQuestionItemMarker::TSequenceQuestionItemMarker(AnsiString text, bool isSequenceItem,
                                                         int32_t itemIndex)
    : TSpotQuestionMarker(std::move(text)), is_sequence_item_(isSequenceItem) {
  // Goes through the setter so that a negative index meets the same assertion.
  SetItemIndex(itemIndex);
}

void TSequenceQuestionItemMarker::SetItemIndex(int32_t value) {
  KV_ASSERT(value >= 0);
  item_index_ = value;
}

bool TProblemPredicateVerifierForSequenceQuestion::Verify(const TQuestion& question,
                                                          const TQuestionPredicate& predicate,
                                                          TQuestionMarkerList& markers) const {
  PredicateAs<TProblemQuestionPredicate>(predicate);
  const auto& sequence = QuestionAs<TSequenceQuestion>(question);
  // The list may arrive with markers in it, so its growth decides the result.
  const size_t before = markers.size();
  const auto markEmpty = [&](const TContentPackage& items, bool isSequenceItem) {
    for (int i = 0; i < items.Count(); ++i)
      if (!items.Items(i).Content().HasContent())
        markers.push_back(std::make_unique<TSequenceQuestionItemMarker>(
            ResStrAnsi(QuestionCheckStr::NoSequenceItemText), isSequenceItem, i));
  };
  markEmpty(sequence.Sequence(), true);
  markEmpty(sequence.Trash(), false);
  const int s = sequence.Sequence().Count();
  // With 5 items in Sequence, a setting of 3 gives 3, while 0 and 9 both give 5.
  const int used = sequence.SequenceItemsUsed() > 0 ? std::min(sequence.SequenceItemsUsed(), s) : s;
  // The whole Trash count serves here although TrashItemsUsed may lower it, because a Trash that
  // is not empty offers at least one distractor: one right item plus one distractor already makes
  // two.
  if (used == 0 || used + sequence.Trash().Count() < 2)
    markers.push_back(
        std::make_unique<TQuestionMarker>(ResStrAnsi(QuestionCheckStr::TooFewSequenceItems)));
  return markers.size() > before;
}

bool TTextPredicateVerifierForSequenceQuestion::Verify(const TQuestion& question,
                                                       const TQuestionPredicate& predicate,
                                                       TQuestionMarkerList& markers) const {
  const AnsiString& text = PredicateAs<TTextQuestionPredicate>(predicate).Text();
  const auto& sequence = QuestionAs<TSequenceQuestion>(question);
  bool found = false;
  // The results are joined with |=, which does not short-circuit, so a hit in one item does not
  // stop the search of the rest.
  const auto search = [&](const TContentPackage& items, bool isSequenceItem) {
    for (int i = 0; i < items.Count(); ++i)
      found |= TSearchHelper::FindInPaperAs(items.Items(i).Content(), text, markers, [&] {
        auto marker = std::make_unique<TSequenceQuestionItemMarker>();
        marker->SetIsSequenceItem(isSequenceItem);
        marker->SetItemIndex(i);
        return marker;
      });
  };
  search(sequence.Sequence(), true);
  search(sequence.Trash(), false);
  return found;
}

}  // namespace kv
