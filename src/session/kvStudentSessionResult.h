// TkvStudentSessionResult: what the student may see of a finished session, built from the
// outcome under the profile's result policy — every figure the policy withholds is left out or
// neutralised. The results window shows it; copies go through the bag record.
//
// Bag record "kvStudentSessionResult": "FMT" 1; "STR" LastName, FirstName, MiddleName, GroupName,
// TestName; "DTM" "RegDate"; "SGL" "PartRight"; "STR" "Mark"; "INT" "QuestionCount";
// "DBL" "WeightRight"; "INT" "WeightTotal"; "INT" "QuestionResultCount" and "OBJ"
// "QuestionResults[%d]"; "INT" "SectionResultCount" and "OBJ" "SectionResults[%d]"; "OBJ" "Policy".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/StudentResultPolicy.h"
#include "persist/AnsiString.h"
#include "persist/Interfaces.h"
#include "session/kvStudentQuestionResult.h"
#include "session/kvStudentSectionResult.h"

namespace kv {

class TkvSessionOutcome;
class TkvTest;
class TkvTestProfile;

class TkvStudentSessionResult : public TSolidInterfacedObject, public IBagStorable {
  KV_CLASS(TkvStudentSessionResult, TSolidInterfacedObject)

 public:
  AnsiString LastName;
  AnsiString FirstName;
  AnsiString MiddleName;
  AnsiString GroupName;
  AnsiString TestName;
  double RegDate = 0;         // when the result was made, local time (days since 1899-12-30)
  float PartRight = 0;        // weight right / total weight; 0 when withheld
  AnsiString Mark;            // empty when withheld or without a mark scale
  int32_t QuestionCount = 0;  // planned questions; 0 when no results are available
  double WeightRight = 0;     // 0 when withheld
  int32_t WeightTotal = 0;    // 0 when withheld

  int QuestionResultCount() const { return static_cast<int>(question_results_.size()); }
  const TkvStudentQuestionResult& QuestionResults(int index) const;
  int SectionResultCount() const { return static_cast<int>(section_results_.size()); }
  const TkvStudentSectionResult& SectionResults(int index) const;
  const TkvStudentResultPolicy& Policy() const { return policy_; }

  // The result of a session of `test` under `profile` with `outcome`, gated by the profile's
  // result policy. The student's names, the test name and the date are the caller's to fill.
  static std::unique_ptr<TkvStudentSessionResult> Build(TkvTest& test,
                                                        const TkvTestProfile& profile,
                                                        const TkvSessionOutcome& outcome);

  void Save(TBagWriter& writer) const override;
  // Reads formats 0 and 1; the lists are replaced.
  void Load(TBagReader& reader) override;

 private:
  std::vector<std::unique_ptr<TkvStudentQuestionResult>> question_results_;
  std::vector<std::unique_ptr<TkvStudentSectionResult>> section_results_;
  TkvStudentResultPolicy policy_;
};

}  // namespace kv
