// The matching question's checks and text search for the predicate framework: the marker that
// points at an item, the problem verifier and the text verifier.
#pragma once

#include <cstdint>

#include "model/QuestionMarker.h"
#include "model/QuestionPredicate.h"

namespace kv {

// Points at item ItemIndex (>= 0; a negative index is an internal error) of Left (IsLeftItem) or
// of Right.
class TBindQuestionItemMarker : public TSpotQuestionMarker {
  KV_CLASS(TBindQuestionItemMarker, TSpotQuestionMarker)

 public:
  TBindQuestionItemMarker() = default;
  TBindQuestionItemMarker(AnsiString text, bool isLeftItem, int32_t itemIndex);

  bool IsLeftItem() const { return is_left_item_; }
  void SetIsLeftItem(bool value) { is_left_item_ = value; }
  int32_t ItemIndex() const { return item_index_; }
  void SetItemIndex(int32_t value);

 private:
  bool is_left_item_ = false;
  int32_t item_index_ = 0;
};

// ProblemQuestionPredicate for BindQuestion: 65214 on every item without content, index by
// index the left item before the right one; question marker 65215 when a session would use no
// left item, or one left item with one right item to choose from. A question with more left
// items than right ones cannot be drawn for a session at all: it gets 65215 too.
class TProblemPredicateVerifierForBindQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TProblemPredicateVerifierForBindQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

// TextQuestionPredicate for BindQuestion: index by index, every hit in the left item and then in
// the right item, as a TBindQuestionItemMarker with the hit's snippet.
class TTextPredicateVerifierForBindQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TTextPredicateVerifierForBindQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

}  // namespace kv
