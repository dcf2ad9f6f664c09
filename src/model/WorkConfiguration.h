// TkvWorkConfiguration: how a session runs — how many questions are drawn, the time limit, and
// what the student may do and see while answering.
//
// Bag record "kvWorkConfiguration", format 3:
//   "FMT" 3; "INT" QuestionsPerSection; "INT" TimeLimitMinutes; "BLN" ShuffleQuestions;
//   "BLN" EditableAnswers; "BLN" WeightsAvailable; "BLN" InstantQuestionResults;
//   "BLN" InstantOverallPercent; "BLN" ClientBrowsableQuestions; "OBJ" LabelExpression;
//   "BLN" UseLabelExpression.
// Format 1 has one more "BLN" before ClientBrowsableQuestions, which is dropped; formats 1 and 2
// end after ClientBrowsableQuestions and read as "no label filter".
#pragma once

#include <cstdint>

#include "model/LabelExpression.h"
#include "persist/Interfaces.h"

namespace kv {

class TkvWorkConfiguration : public TSolidInterfacedObject, public IBagStorable {
  KV_CLASS(TkvWorkConfiguration, TSolidInterfacedObject)

 public:
  // 0: every available question of the test is planned; n > 0: n questions are drawn at random
  // from each section's own questions.
  int32_t QuestionsPerSection() const { return questions_per_section_; }
  // Fails with "kvWorkConfiguration.SetQuestionsPerSection: Invalid argument: %d." for n < 0.
  void SetQuestionsPerSection(int32_t n);

  // The session's time limit in minutes; 0: none.
  int32_t TimeLimitMinutes() const { return time_limit_minutes_; }
  // Fails with "kvWorkConfiguration.SetTimeLimitMinutes: Invalid argument: %d." for n < 0.
  void SetTimeLimitMinutes(int32_t n);

  bool ShuffleQuestions = false;          // the whole plan is shuffled
  bool EditableAnswers = false;           // answers may be changed after they are given
  bool WeightsAvailable = false;          // the student sees the real weights (else 1)
  bool InstantQuestionResults = false;    // each grade is reported as soon as it is given
  bool InstantOverallPercent = false;     // the running overall result is reported
  bool ClientBrowsableQuestions = false;  // the question browser is offered
  bool UseLabelExpression = false;        // only questions matching LabelExpression are planned

  TLabelExpression& LabelExpression() { return label_expression_; }
  const TLabelExpression& LabelExpression() const { return label_expression_; }

  void Save(TBagWriter& writer) const override;
  // Reads formats 0 to 3; the two counts go through their setters, so a negative stored value
  // fails the load with the setter's message.
  void Load(TBagReader& reader) override;

 private:
  int32_t questions_per_section_ = 0;
  int32_t time_limit_minutes_ = 0;
  TLabelExpression label_expression_;
};

}  // namespace kv
