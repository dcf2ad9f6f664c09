/*
 * Checks the answer patterns of a text-input question for gaps and wrong order, and searches their
 * criterion texts. The problem verifier makes one pass over the patterns, carrying the last
 * comparable quality and whether a full one was seen, and judges the latter only after the pass.
 * The text verifier compares upper-cased copies but reports the original text. Both address a
 * pattern by its index in RightAnswer.
 */
#include "questions/SimpleQuestionVerifiers.h"

#include <memory>
#include <utility>

#include "model/QuestionPredicates.h"
#include "persist/Assert.h"
#include "persist/Cp1251.h"
#include "persist/TextUtils.h"
#include "questions/BasicTextPattern.h"
#include "questions/QuestionCheckStrings.h"
#include "questions/RegExpTextPattern.h"
#include "questions/SimpleQuestion.h"

namespace kv {

namespace {

// Stands for "no quality to compare with" in the order check.
constexpr float kUnordered = -1.0f;

// The grade a pattern gives when it fits: its Quality for a basic or regexp pattern; another
// kind of pattern has none of its own (kUnordered).
float QualityOf(const TTextPattern& pattern) {
  if (const auto* basic = dynamic_cast<const TBasicTextPattern*>(&pattern)) return basic->Quality();
  if (const auto* regexp = dynamic_cast<const TRegExpTextPattern*>(&pattern))
    return regexp->Quality();
  return kUnordered;
}

}  // namespace

TSimpleQuestionAnswerMarker::TSimpleQuestionAnswerMarker(AnsiString text, int32_t patternIndex)
    : TSpotQuestionMarker(std::move(text)) {
  SetPatternIndex(patternIndex);
}

void TSimpleQuestionAnswerMarker::SetPatternIndex(int32_t value) {
  KV_ASSERT(value >= 0);
  pattern_index_ = value;
}

bool TProblemPredicateVerifierForSimpleQuestion::Verify(const TQuestion& question,
                                                        const TQuestionPredicate& predicate,
                                                        TQuestionMarkerList& markers) const {
  PredicateAs<TProblemQuestionPredicate>(predicate);
  const TCompositeTextPattern& patterns = QuestionAs<TSimpleQuestion>(question).RightAnswer();
  if (patterns.Count() == 0) {
    markers.push_back(std::make_unique<TQuestionMarker>(ResStrAnsi(QuestionCheckStr::NoPatterns)));
    return true;
  }
  const size_t before = markers.size();
  // Starting from 1 means that a first pattern with a quality above 1 counts as out of order too.
  float previous = 1.0f;
  bool hasFull = false;
  for (int i = 0; i < patterns.Count(); ++i) {
    const TTextPattern& pattern = patterns.Get(i);
    if (!HasNonBlank(pattern.GetCriterionText()))
      markers.push_back(std::make_unique<TSimpleQuestionAnswerMarker>(
          ResStrAnsi(QuestionCheckStr::NoPatternText), i));
    const float quality = QualityOf(pattern);
    // Stands before the order check's continue, so a full pattern still counts once ordering has
    // stopped.
    if (quality == kUnordered || quality == 1.0f) hasFull = true;
    // A pattern without a quality leaves previous alone: with 0.5, such a pattern, then 0.8, the
    // 0.8 is compared with 0.5.
    if (quality == kUnordered || previous == kUnordered) continue;
    if (quality > previous) {
      markers.push_back(std::make_unique<TSimpleQuestionAnswerMarker>(
          ResStrAnsi(QuestionCheckStr::PatternsOutOfOrder), i));
      // Ends the order check for good: with 1, 0.5, 0.8, 0.9 only index 2 is marked, as 0.9 then
      // meets kUnordered and is skipped.
      previous = kUnordered;
    } else {
      previous = quality;
    }
  }
  if (!hasFull)
    markers.push_back(
        std::make_unique<TQuestionMarker>(ResStrAnsi(QuestionCheckStr::NoFullQualityPattern)));
  return markers.size() > before;
}

bool TTextPredicateVerifierForSimpleQuestion::Verify(const TQuestion& question,
                                                     const TQuestionPredicate& predicate,
                                                     TQuestionMarkerList& markers) const {
  const AnsiString needle =
      Cp1251::UpperCase(PredicateAs<TTextQuestionPredicate>(predicate).Text());
  // An empty needle would match without moving the search on, so the inner loop below would not
  // end.
  if (needle.empty()) return false;
  const TCompositeTextPattern& patterns = QuestionAs<TSimpleQuestion>(question).RightAnswer();
  const auto length = static_cast<int32_t>(needle.size());
  bool found = false;
  for (int i = 0; i < patterns.Count(); ++i) {
    const AnsiString criterion = patterns.Get(i).GetCriterionText();
    const AnsiString haystack = Cp1251::UpperCase(criterion);
    // Resuming after the whole hit keeps hits apart: "aa" is found in "aaaa" at 0 and 2, in "aaa"
    // only at 0.
    for (size_t at = haystack.find(needle); at != AnsiString::npos;
         at = haystack.find(needle, at + needle.size())) {
      auto marker = std::make_unique<TSimpleQuestionAnswerMarker>(criterion, i);
      // The highlight counts from 1 and the spot from 0: a hit at offset 4 gives 5 and 4.
      marker->SetHighlightStart(static_cast<int32_t>(at) + 1);
      marker->SetHighlightLength(length);
      marker->SetSpotStart(static_cast<int32_t>(at));
      marker->SetSpotLength(length);
      markers.push_back(std::move(marker));
      found = true;
    }
  }
  return found;
}

}  // namespace kv
