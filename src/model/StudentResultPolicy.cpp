/*
 * Keeps the flags that decide which results a student sees, and saves, loads and clears them
 * through one shared visitor. Because that visitor fixes the order, a flag is found in a record by
 * its position, not by its name.
 */
#include "model/StudentResultPolicy.h"

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"

namespace kv {

// The one list of the flags in record order, so that writing and reading cannot drift apart.
template <typename Policy, typename Visit>
void TkvStudentResultPolicy::ForEachFlag(Policy& p, Visit&& visit) {
  // Policy is deduced as const when saving and non-const when loading or resetting, so one list
  // serves both. Swapping two lines here would make existing records load those two values into
  // each other's flags.
  visit(p.ResultsAvailable, "ResultsAvailable");
  visit(p.TotalPartRightAvailable, "TotalPartRightAvailable");
  visit(p.TotalWeightRightAvailable, "TotalWeightRightAvailable");
  visit(p.TotalMarkAvailable, "TotalMarkAvailable");
  visit(p.QuestionResultsAvailable, "QuestionResultsAvailable");
  visit(p.QuestionPartRightAvailable, "QuestionPartRightAvailable");
  visit(p.QuestionWeightAvailable, "QuestionWeightAvailable");
  visit(p.QuestionRightAnswerAvailable, "QuestionRightAnswerAvailable");
  visit(p.SectionResultsAvailable, "SectionResultsAvailable");
  visit(p.SectionPartRightAvailable, "SectionPartRightAvailable");
  visit(p.SectionWeightRightAvailable, "SectionWeightRightAvailable");
  visit(p.SectionQuestionCountAvailable, "SectionQuestionCountAvailable");
  visit(p.SectionQuestionsAvailable, "SectionQuestionsAvailable");
}

void TkvStudentResultPolicy::Assign(const TkvStudentResultPolicy& source) {
  AssignObject(*this, source);
}

void TkvStudentResultPolicy::Reset() {
  ForEachFlag(*this, [](bool& flag, const char*) { flag = false; });
}

void TkvStudentResultPolicy::Save(TBagWriter& writer) const {
  writer.WriteFormat(1);
  ForEachFlag(*this, [&](const bool& flag, const char* name) { writer.WriteBoolean(flag, name); });
}

void TkvStudentResultPolicy::Load(TBagReader& reader) {
  CheckFormat(reader.ReadFormat() <= 1);
  // The name is ignored: the first boolean goes to ResultsAvailable, the thirteenth to
  // SectionQuestionsAvailable.
  ForEachFlag(*this, [&](bool& flag, const char*) { flag = reader.ReadBoolean(); });
}

}  // namespace kv
