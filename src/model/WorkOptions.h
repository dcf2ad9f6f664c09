// TkvWorkOptions: how a networked session was run, as early archives recorded it before the
// testing profile took its place. Archives of that age are still read: their header converts the
// options into a profile (kvArcHeader.h). Nothing in the player acts on these fields.
//
// Bag record "kvWorkOptions", format 2 (formats 0 to 2 are read):
//   "FMT" 2; "INT" "TimeLimitMinutes" (-1: no limit);
//   SID arrays "Respondents", "ExcludeRespondents", "Instructors", "ExcludeInstructors"
//   (BagArrays.h: "Length(<name>)" then "<name>[<i>]");
//   "INT" "SamplesPerSection" (-1: every question);
//   "BLN" "StrictOrder", "EditableAnswers", "ShuffleQuestions", "WeightsAvailable",
//   "TitlesAvailable", "InstantMarks", "InstantOverallMark", "HideQuestionInfo",
//   "ClientFullScreen", "ClientShowDiagram";
//   "OBJ" "ResultPolicy" ("kvStudentResultPolicy"). Format 1 ends before it: the policy is reset.
#pragma once

#include <cstdint>
#include <vector>

#include "model/StudentResultPolicy.h"
#include "persist/Interfaces.h"

namespace kv {

class TkvWorkOptions : public TSolidInterfacedObject, public IBagStorable {
  KV_CLASS(TkvWorkOptions, TSolidInterfacedObject)

 public:
  int32_t TimeLimitMinutes = 0;
  std::vector<int64_t> Respondents;
  std::vector<int64_t> ExcludeRespondents;
  std::vector<int64_t> Instructors;
  std::vector<int64_t> ExcludeInstructors;
  int32_t SamplesPerSection = 0;
  bool StrictOrder = false;
  bool EditableAnswers = false;
  bool ShuffleQuestions = false;
  bool WeightsAvailable = false;
  bool TitlesAvailable = false;
  bool InstantMarks = false;
  bool InstantOverallMark = false;
  bool HideQuestionInfo = false;
  bool ClientFullScreen = false;
  bool ClientShowDiagram = false;

  TkvStudentResultPolicy& ResultPolicy() { return result_policy_; }
  const TkvStudentResultPolicy& ResultPolicy() const { return result_policy_; }

  void Save(TBagWriter& writer) const override;
  // A newer format fails with the unknown-format error; a SID array's bad count with ReadSIDs'.
  void Load(TBagReader& reader) override;

 private:
  TkvStudentResultPolicy result_policy_;
};

}  // namespace kv
