/*
 * Writes and reads the old session options as a bag record. Save and Load list the same elements
 * in the same order, and both hand the flags to ForEachFlag. Values are kept just as stored, -1
 * included; turning them into profile settings is left to the archive header.
 */
#include "model/WorkOptions.h"

#include "persist/BagArrays.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

namespace {

constexpr uint16_t kFormat = 2;

// The one list of the flags in record order, so that writing and reading cannot drift apart.
template <typename Options, typename Visit>
void ForEachFlag(Options& o, Visit&& visit) {
  // This order is the record layout. Load ignores the names, so swapping two lines would silently
  // exchange those flags in records already stored.
  visit(o.StrictOrder, "StrictOrder");
  visit(o.EditableAnswers, "EditableAnswers");
  visit(o.ShuffleQuestions, "ShuffleQuestions");
  visit(o.WeightsAvailable, "WeightsAvailable");
  visit(o.TitlesAvailable, "TitlesAvailable");
  visit(o.InstantMarks, "InstantMarks");
  visit(o.InstantOverallMark, "InstantOverallMark");
  visit(o.HideQuestionInfo, "HideQuestionInfo");
  visit(o.ClientFullScreen, "ClientFullScreen");
  visit(o.ClientShowDiagram, "ClientShowDiagram");
}

}  // namespace

void TkvWorkOptions::Save(TBagWriter& writer) const {
  writer.WriteFormat(kFormat);
  writer.WriteInteger(TimeLimitMinutes, "TimeLimitMinutes");
  WriteSIDs(writer, Respondents, "Respondents");
  WriteSIDs(writer, ExcludeRespondents, "ExcludeRespondents");
  WriteSIDs(writer, Instructors, "Instructors");
  WriteSIDs(writer, ExcludeInstructors, "ExcludeInstructors");
  writer.WriteInteger(SamplesPerSection, "SamplesPerSection");
  // Here *this is const, so Options is deduced as a const type and the visitor gets const flags;
  // in Load the same list yields writable ones.
  ForEachFlag(*this, [&](const bool& flag, const char* name) { writer.WriteBoolean(flag, name); });
  writer.WriteObject(result_policy_, "ResultPolicy");
}

void TkvWorkOptions::Load(TBagReader& reader) {
  const uint16_t format = reader.ReadFormat();
  CheckFormat(format <= kFormat);
  TimeLimitMinutes = reader.ReadInteger();
  ReadSIDs(reader, Respondents);
  ReadSIDs(reader, ExcludeRespondents);
  ReadSIDs(reader, Instructors);
  ReadSIDs(reader, ExcludeInstructors);
  SamplesPerSection = reader.ReadInteger();
  ForEachFlag(*this, [&](bool& flag, const char*) { flag = reader.ReadBoolean(); });
  // A format 1 record stops at the flags, so reading on would run past its last element.
  if (format >= 2)
    reader.ReadObject(result_policy_);
  else
    result_policy_.Reset();
}

}  // namespace kv
