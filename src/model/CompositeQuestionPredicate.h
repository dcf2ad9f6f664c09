// Composite predicates: an ordered owning list of child predicates, and the AND/OR of them.
//
// Bag records, after the TQuestionPredicate level:
//   TCompositeQuestionPredicate  "FMT" 1; "INT" "PredicateCount"; then "OBJ" "Predicates[%d]"
//                                (0-based) per child in order, each record's type name naming a
//                                class derived from TQuestionPredicate
//   TAndOrQuestionPredicate      the composite's elements, then "FMT" 1; "BLN" "IsAnd"
// Formats 0 and 1 are read. Reading and writing nest, so both call CheckStackDepth: a
// pathologically deep record fails with "Превышена допустимая глубина вложенности.".
#pragma once

#include <memory>
#include <vector>

#include "model/QuestionPredicate.h"

namespace kv {

class TCompositeQuestionPredicate : public TQuestionPredicate {
  KV_CLASS(TCompositeQuestionPredicate, TQuestionPredicate)

 public:
  TCompositeQuestionPredicate();
  ~TCompositeQuestionPredicate() override;

  int Count() const { return static_cast<int>(predicates_.size()); }
  // An index outside 0 .. Count() - 1 is an internal error (assertion).
  TQuestionPredicate& Items(int index) const;
  // Takes the predicate over (the caller's pointer is cleared) and appends it. A null predicate
  // is an internal error.
  void Add(std::unique_ptr<TQuestionPredicate>&& predicate);
  // Frees every child.
  void Clear();

  void SaveToBag(TBagWriter& writer) const override;
  // Empties the list, then creates each child by its record's type name (class registry, base
  // TQuestionPredicate) and reads it; fails with the registry's errors for an unknown or foreign
  // class and with the child's own errors.
  void LoadFromBag(TBagReader& reader) override;

 private:
  std::vector<std::unique_ptr<TQuestionPredicate>> predicates_;
};

// Satisfied when all children are (IsAnd; never without children) or when any child is.
class TAndOrQuestionPredicate : public TCompositeQuestionPredicate {
  KV_CLASS(TAndOrQuestionPredicate, TCompositeQuestionPredicate)

 public:
  bool IsAnd() const { return is_and_; }
  void SetIsAnd(bool value) { is_and_ = value; }

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // IsAnd, and one new TTextQuestionPredicate as the only child.
  void InitNew() override;

 private:
  bool is_and_ = false;
};

}  // namespace kv
