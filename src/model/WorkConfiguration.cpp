/*
 * Checks and stores the session settings: the setters guard the two counts, while Save and Load
 * move the whole set through a bag. Load takes elements by position, so its reads must follow
 * Save's order exactly, with branches only where older formats differ.
 */
#include "model/WorkConfiguration.h"

#include <fmt/printf.h>

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

// The check comes before the assignment, so a refused value leaves the old count in place.
void TkvWorkConfiguration::SetQuestionsPerSection(int32_t n) {
  if (n < 0)
    throw Exception(
        fmt::sprintf("kvWorkConfiguration.SetQuestionsPerSection: Invalid argument: %d.", n));
  questions_per_section_ = n;
}

void TkvWorkConfiguration::SetTimeLimitMinutes(int32_t n) {
  if (n < 0)
    throw Exception(
        fmt::sprintf("kvWorkConfiguration.SetTimeLimitMinutes: Invalid argument: %d.", n));
  time_limit_minutes_ = n;
}

void TkvWorkConfiguration::Save(TBagWriter& writer) const {
  writer.WriteFormat(3);
  writer.WriteInteger(questions_per_section_, "QuestionsPerSection");
  writer.WriteInteger(time_limit_minutes_, "TimeLimitMinutes");
  writer.WriteBoolean(ShuffleQuestions, "ShuffleQuestions");
  writer.WriteBoolean(EditableAnswers, "EditableAnswers");
  writer.WriteBoolean(WeightsAvailable, "WeightsAvailable");
  writer.WriteBoolean(InstantQuestionResults, "InstantQuestionResults");
  writer.WriteBoolean(InstantOverallPercent, "InstantOverallPercent");
  writer.WriteBoolean(ClientBrowsableQuestions, "ClientBrowsableQuestions");
  writer.WriteObject(label_expression_, "LabelExpression");
  writer.WriteBoolean(UseLabelExpression, "UseLabelExpression");
}

void TkvWorkConfiguration::Load(TBagReader& reader) {
  const uint16_t format = reader.ReadFormat();
  CheckFormat(format <= 3);
  SetQuestionsPerSection(reader.ReadInteger());
  SetTimeLimitMinutes(reader.ReadInteger());
  ShuffleQuestions = reader.ReadBoolean();
  EditableAnswers = reader.ReadBoolean();
  WeightsAvailable = reader.ReadBoolean();
  InstantQuestionResults = reader.ReadBoolean();
  InstantOverallPercent = reader.ReadBoolean();
  // The value is dropped but must still be read: left in the bag, it would land in
  // ClientBrowsableQuestions.
  if (format <= 1) reader.ReadBoolean();  // a flag nothing uses any more
  ClientBrowsableQuestions = reader.ReadBoolean();
  if (format >= 3) {
    reader.ReadObject(label_expression_);
    UseLabelExpression = reader.ReadBoolean();
  } else {
    // The object may already hold a filter from earlier use, and older records have nothing to
    // overwrite it with. A format 2 record, for example, passes the check, skips the dropped flag
    // above and ends up here.
    label_expression_.Reset();
    UseLabelExpression = false;
  }
}

}  // namespace kv
