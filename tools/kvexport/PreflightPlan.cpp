// The plan step of the pre-flight check.
#include <fmt/format.h>

#include "PreflightSteps.h"
#include "model/LabelExpression.h"
#include "model/Question.h"
#include "model/kvSection.h"
#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "persist/Cp1251.h"
#include "session/kvPlan.h"
#include "session/kvRuntimeSupport.h"

namespace kv {

// Works in stages, each of which returns as soon as it has added an error: count the enabled and
// available questions, compare each section with the draw, then build a trial plan. Past the first
// three checks at least one question is known to be available.
void CheckPlan(TPreflightSubject& subject, TPreflightReport& report) {
  TkvSection& root = subject.test.Section();
  const TkvWorkConfiguration& configuration = subject.profile.Configuration();
  int enabled = 0;
  int available = 0;
  // An exception from the availability test is reported as a fault of the label filter and ends
  // the step, since no count could be relied on after it.
  try {
    for (int i = 0; i < root.FlatQuestionCount(); ++i) {
      const TQuestion& question = root.FlatQuestions(i);
      if (question.Disabled()) continue;
      ++enabled;
      if (TkvRuntimeSupport::IsQuestionAvailable(question, subject.profile)) ++available;
    }
  } catch (const std::exception& e) {
    report.Add(TFindingLevel::Error, "", "the profile's label filter", e.what());
    return;
  }
  if (enabled == 0) {
    report.Add(TFindingLevel::Error, "", "the test",
               root.FlatQuestionCount() == 0 ? "the test has no question"
                                             : "every question of the test is disabled");
    return;
  }
  if (available == 0) {
    report.Add(TFindingLevel::Error, "", "the profile's label filter",
               fmt::format("\"{}\" selects none of the {} usable question(s)",
                           Cp1251::ToUtf8(configuration.LabelExpression().Text()), enabled));
    return;
  }
  // A draw of zero or less skips the section comparison altogether.
  if (const int32_t draw = configuration.QuestionsPerSection(); draw > 0) {
    std::vector<TkvSection*> sections;
    root.CollectSections(sections, true);
    for (const TkvSection* section : sections) {
      int own = 0;
      for (int i = 0; i < section->QuestionCount(); ++i)
        if (TkvRuntimeSupport::IsQuestionAvailable(section->Questions(i), subject.profile)) ++own;
      // With a draw of 5, a section with 3 usable questions is warned about, one with 5 or more is
      // fine, and one with none stays silent.
      if (own == 0 || own >= draw) continue;
      const std::string name =
          section->Parent()
              ? "section \"" + Cp1251::ToUtf8(TkvSection::DisplayName(section->Name())) + "\""
              : std::string("the test's own questions");
      report.Add(TFindingLevel::Warning, "", name,
                 fmt::format("the profile draws {} question(s) from each section, but this one "
                             "has only {} usable; every session gets all {}",
                             draw, own, own));
    }
  }
  // Every error found above has already returned, so a count above zero here comes from what the
  // report held when this function was called.
  if (report.Count(TFindingLevel::Error) > 0) {
    report.Add(TFindingLevel::Note, "", "the plan", "not built because of the errors above");
    return;
  }
  try {
    // The plan is built only to prove that it can be and to read its totals; it is dropped at the
    // end of the block.
    const std::unique_ptr<TkvPlan> plan = TkvPlan::Build(subject.test, subject.profile);
    report.Add(TFindingLevel::Note, "", "the plan",
               fmt::format("a session gets {} question(s) of total weight {}", plan->Count(),
                           plan->TotalWeight()));
  } catch (const std::exception& e) {
    report.Add(TFindingLevel::Error, "", "the plan", e.what());
  }
}

}  // namespace kv
