// The ordering question's checks and text search for the predicate framework: the marker
// that points at an item, the problem verifier and the text verifier.
#pragma once

#include <cstdint>

#include "model/QuestionMarker.h"
#include "model/QuestionPredicate.h"

namespace kv {

// Points at item ItemIndex (>= 0; a negative index is an internal error) of Sequence
// (IsSequenceItem) or of Trash.
class TSequenceQuestionItemMarker : public TSpotQuestionMarker {
  KV_CLASS(TSequenceQuestionItemMarker, TSpotQuestionMarker)

 public:
  TSequenceQuestionItemMarker() = default;
  TSequenceQuestionItemMarker(AnsiString text, bool isSequenceItem, int32_t itemIndex);

  bool IsSequenceItem() const { return is_sequence_item_; }
  void SetIsSequenceItem(bool value) { is_sequence_item_ = value; }
  int32_t ItemIndex() const { return item_index_; }
  void SetItemIndex(int32_t value);

 private:
  bool is_sequence_item_ = false;
  int32_t item_index_ = 0;
};

// ProblemQuestionPredicate for SequenceQuestion: 65185 on every Sequence item and then every
// Trash item without content; question marker 65186 when a session would place no item or offer
// fewer than two (a = SequenceItemsUsed capped at the Sequence count, or that count when it is
// 0; a = 0 or a + Trash count < 2).
class TProblemPredicateVerifierForSequenceQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TProblemPredicateVerifierForSequenceQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

// TextQuestionPredicate for SequenceQuestion: every hit in the Sequence items, then in the Trash
// items, as a TSequenceQuestionItemMarker with the hit's snippet.
class TTextPredicateVerifierForSequenceQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TTextPredicateVerifierForSequenceQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

}  // namespace kv
