#include "model/QuestionProblems.h"

#include "model/QuestionMarker.h"
#include "model/QuestionPredicates.h"

namespace kv {

std::vector<AnsiString> ListQuestionProblems(const TQuestion& question) {
  // A predicate of its own per call: its verifier list is read from the registry as it is now.
  const TProblemQuestionPredicate problems;
  TQuestionMarkerList markers;
  problems.IsSatisfiedBy(question, markers);
  std::vector<AnsiString> messages;
  messages.reserve(markers.size());
  for (const auto& marker : markers) messages.push_back(marker->Text());
  return messages;
}

}  // namespace kv
