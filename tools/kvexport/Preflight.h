// The pre-flight check: what can be known about a test before a student ever opens it. It runs a
// list of check steps over the test and its profile; each step adds findings to one report:
// errors (the export stops), warnings (listed; --strict makes them errors) and notes (facts
// worth seeing, such as the values a script draws).
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "SourceError.h"

namespace kv {

class TkvTest;
class TkvTestProfile;
class TQuestion;

enum class TFindingLevel { Error, Warning, Note };

struct TFinding {
  TFindingLevel level = TFindingLevel::Error;
  std::string position;  // "file:line:column" of the question in the source, or empty
  std::string where;     // what the finding is about: "question 2 of "Арифметика" (...)"
  std::string message;   // UTF-8
};

class TPreflightReport {
 public:
  void Add(TFindingLevel level, std::string position, std::string where, std::string message);
  const std::vector<TFinding>& Findings() const { return findings_; }
  int Count(TFindingLevel level) const;
  // Every finding, one per line: "[POSITION: ]LEVEL: WHERE: MESSAGE" (a message of several lines
  // goes on indented), and last a line with the counts.
  std::string Text() const;

 private:
  std::vector<TFinding> findings_;
};

// What the steps look at. `questionPositions` places the questions in the source, when known.
struct TPreflightSubject {
  TkvTest& test;
  TkvTestProfile& profile;
  const std::map<const TQuestion*, TSourcePosition>& questionPositions;

  std::string PositionOf(const TQuestion& question) const;
};

// The words that name a question in a finding: its place in the sections and the beginning of
// its text.
std::string DescribeQuestion(const TQuestion& question);

struct TPreflightStep {
  std::string_view name;
  std::function<void(TPreflightSubject&, TPreflightReport&)> run;
};

// The steps in the order they run: scripts, regular expressions, the text questions' own right
// answers, the plan under the profile.
std::span<const TPreflightStep> PreflightSteps();

// How many times the script step runs every script.
constexpr int kScriptTrialRuns = 50;

// Runs every step. The program's classes must be registered.
TPreflightReport RunPreflight(TPreflightSubject& subject);

}  // namespace kv
