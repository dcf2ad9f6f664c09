/*
 * Saves and loads a line break as its base record plus a format number, with no data after it.
 */
#include "paper/LPO.h"

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

void TLPO::SaveToBag(TBagWriter& writer) const {
  TPaperObject::SaveToBag(writer);
  writer.WriteFormat(1);
}

void TLPO::LoadFromBag(TBagReader& reader) {
  TPaperObject::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
}

}  // namespace kv
