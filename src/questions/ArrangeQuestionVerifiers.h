// The classification question's checks and text search for the predicate framework: the marker
// that points at a category's title or item, the problem verifier and the text verifier.
#pragma once

#include <cstdint>

#include "model/QuestionMarker.h"
#include "model/QuestionPredicate.h"

namespace kv {

// Points at category CategoryIndex (>= 0) and there at item ItemIndex of its Data, or at its
// Title when ItemIndex is -1; smaller values are internal errors.
class TArrangeQuestionItemMarker : public TSpotQuestionMarker {
  KV_CLASS(TArrangeQuestionItemMarker, TSpotQuestionMarker)

 public:
  static constexpr int32_t kTitle = -1;

  TArrangeQuestionItemMarker() = default;
  TArrangeQuestionItemMarker(AnsiString text, int32_t categoryIndex, int32_t itemIndex);

  int32_t CategoryIndex() const { return category_index_; }
  void SetCategoryIndex(int32_t value);
  int32_t ItemIndex() const { return item_index_; }
  void SetItemIndex(int32_t value);

 private:
  int32_t category_index_ = 0;
  int32_t item_index_ = 0;
};

// ProblemQuestionPredicate for ArrangeQuestion: category by category, 65209 on a title without
// content and 65210 on every item without content; then question marker 65211 with fewer than
// two categories and 65212 when no category has an item.
class TProblemPredicateVerifierForArrangeQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TProblemPredicateVerifierForArrangeQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

// TextQuestionPredicate for ArrangeQuestion: category by category, every hit in the title and
// then in each item, as a TArrangeQuestionItemMarker with the hit's snippet. The offered items
// (Right) are not searched.
class TTextPredicateVerifierForArrangeQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TTextPredicateVerifierForArrangeQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

}  // namespace kv
