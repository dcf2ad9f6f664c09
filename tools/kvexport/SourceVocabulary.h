// The words of the YAML test source shared by its reader and its writer, so that what one writes
// the other reads: the question kinds, the profile's switches and result flags, the modifiers'
// names and the defaults a source may leave out.
#pragma once

#include <span>
#include <string_view>

#include "model/StudentResultPolicy.h"
#include "model/WorkConfiguration.h"

namespace kv {

class TkvTestProfile;

struct TQuestionKind {
  std::string_view word;       // "choice"
  std::string_view className;  // the bag type name, "TestQuestion"
};
std::span<const TQuestionKind> QuestionKinds();
// The kind word for a bag type name (letter case ignored), or empty.
std::string_view KindWordOf(std::string_view className);
// The bag type name for a kind word or for a bag type name, or empty.
std::string_view KindClassOf(std::string_view word);

struct TConfigurationSwitch {
  std::string_view word;
  bool TkvWorkConfiguration::*flag;
  bool byDefault;
};
std::span<const TConfigurationSwitch> ConfigurationSwitches();

struct TResultFlag {
  std::string_view word;
  bool TkvStudentResultPolicy::*flag;
};
std::span<const TResultFlag> ResultFlags();

// The profile a source gets for what it leaves out: no time limit, every question in the test's
// order, answers that may be changed, weights shown, the question browser offered, and every
// result shown at the end; no modifiers, no mark scale.
void SetDefaultProfile(TkvTestProfile& profile);

}  // namespace kv
