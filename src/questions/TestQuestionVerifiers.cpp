/*
 * Turns findings about a multiple-choice question into markers, for its problem check and for text
 * search in its options. Both verifiers check the types of their arguments, go through the options
 * in list order and append to the caller's marker list. A finding tied to one option carries that
 * option's index, while one about the whole question uses a plain marker. The result tells whether
 * this call found something.
 */
#include "questions/TestQuestionVerifiers.h"

#include <memory>
#include <utility>

#include "model/QuestionPredicates.h"
#include "model/SearchHelper.h"
#include "paper/Paper.h"
#include "persist/Assert.h"
#include "questions/QuestionCheckStrings.h"
#include "questions/TestQuestion.h"

namespace kv {

TTestQuestionAnswerMarker::TTestQuestionAnswerMarker(AnsiString text, int32_t answerIndex)
    : TSpotQuestionMarker(std::move(text)) {
  // Goes through the setter so that a constructed marker passes the same check.
  SetAnswerIndex(answerIndex);
}

void TTestQuestionAnswerMarker::SetAnswerIndex(int32_t value) {
  // Only the lower bound can be tested here, since a marker does not know the question's option
  // count.
  KV_ASSERT(value >= 0);
  answer_index_ = value;
}

bool TProblemPredicateVerifierForTestQuestion::Verify(const TQuestion& question,
                                                      const TQuestionPredicate& predicate,
                                                      TQuestionMarkerList& markers) const {
  // The result is not used; the call is here for its type check alone.
  PredicateAs<TProblemQuestionPredicate>(predicate);
  const auto& test = QuestionAs<TTestQuestion>(question);
  // The list may already hold markers from earlier calls, so success is judged by growth and not
  // by being non-empty.
  const size_t before = markers.size();
  const int count = test.AnswerCount();
  const auto add = [&](std::unique_ptr<TQuestionMarker> marker) {
    markers.push_back(std::move(marker));
  };
  if (count < 2)
    add(std::make_unique<TQuestionMarker>(ResStrAnsi(QuestionCheckStr::TooFewOptions)));
  for (int i = 0; i < count; ++i)
    if (!test.GetAnswer(i).Paper().HasContent())
      add(std::make_unique<TTestQuestionAnswerMarker>(ResStrAnsi(QuestionCheckStr::NoOptionText),
                                                      i));
  // The right set as far as it names options of this question (a stored state is not checked
  // against the option count when it is read).
  const TTestQuestionState& right = test.State();
  // With three options and a stored State {0,7} this counts 1, because 7 names no option here.
  int rightOptions = 0;
  for (int i = 0; i < count; ++i)
    if (right.Contains(i)) ++rightOptions;
  // Below two options the too-few marker already stands, so the right set is not reported as well.
  if (count >= 2 && rightOptions == 0)
    add(std::make_unique<TQuestionMarker>(ResStrAnsi(QuestionCheckStr::NoRightOption)));
  if (count >= 2 && rightOptions == count) {
    add(std::make_unique<TQuestionMarker>(ResStrAnsi(QuestionCheckStr::AllOptionsRight)));
  } else if (rightOptions >= 2) {
    // A single right option saying that none is right is consistent; beside another right one it
    // contradicts it.
    for (int i = 0; i < count; ++i) {
      if (!right.Contains(i) ||
          (test.GetAnswer(i).Flags() & TTestAnswer::kNoCorrectAnswerOption) == 0)
        continue;
      add(std::make_unique<TTestQuestionAnswerMarker>(
          ResStrAnsi(QuestionCheckStr::NoCorrectAnswerOptionRight), i));
      // One marker is enough, even if several options carry the flag.
      break;
    }
  }
  return markers.size() > before;
}

bool TTextPredicateVerifierForTestQuestion::Verify(const TQuestion& question,
                                                   const TQuestionPredicate& predicate,
                                                   TQuestionMarkerList& markers) const {
  const auto& text = PredicateAs<TTextQuestionPredicate>(predicate);
  const auto& test = QuestionAs<TTestQuestion>(question);
  bool found = false;
  // The |= evaluates the search for each option even after a hit; a short-circuiting || would lose
  // the markers of later options.
  for (int i = 0; i < test.AnswerCount(); ++i)
    found |= TSearchHelper::FindInPaperAs(test.GetAnswer(i).Paper(), text.Text(), markers, [i] {
      auto marker = std::make_unique<TTestQuestionAnswerMarker>();
      marker->SetAnswerIndex(i);
      return marker;
    });
  return found;
}

}  // namespace kv
