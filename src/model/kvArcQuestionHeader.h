// TkvArcQuestionHeader: one question of the tested test as an archive remembers it — its tag, the
// stored type name of its class and the index of its section among the header's section headers.
//
// Bag record "kvArcQuestionHeader": "FMT" 1 (formats 0 and 1 are read); "I64" "Tag";
// "STR" "QuestionClassName"; "INT" "SectionIndex".
#pragma once

#include <cstdint>

#include "persist/AnsiString.h"
#include "persist/Interfaces.h"

namespace kv {

class TkvArcQuestionHeader : public TSolidInterfacedObject, public IBagStorable {
  KV_CLASS(TkvArcQuestionHeader, TSolidInterfacedObject)

 public:
  int64_t Tag = 0;
  AnsiString QuestionClassName;  // a bag type name ("TestQuestion")
  int32_t SectionIndex = 0;

  void Save(TBagWriter& writer) const override;
  void Load(TBagReader& reader) override;
};

}  // namespace kv
