// The question-problems step of the pre-flight check: what the question checks report of each
// question. A question that cannot be answered right (no right option, no full-credit pattern, an
// empty text, too few items) stops the export; the two findings a teacher may mean on purpose
// (every option right, patterns not in falling order of credit) are warnings.
#include <string_view>

#include "PreflightSteps.h"
#include "model/Question.h"
#include "model/QuestionProblems.h"
#include "model/kvSection.h"
#include "model/kvTest.h"
#include "persist/Cp1251.h"
#include "questions/QuestionCheckStrings.h"

namespace kv {

namespace {

TFindingLevel LevelOfProblem(const AnsiString& problem) {
  for (const TResString* deliberate :
       {&QuestionCheckStr::AllOptionsRight, &QuestionCheckStr::PatternsOutOfOrder})
    if (problem == ResStrAnsi(*deliberate)) return TFindingLevel::Warning;
  return TFindingLevel::Error;
}

}  // namespace

void CheckQuestionProblems(TPreflightSubject& subject, TPreflightReport& report) {
  TkvSection& root = subject.test.Section();
  for (int i = 0; i < root.FlatQuestionCount(); ++i) {
    const TQuestion& question = root.FlatQuestions(i);
    for (const AnsiString& problem : ListQuestionProblems(question))
      report.Add(LevelOfProblem(problem), subject.PositionOf(question), DescribeQuestion(question),
                 Cp1251::ToUtf8(problem));
  }
}

}  // namespace kv
