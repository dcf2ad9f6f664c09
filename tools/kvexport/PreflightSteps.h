// The steps of the pre-flight check (Preflight.h lists them in order).
#pragma once

#include "Preflight.h"

namespace kv {

// Lists what the question checks find in every question (an empty text, no right option, too few
// items, ...): errors, except the findings a teacher may mean on purpose, which are warnings.
void CheckQuestionProblems(TPreflightSubject& subject, TPreflightReport& report);

// Compiles every script (of the questions, the sections and the profile) and runs it
// kScriptTrialRuns times: a compile or run error is an error; the range of each variable's
// values is a note; a placeholder in a question's texts that no script of the question fills is
// a warning.
void CheckScripts(TPreflightSubject& subject, TPreflightReport& report);

// Compiles every regular expression of the text questions (in a session variant when the
// expression holds placeholders): one that does not compile is an error.
void CheckRegularExpressions(TPreflightSubject& subject, TPreflightReport& report);

// Grades the right answer of every text question, in a session variant, against the question's
// own patterns: the text of each best-graded plain pattern must get that pattern's grade (an
// earlier pattern that takes it, or wildcards that do not fit it, is a warning), and a question
// where no answer gets full credit is a warning.
void CheckTypedAnswers(TPreflightSubject& subject, TPreflightReport& report);

// Plans a session as the player would: a test with no usable question, a label filter that
// selects none or does not parse, and a failed plan are errors; a per-section draw larger than a
// section's usable questions is a warning.
void CheckPlan(TPreflightSubject& subject, TPreflightReport& report);

}  // namespace kv
