// TkvStudentSectionResult: the figures of one section that holds planned questions directly.
//
// Bag record "kvStudentSectionResult": "FMT" 1; "STR" "Name"; "SGL" "PartRight";
// "INT" "QuestionCount"; "DBL" "WeightRight"; "INT" "WeightTotal".
#pragma once

#include <cstdint>

#include "persist/AnsiString.h"
#include "persist/Interfaces.h"

namespace kv {

class TkvStudentSectionResult : public TSolidInterfacedObject, public IBagStorable {
  KV_CLASS(TkvStudentSectionResult, TSolidInterfacedObject)

 public:
  AnsiString Name;
  float PartRight = 0;        // WeightRight / WeightTotal
  int32_t QuestionCount = 0;  // planned questions held directly by the section
  double WeightRight = 0;
  int32_t WeightTotal = 0;

  void Save(TBagWriter& writer) const override;
  void Load(TBagReader& reader) override;  // formats 0 and 1
};

}  // namespace kv
