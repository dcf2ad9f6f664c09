// The text-input question's checks and text search for the predicate framework: the marker
// that points at an answer pattern, the problem verifier and the text verifier.
#pragma once

#include <cstdint>

#include "model/QuestionMarker.h"
#include "model/QuestionPredicate.h"

namespace kv {

// Points at pattern PatternIndex of the question's RightAnswer (>= 0; a negative index is an
// internal error).
class TSimpleQuestionAnswerMarker : public TSpotQuestionMarker {
  KV_CLASS(TSimpleQuestionAnswerMarker, TSpotQuestionMarker)

 public:
  TSimpleQuestionAnswerMarker() = default;
  TSimpleQuestionAnswerMarker(AnsiString text, int32_t patternIndex);

  int32_t PatternIndex() const { return pattern_index_; }
  void SetPatternIndex(int32_t value);

 private:
  int32_t pattern_index_ = 0;
};

// ProblemQuestionPredicate for SimpleQuestion: no patterns gives the question marker 65189 and
// nothing else. Otherwise, pattern by pattern: a criterion text without a visible character
// gives 65190 on the pattern; the first pattern whose quality is above the one before it gives
// 65192 (the order is checked no further). A basic or regexp pattern has its Quality, any other
// kind counts as full and is not ordered. Without a pattern of quality 1: question marker 65191.
class TProblemPredicateVerifierForSimpleQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TProblemPredicateVerifierForSimpleQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

// TextQuestionPredicate for SimpleQuestion: every occurrence of the text in every pattern's
// criterion text (letter case ignored, no overlaps) as a TSimpleQuestionAnswerMarker whose text
// is that criterion text. The question text is the paper question's verifier's.
class TTextPredicateVerifierForSimpleQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TTextPredicateVerifierForSimpleQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

}  // namespace kv
