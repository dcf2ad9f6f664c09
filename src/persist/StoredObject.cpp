/*
 * Writes and reads the base level's record, which is now just a format number.
 */
#include "persist/StoredObject.h"

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

void TStoredObject::SaveToBag(TBagWriter& writer) const { writer.WriteFormat(2); }

void TStoredObject::LoadFromBag(TBagReader& reader) {
  const uint16_t format = reader.ReadFormat();
  CheckFormat(format <= 2);
  if (format == 1) {
    const int32_t count = reader.ReadInteger();
    // Consuming the dropped values leaves the reader positioned at whatever follows.
    for (int32_t i = 0; i < count; ++i) reader.ReadInt64();
  }
}

}  // namespace kv
