/*
 * Stores a section's name and parent position, leaving the full name out of the record.
 */
#include "model/kvArcSectionHeader.h"

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

void TkvArcSectionHeader::Save(TBagWriter& writer) const {
  writer.WriteFormat(1);
  writer.WriteString(Name, "Name");
  writer.WriteInteger(ParentSection, "ParentSection");
}

void TkvArcSectionHeader::Load(TBagReader& reader) {
  CheckFormat(reader.ReadFormat() <= 1);
  Name = reader.ReadString();
  ParentSection = reader.ReadInteger();
  // The old full name was built from the values just replaced.
  full_name_.clear();
}

}  // namespace kv
