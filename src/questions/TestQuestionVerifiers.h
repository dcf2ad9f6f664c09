// The multiple-choice question's checks and text search for the predicate framework: the marker
// that points at an option, the problem verifier and the text verifier.
#pragma once

#include <cstdint>

#include "model/QuestionMarker.h"
#include "model/QuestionPredicate.h"

namespace kv {

// Points at option AnswerIndex (>= 0; a negative index is an internal error).
class TTestQuestionAnswerMarker : public TSpotQuestionMarker {
  KV_CLASS(TTestQuestionAnswerMarker, TSpotQuestionMarker)

 public:
  TTestQuestionAnswerMarker() = default;
  TTestQuestionAnswerMarker(AnsiString text, int32_t answerIndex);

  int32_t AnswerIndex() const { return answer_index_; }
  void SetAnswerIndex(int32_t value);

 private:
  int32_t answer_index_ = 0;
};

// ProblemQuestionPredicate for TestQuestion, in this order:
//   fewer than 2 options                    question marker 65196
//   each option without content             TTestQuestionAnswerMarker 65195
//   2 or more options and no right one      question marker 65197
//   2 or more options, every one right      question marker 65199, and no further check
//   otherwise, with 2 or more right ones    65198 on the first right option that says "no
//                                           option is right" (kNoCorrectAnswerOption)
class TProblemPredicateVerifierForTestQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TProblemPredicateVerifierForTestQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

// TextQuestionPredicate for TestQuestion: every hit in every option, options in order, as a
// TTestQuestionAnswerMarker with the hit's snippet. The question text is the paper question's
// verifier's.
class TTextPredicateVerifierForTestQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TTextPredicateVerifierForTestQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

}  // namespace kv
