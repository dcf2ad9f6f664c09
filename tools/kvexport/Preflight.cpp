/*
 * Runs a fixed table of check steps over one test and its profile and turns their findings into
 * readable text. RunPreflight hands the same report to each step in turn; the steps append to it,
 * and the text keeps that order, without sorting by level. PositionOf and DescribeQuestion supply
 * the place and the words by which a finding names its question.
 */
#include "Preflight.h"

#include <array>

#include <fmt/format.h>

#include "PreflightSteps.h"
#include "model/Question.h"
#include "model/kvSection.h"
#include "persist/Cp1251.h"

namespace kv {

namespace {

// The order here is the order of the findings in the report. CheckTypedAnswers passes over
// expressions that do not compile, relying on the regular expression step to report them.
const std::array<TPreflightStep, 5> kSteps{{
    {"question problems", CheckQuestionProblems},
    {"scripts", CheckScripts},
    {"regular expressions", CheckRegularExpressions},
    {"right answers of text questions", CheckTypedAnswers},
    {"plan", CheckPlan},
}};

const char* LevelWord(TFindingLevel level) {
  switch (level) {
    case TFindingLevel::Error: return "error";
    case TFindingLevel::Warning: return "warning";
    default: return "note";
  }
}

// Model messages may hold CR LF; each further line is indented under the finding.
std::string Indented(std::string_view message) {
  std::string out;
  for (size_t i = 0; i < message.size(); ++i) {
    if (message[i] == '\r') continue;
    out += message[i];
    if (message[i] == '\n') out += "    ";
  }
  return out;
}

}  // namespace

void TPreflightReport::Add(TFindingLevel level, std::string position, std::string where,
                           std::string message) {
  findings_.push_back({level, std::move(position), std::move(where), std::move(message)});
}

int TPreflightReport::Count(TFindingLevel level) const {
  int count = 0;
  for (const TFinding& f : findings_) count += f.level == level ? 1 : 0;
  return count;
}

std::string TPreflightReport::Text() const {
  std::string out;
  for (const TFinding& f : findings_) {
    if (!f.position.empty()) out += f.position + ": ";
    out += LevelWord(f.level);
    out += ": ";
    if (!f.where.empty()) out += f.where + ": ";
    out += Indented(f.message) + "\n";
  }
  out += fmt::format("pre-flight check: {} error(s), {} warning(s), {} note(s)\n",
                     Count(TFindingLevel::Error), Count(TFindingLevel::Warning),
                     Count(TFindingLevel::Note));
  return out;
}

std::string TPreflightSubject::PositionOf(const TQuestion& question) const {
  // The lookup is by address, so it takes the test's own question object; a modified copy of it is
  // not in the map and gets an empty position.
  const auto found = questionPositions.find(&question);
  if (found == questionPositions.end()) return {};
  const TSourcePosition& p = found->second;
  return fmt::format("{}:{}:{}", p.file, p.line, p.column);
}

std::string DescribeQuestion(const TQuestion& question) {
  std::string text;
  const TkvSection* section = question.OwnerSection();
  if (section) {
    int index = 0;
    // Found by identity, not by text, and counted from 1.
    for (int i = 0; i < section->QuestionCount(); ++i)
      if (&section->Questions(i) == &question) index = i + 1;
    text = fmt::format("question {}", index);
    std::string path;
    // Walks outward and puts each parent in front: "B" inside "A" gives "A" / "B". The loop stops
    // before the section without a parent, so a question directly in the root gets no section
    // path.
    for (const TkvSection* s = section; s && s->Parent(); s = s->Parent())
      path = "\"" + Cp1251::ToUtf8(TkvSection::DisplayName(s->Name())) + "\"" +
             (path.empty() ? "" : " / " + path);
    if (!path.empty()) text += " of section " + path;
  } else {
    text = "question";
  }
  AnsiString words = question.GetText();
  constexpr size_t kShown = 50;
  // Cut while the text is still Windows-1251, one byte per character; cutting after the conversion
  // could split a UTF-8 sequence. A text of exactly 50 characters stays whole.
  if (words.size() > kShown) words = words.substr(0, kShown) + "...";
  if (!words.empty()) text += " (" + Cp1251::ToUtf8(words) + ")";
  return text;
}

std::span<const TPreflightStep> PreflightSteps() { return kSteps; }

TPreflightReport RunPreflight(TPreflightSubject& subject) {
  TPreflightReport report;
  // Errors found by one step do not stop the later ones, but an exception that leaves a step ends
  // the whole run without a report.
  for (const TPreflightStep& step : PreflightSteps()) step.run(subject, report);
  return report;
}

}  // namespace kv
