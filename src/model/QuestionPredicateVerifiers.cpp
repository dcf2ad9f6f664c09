/*
 * Decides the general predicates for any question, plus the problem and text checks for paper
 * questions. Each Verify obtains its predicate through PredicateAs, which asserts on a wrong
 * class, and tests the question against it without keeping state. The and/or verifier calls
 * IsSatisfiedBy on its children, so nested conditions recurse through the framework. New markers
 * originate in the problem and text checks; the and/or verifier only passes on what its children
 * found.
 */
#include "model/QuestionPredicateVerifiers.h"

#include <memory>

#include "model/CompositeQuestionPredicate.h"
#include "model/LabelExpression.h"
#include "model/LabelProvider.h"
#include "model/Modifier.h"
#include "model/ModifierList.h"
#include "model/PaperQuestion.h"
#include "model/PredicateStrings.h"
#include "model/Question.h"
#include "model/QuestionPredicates.h"
#include "model/SearchHelper.h"
#include "paper/Paper.h"
#include "persist/Cp1251.h"

namespace kv {

bool TTruePredicateVerifierForQuestion::Verify(const TQuestion&,
                                               const TQuestionPredicate& predicate,
                                               TQuestionMarkerList&) const {
  // The returned reference is not needed; the call is there for its class check.
  PredicateAs<TTrueQuestionPredicate>(predicate);
  return true;
}

bool TAndOrPredicateVerifierForQuestion::Verify(const TQuestion& question,
                                                const TQuestionPredicate& predicate,
                                                TQuestionMarkerList& markers) const {
  const auto& composite = PredicateAs<TAndOrQuestionPredicate>(predicate);
  // Children write to a private list because an early child may add markers before a later one
  // fails. If the first of two adds two markers and the second answers false, both are dropped
  // with this list and the caller's stays untouched, as IsSatisfiedBy asserts for a false answer.
  TQuestionMarkerList found;
  bool result = false;
  if (composite.IsAnd()) {
    // Without children the result starts false and the loop never runs. Otherwise it starts true
    // and doubles as the loop condition: when the second of three children fails, the third is not
    // asked.
    result = composite.Count() > 0;
    for (int i = 0; i < composite.Count() && result; ++i)
      result = composite.Items(i).IsSatisfiedBy(question, found);
  } else {
    // There is no early exit here, since a child after the first satisfied one may have markers of
    // its own to contribute.
    for (int i = 0; i < composite.Count(); ++i)
      if (composite.Items(i).IsSatisfiedBy(question, found)) result = true;
  }
  // Ownership moves marker by marker behind whatever the caller's list already holds; the emptied
  // pointers left in the local list are harmless to destroy.
  if (result)
    for (auto& marker : found) markers.push_back(std::move(marker));
  return result;
}

bool TWeightPredicateVerifierForQuestion::Verify(const TQuestion& question,
                                                 const TQuestionPredicate& predicate,
                                                 TQuestionMarkerList&) const {
  const auto& weight = PredicateAs<TWeightQuestionPredicate>(predicate);
  // Both bounds are inclusive: with 2 and 5, questions of 2 and 5 points match and one of 6 does
  // not. A minimum above the maximum matches nothing.
  return weight.MinWeight() <= question.Points() && question.Points() <= weight.MaxWeight();
}

bool TTypePredicateVerifierForQuestion::Verify(const TQuestion& question,
                                               const TQuestionPredicate& predicate,
                                               TQuestionMarkerList&) const {
  const auto& type = PredicateAs<TTypeQuestionPredicate>(predicate);
  // Only the question's own class is compared, so a question of a derived class does not match its
  // parent's name.
  return Cp1251::SameText(StoredClassName(question.ClassType()), type.QuestionClassName());
}

bool TModifierPredicateVerifierForQuestion::Verify(const TQuestion& question,
                                                   const TQuestionPredicate& predicate,
                                                   TQuestionMarkerList&) const {
  const auto& modifier = PredicateAs<TModifierQuestionPredicate>(predicate);
  const TkvModifierList& modifiers = question.Modifiers();
  // An empty class name stands for any modifier, so having at least one is enough.
  if (modifier.ModifierClassName().empty()) return modifiers.Count() > 0;
  for (int i = 0; i < modifiers.Count(); ++i)
    if (Cp1251::SameText(StoredClassName(modifiers.Items(i).ClassType()),
                         modifier.ModifierClassName()))
      return true;
  return false;
}

bool TTagPredicateVerifierForQuestion::Verify(const TQuestion& question,
                                              const TQuestionPredicate& predicate,
                                              TQuestionMarkerList&) const {
  return question.Tag() == PredicateAs<TTagQuestionPredicate>(predicate).Tag();
}

bool TEnabledPredicateVerifierForQuestion::Verify(const TQuestion& question,
                                                  const TQuestionPredicate& predicate,
                                                  TQuestionMarkerList&) const {
  PredicateAs<TEnabledQuestionPredicate>(predicate);
  // The exact opposite of the disabled check below, so a question satisfies one of the two and not
  // the other.
  return !question.Disabled();
}

bool TDisabledPredicateVerifierForQuestion::Verify(const TQuestion& question,
                                                   const TQuestionPredicate& predicate,
                                                   TQuestionMarkerList&) const {
  PredicateAs<TDisabledQuestionPredicate>(predicate);
  return question.Disabled();
}

bool TLabelPredicateVerifierForQuestion::Verify(const TQuestion& question,
                                                const TQuestionPredicate& predicate,
                                                TQuestionMarkerList&) const {
  const auto& label = PredicateAs<TLabelQuestionPredicate>(predicate);
  // The question supplies the labels through its provider and the expression does the matching, so
  // a change to label rules does not belong here.
  return label.Expression().Matches(*question.MakeLabelProvider());
}

bool TProblemPredicateVerifierForPaperQuestion::Verify(const TQuestion& question,
                                                       const TQuestionPredicate& predicate,
                                                       TQuestionMarkerList& markers) const {
  PredicateAs<TProblemQuestionPredicate>(predicate);
  // True means that a problem was found, so a paper with content answers false, and does so before
  // any marker is added.
  if (QuestionAs<TPaperQuestion>(question).Question().HasContent()) return false;
  markers.push_back(
      std::make_unique<TContentPaperQuestionMarker>(ResStrAnsi(PredicateStr::NoQuestionText)));
  return true;
}

bool TTextPredicateVerifierForPaperQuestion::Verify(const TQuestion& question,
                                                    const TQuestionPredicate& predicate,
                                                    TQuestionMarkerList& markers) const {
  const auto& text = PredicateAs<TTextQuestionPredicate>(predicate);
  // The lambda supplies the marker class, so hits are reported as lying in the question's own
  // paper. The search's answer is returned unchanged, which means the search itself has to leave
  // the markers as they were when it answers false.
  return TSearchHelper::FindInPaperAs(
      QuestionAs<TPaperQuestion>(question).Question(), text.Text(), markers,
      [] { return std::make_unique<TContentPaperQuestionMarker>(); });
}

}  // namespace kv
