// The general question predicates: conditions on what every question has. Their verifiers are in
// QuestionPredicateVerifiers.h; the question kinds add verifiers for the problem and text
// predicates.
//
// Bag records, after the TQuestionPredicate level ("FMT" 1 at every level; formats 0 and 1 are
// read, a newer one fails with the unknown-format error, resource string 65264):
//   TTrueQuestionPredicate                  nothing
//   TProblemQuestionPredicate,
//   TEnabledQuestionPredicate,
//   TDisabledQuestionPredicate              "FMT" 1
//   TWeightQuestionPredicate                "FMT" 1; "INT" "MinWeight"; "INT" "MaxWeight"
//   TTypeQuestionPredicate                  "FMT" 1; "STR" "QuestionClassName"
//   TModifierQuestionPredicate              "FMT" 1; "STR" "ModifierClassName"
//   TTagQuestionPredicate                   "FMT" 1; "I64" "Tag"
//   TTextQuestionPredicate                  "FMT" 1; "STR" "Text"
//   TLabelQuestionPredicate                 "FMT" 1; "OBJ" "Expression" ("LabelExpression")
// A stored negative weight or tag fails the setter's internal check.
#pragma once

#include <cstdint>
#include <memory>

#include "model/QuestionPredicate.h"
#include "persist/AnsiString.h"

namespace kv {

class TLabelExpression;

// Every question.
class TTrueQuestionPredicate : public TQuestionPredicate {
  KV_CLASS(TTrueQuestionPredicate, TQuestionPredicate)
};

// The question has at least one problem (no text, too few options, no right answer, ...); the
// markers carry the problems' messages.
class TProblemQuestionPredicate : public TQuestionPredicate {
  KV_CLASS(TProblemQuestionPredicate, TQuestionPredicate)

 public:
  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;
};

// The question is not Disabled.
class TEnabledQuestionPredicate : public TQuestionPredicate {
  KV_CLASS(TEnabledQuestionPredicate, TQuestionPredicate)

 public:
  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;
};

// The question is Disabled.
class TDisabledQuestionPredicate : public TQuestionPredicate {
  KV_CLASS(TDisabledQuestionPredicate, TQuestionPredicate)

 public:
  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;
};

// MinWeight <= Points <= MaxWeight.
class TWeightQuestionPredicate : public TQuestionPredicate {
  KV_CLASS(TWeightQuestionPredicate, TQuestionPredicate)

 public:
  int32_t MinWeight() const { return min_weight_; }
  // A negative value is an internal error (assertion).
  void SetMinWeight(int32_t value);
  int32_t MaxWeight() const { return max_weight_; }
  void SetMaxWeight(int32_t value);

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;
  // MinWeight 1, MaxWeight 1000: the whole range of question weights.
  void InitNew() override;

 private:
  int32_t min_weight_ = 0;
  int32_t max_weight_ = 0;
};

// The question's own class has this bag type name (letter case ignored; ancestors do not count).
class TTypeQuestionPredicate : public TQuestionPredicate {
  KV_CLASS(TTypeQuestionPredicate, TQuestionPredicate)

 public:
  const AnsiString& QuestionClassName() const { return question_class_name_; }
  void SetQuestionClassName(const AnsiString& value) { question_class_name_ = value; }

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

 private:
  AnsiString question_class_name_;
};

// Empty ModifierClassName: the question's own modifier list is not empty; otherwise that list
// holds a modifier of this bag type name (letter case ignored). Sections' modifiers do not count.
class TModifierQuestionPredicate : public TQuestionPredicate {
  KV_CLASS(TModifierQuestionPredicate, TQuestionPredicate)

 public:
  const AnsiString& ModifierClassName() const { return modifier_class_name_; }
  void SetModifierClassName(const AnsiString& value) { modifier_class_name_ = value; }

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

 private:
  AnsiString modifier_class_name_;
};

// The question's Tag equals Tag.
class TTagQuestionPredicate : public TQuestionPredicate {
  KV_CLASS(TTagQuestionPredicate, TQuestionPredicate)

 public:
  int64_t Tag() const { return tag_; }
  // A negative value is an internal error (assertion).
  void SetTag(int64_t value);

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

 private:
  int64_t tag_ = 0;
};

// Text occurs in the question's content (letter case ignored); the markers point at the hits.
class TTextQuestionPredicate : public TQuestionPredicate {
  KV_CLASS(TTextQuestionPredicate, TQuestionPredicate)

 public:
  const AnsiString& Text() const { return text_; }
  void SetText(const AnsiString& value) { text_ = value; }

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

 private:
  AnsiString text_;
};

// The question's labels satisfy Expression.
class TLabelQuestionPredicate : public TQuestionPredicate {
  KV_CLASS(TLabelQuestionPredicate, TQuestionPredicate)

 public:
  TLabelQuestionPredicate();
  ~TLabelQuestionPredicate() override;

  // Never null; owned.
  TLabelExpression& Expression() { return *expression_; }
  const TLabelExpression& Expression() const { return *expression_; }

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

 private:
  std::unique_ptr<TLabelExpression> expression_;
};

}  // namespace kv
