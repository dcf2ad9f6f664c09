/*
 * Stores a folder as the inherited elements followed by its own format number, and reads them back
 * in that order.
 */
#include "model/Dir.h"

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

void TDir::SaveToBag(TBagWriter& writer) const {
  TStoredObject::SaveToBag(writer);
  writer.WriteFormat(1);
}

void TDir::LoadFromBag(TBagReader& reader) {
  TStoredObject::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
}

}  // namespace kv
