// The pre-flight steps over the answer patterns of the text questions.
#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "PreflightSteps.h"
#include "QuestionParts.h"
#include "model/AlterantList.h"
#include "model/ModifierList.h"
#include "model/kvSection.h"
#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "persist/Cp1251.h"
#include "questions/BasicTextPattern.h"
#include "questions/CompositeTextPattern.h"
#include "questions/RegExpTextPattern.h"
#include "questions/SimpleQuestion.h"

namespace kv {

namespace {

// A session variant of the question as the plan makes it (the question's and its sections'
// modifiers, then the profile's), or null when making it fails (the script step reports that).
std::unique_ptr<TQuestion> Variant(TQuestion& question, TkvTestProfile& profile) {
  try {
    TkvAlterantList alterants;
    std::unique_ptr<TQuestion> copy = question.MakeModifiedCopy(alterants);
    profile.ModifierList().ApplyAll(*copy, alterants);
    return copy;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Calls visit for each text question under the root section, in flat order; questions of other
// types fail the cast and are passed over.
template <typename Visit>
void ForEachTextQuestion(TPreflightSubject& subject, Visit&& visit) {
  TkvSection& root = subject.test.Section();
  for (int i = 0; i < root.FlatQuestionCount(); ++i)
    if (auto* typed = dynamic_cast<TSimpleQuestion*>(&root.FlatQuestions(i))) visit(*typed);
}

// Rounds to a whole percent for the messages only, so 0.333 shows as 33%; the checks compare the
// unrounded grades.
std::string Percent(float grade) { return fmt::format("{}%", std::nearbyint(grade * 100)); }

}  // namespace

// Tries to compile each expression of the text questions. An expression with placeholders is not
// yet the one a student's answer meets, so in that case the patterns are taken from a session
// variant, with one set of values filled in; otherwise the question's own patterns do and no
// variant is made.
void CheckRegularExpressions(TPreflightSubject& subject, TPreflightReport& report) {
  ForEachTextQuestion(subject, [&](TSimpleQuestion& question) {
    std::vector<const TRegExpTextPattern*> patterns;
    CollectRegExpPatterns(question.RightAnswer(), patterns);
    bool placeholders = false;
    for (const TRegExpTextPattern* p : patterns)
      placeholders = placeholders || !PlaceholdersIn(p->RegExp()).empty();
    // Declared outside the block because the collected pointers lead into the variant and are used
    // in the loop below.
    std::unique_ptr<TQuestion> variant;
    if (placeholders) {
      variant = Variant(question, subject.profile);
      if (!variant) return;
      // Drops the pointers to the original's patterns, or the unfilled expressions would be tried
      // as well.
      patterns.clear();
      CollectRegExpPatterns(dynamic_cast<TSimpleQuestion&>(*variant).RightAnswer(), patterns);
    }
    for (const TRegExpTextPattern* p : patterns) {
      try {
        // The match against an empty text only forces the expression to compile; its outcome is
        // ignored and an exception is the sign of failure.
        p->MatchOutcome(AnsiString());
      } catch (const std::exception& e) {
        report.Add(TFindingLevel::Error, subject.PositionOf(question), DescribeQuestion(question),
                   fmt::format("the regular expression \"{}\" does not compile: {}",
                               Cp1251::ToUtf8(p->RegExp()), e.what()));
      }
    }
  });
}

// Grades a question's plain answers with the question's own patterns, to find answers that would
// not get the credit they promise. The work is done on a session variant, while findings name the
// original question, since positions are known only for that one.
void CheckTypedAnswers(TPreflightSubject& subject, TPreflightReport& report) {
  ForEachTextQuestion(subject, [&](TSimpleQuestion& question) {
    // Must outlive the pattern pointers gathered below, which lead into it.
    const std::unique_ptr<TQuestion> variant = Variant(question, subject.profile);
    if (!variant) return;
    const TCompositeTextPattern& patterns = dynamic_cast<TSimpleQuestion&>(*variant).RightAnswer();
    const std::string position = subject.PositionOf(question);
    const std::string where = DescribeQuestion(question);
    std::vector<const TBasicTextPattern*> basics;
    CollectBasicPatterns(patterns, basics);
    std::vector<const TRegExpTextPattern*> regexps;
    CollectRegExpPatterns(patterns, regexps);
    if (basics.empty() && regexps.empty()) {
      report.Add(TFindingLevel::Error, position, where,
                 "the question has no answer pattern: no answer can be right");
      // Without this return the best grade would stay 0 and a second finding would follow for the
      // same cause.
      return;
    }
    float best = 0;
    for (const TBasicTextPattern* p : basics) best = std::max(best, p->Quality());
    for (const TRegExpTextPattern* p : regexps) best = std::max(best, p->Quality());
    // Both kinds of pattern count here: grades of 0.5 and 0.8 give a warning that names 80%, while
    // a single pattern at 1.0 is enough for silence.
    if (best < 1.0f)
      report.Add(TFindingLevel::Warning, position, where,
                 fmt::format("no answer gets full credit: the best grade a pattern gives is {}",
                             Percent(best)));
    // The plain patterns' texts are sample answers: an expression that gives up on one (it
    // backtracks past the match limit) would grade that answer as not fitting.
    for (const TRegExpTextPattern* r : regexps)
      for (const TBasicTextPattern* p : basics) {
        bool givesUp = false;
        try {
          givesUp = r->HitsMatchLimit(p->CriterionText());
        } catch (const std::exception&) {
          continue;  // an expression that does not compile is the other step's error
        }
        if (givesUp)
          report.Add(TFindingLevel::Warning, position, where,
                     fmt::format("the regular expression \"{}\" gives up on the answer \"{}\" "
                                 "(it backtracks past the match limit): such an answer is graded "
                                 "as not fitting",
                                 Cp1251::ToUtf8(r->RegExp()), Cp1251::ToUtf8(p->CriterionText())));
      }
    // Taken from the plain patterns alone, as an expression offers no sample text to grade. Plain
    // answers worth 0.5 are thus still tested beside an expression worth 1.0.
    float bestBasic = 0;
    for (const TBasicTextPattern* p : basics) bestBasic = std::max(bestBasic, p->Quality());
    for (const TBasicTextPattern* p : basics) {
      // Only the top plain answers are tested, ties included. The exact comparison works because
      // bestBasic is a copy of one of these values; when it is 0 there is no credit to check.
      if (p->Quality() != bestBasic || bestBasic == 0) continue;
      float grade = 0;
      try {
        // The whole set is matched, not just the pattern the answer came from, so the grade shows
        // the effect of the other patterns. If an earlier one worth 0.5 takes the text of an
        // answer worth 1.0, the grade is 0.5 and the warning below follows.
        grade = patterns.Match(p->CriterionText());
      } catch (const std::exception& e) {
        report.Add(TFindingLevel::Error, position, where,
                   fmt::format("grading the answer \"{}\" fails: {}",
                               Cp1251::ToUtf8(p->CriterionText()), e.what()));
        continue;
      }
      // A higher grade than the pattern's own is accepted without a finding.
      if (grade >= p->Quality()) continue;
      report.Add(
          TFindingLevel::Warning, position, where,
          fmt::format("the right answer \"{}\" gets {} from the question's patterns, "
                      "not the {} of its own pattern{}",
                      Cp1251::ToUtf8(p->CriterionText()), Percent(grade), Percent(p->Quality()),
                      grade > 0 ? ": an earlier pattern takes it first"
                                : ": it does not fit its own pattern"));
    }
  });
}

}  // namespace kv
