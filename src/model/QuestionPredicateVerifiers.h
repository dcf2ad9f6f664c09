// The verifiers of the general predicates (QuestionPredicates.h, CompositeQuestionPredicate.h)
// and the paper question's problem and text checks. Each is registered with the class registry
// with the predicate class and question class it serves (catQuestionPredicateVerifier); the
// question kinds add their own verifiers for the problem and text predicates.
#pragma once

#include "model/QuestionPredicate.h"

namespace kv {

// TrueQuestionPredicate for every question: always true.
class TTruePredicateVerifierForQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TTruePredicateVerifierForQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

// AndOrQuestionPredicate for every question. With IsAnd the children are asked in order
// and the first unsatisfied one ends the walk with false (so does having no children); without
// it every child is asked and any satisfied one makes it true. The children's markers reach
// `markers`, in order, only when the result is true.
class TAndOrPredicateVerifierForQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TAndOrPredicateVerifierForQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

// WeightQuestionPredicate: MinWeight <= Points <= MaxWeight.
class TWeightPredicateVerifierForQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TWeightPredicateVerifierForQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

// TypeQuestionPredicate: the question's own bag type name equals QuestionClassName,
// letter case ignored.
class TTypePredicateVerifierForQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TTypePredicateVerifierForQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

// ModifierQuestionPredicate: over the question's own Modifiers only.
class TModifierPredicateVerifierForQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TModifierPredicateVerifierForQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

// TagQuestionPredicate: the question's Tag equals the predicate's.
class TTagPredicateVerifierForQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TTagPredicateVerifierForQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

// EnabledQuestionPredicate: the question is not Disabled.
class TEnabledPredicateVerifierForQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TEnabledPredicateVerifierForQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

// DisabledQuestionPredicate: the question is Disabled.
class TDisabledPredicateVerifierForQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TDisabledPredicateVerifierForQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

// LabelQuestionPredicate: Expression.Matches over the question's labels; the expression's
// errors pass on.
class TLabelPredicateVerifierForQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TLabelPredicateVerifierForQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

// ProblemQuestionPredicate for every paper question: a question paper without content gives a
// TContentPaperQuestionMarker with resource string 65222 "Не задан текст вопроса.".
class TProblemPredicateVerifierForPaperQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TProblemPredicateVerifierForPaperQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

// TextQuestionPredicate for every paper question: one TContentPaperQuestionMarker per hit in
// the question paper (TSearchHelper::FindInPaper).
class TTextPredicateVerifierForPaperQuestion : public TQuestionPredicateVerifier {
  KV_CLASS(TTextPredicateVerifierForPaperQuestion, TQuestionPredicateVerifier)

 public:
  bool Verify(const TQuestion& question, const TQuestionPredicate& predicate,
              TQuestionMarkerList& markers) const override;
};

}  // namespace kv
