/*
 * Streams a profile's title and four parts in one fixed order. Copying and resetting go through
 * that same record, so a value left out of SaveToBag or LoadFromBag would also be missed by Assign
 * and would survive Reset.
 */
#include "model/kvTestProfile.h"

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"

namespace kv {

void TkvTestProfile::Assign(const TkvTestProfile& source) { AssignObject(*this, source); }

void TkvTestProfile::Reset() {
  const TkvTestProfile fresh;
  Assign(fresh);
}

void TkvTestProfile::SaveToBag(TBagWriter& writer) const {
  writer.WriteFormat(1);
  writer.WriteString(title_, "Title");
  writer.WriteObject(configuration_, "Configuration");
  writer.WriteObject(modifiers_, "ModifierList");
  writer.WriteObject(result_policy_, "ResultPolicy");
  writer.WriteObject(mark_scale_, "MarkScale");
}

void TkvTestProfile::LoadFromBag(TBagReader& reader) {
  CheckFormat(reader.ReadFormat() <= 1);
  // Reads pass no element names, so this sequence must match SaveToBag's.
  title_ = reader.ReadString();
  reader.ReadObject(configuration_);
  reader.ReadObject(modifiers_);
  reader.ReadObject(result_policy_);
  reader.ReadObject(mark_scale_);
}

}  // namespace kv
