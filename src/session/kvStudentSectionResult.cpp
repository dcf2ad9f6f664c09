/*
 * Stores one section's figures as a flat bag record and restores them, with the reads in the same
 * order as the writes.
 */
#include "session/kvStudentSectionResult.h"

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

void TkvStudentSectionResult::Save(TBagWriter& writer) const {
  writer.WriteFormat(1);
  writer.WriteString(Name, "Name");
  writer.WriteSingle(PartRight, "PartRight");
  writer.WriteInteger(QuestionCount, "QuestionCount");
  writer.WriteDouble(WeightRight, "WeightRight");
  writer.WriteInteger(WeightTotal, "WeightTotal");
}

void TkvStudentSectionResult::Load(TBagReader& reader) {
  // The format is checked before any field is assigned, so a record with a higher format number
  // leaves the object unchanged.
  CheckFormat(reader.ReadFormat() <= 1);
  Name = reader.ReadString();
  PartRight = reader.ReadSingle();
  QuestionCount = reader.ReadInteger();
  WeightRight = reader.ReadDouble();
  WeightTotal = reader.ReadInteger();
}

}  // namespace kv
