// TkvStudentResultPolicy: which results a student may see at the end of a session. Each flag
// gates one group of figures of the student result and the results window.
//
// Bag record "kvStudentResultPolicy": "FMT" 1, then the thirteen flags as "BLN" values in the
// order of the fields below, each named as its field.
#pragma once

#include "persist/Interfaces.h"

namespace kv {

class TkvStudentResultPolicy : public TSolidInterfacedObject, public IBagStorable {
  KV_CLASS(TkvStudentResultPolicy, TSolidInterfacedObject)

 public:
  bool ResultsAvailable = false;               // any result at all; off: no results window
  bool TotalPartRightAvailable = false;        // the share of the total weight answered right
  bool TotalWeightRightAvailable = false;      // the weight answered right and the total weight
  bool TotalMarkAvailable = false;             // the mark from the mark scale
  bool QuestionResultsAvailable = false;       // the per-question results
  bool QuestionPartRightAvailable = false;     // each question's grade
  bool QuestionWeightAvailable = false;        // each question's weight
  bool QuestionRightAnswerAvailable = false;   // each question's right answer
  bool SectionResultsAvailable = false;        // the per-section results
  bool SectionPartRightAvailable = false;      // each section's share right
  bool SectionWeightRightAvailable = false;    // each section's weight right and total
  bool SectionQuestionCountAvailable = false;  // each section's question count
  bool SectionQuestionsAvailable = false;      // the questions listed per section

  // Copies the source's flags through its bag record.
  void Assign(const TkvStudentResultPolicy& source);
  // Every flag off.
  void Reset();

  void Save(TBagWriter& writer) const override;
  // Reads formats 0 and 1; a newer one fails with the unknown-format error.
  void Load(TBagReader& reader) override;

 private:
  template <typename Policy, typename Visit>
  static void ForEachFlag(Policy& policy, Visit&& visit);
};

}  // namespace kv
