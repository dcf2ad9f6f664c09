/*
 * Keeps an ordered list that owns its profiles and streams it as a count followed by that many
 * records.
 */
#include "model/kvTestProfileCollection.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

TkvTestProfile& TkvTestProfileCollection::Profiles(int index) const {
  // Checked before the cast to size_t, which would turn -1 into a huge index.
  if (index < 0 || index >= Count())
    throw Exception(fmt::sprintf("Bad profile index %d (count=%d).", index, Count()));
  return *profiles_[static_cast<size_t>(index)];
}

void TkvTestProfileCollection::Add(std::unique_ptr<TkvTestProfile>&& profile) {
  profiles_.push_back(std::move(profile));
  Changed();
}

void TkvTestProfileCollection::SaveToBag(TBagWriter& writer) const {
  TStoredObject::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteInteger(Count(), "ProfileCount");
  for (int i = 0; i < Count(); ++i)
    writer.WriteObject(*profiles_[static_cast<size_t>(i)], ElementName(writer, "Profiles", i));
}

void TkvTestProfileCollection::LoadFromBag(TBagReader& reader) {
  TStoredObject::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  // Emptied only after the format check, so a record with a newer format leaves the profiles held
  // until then in place.
  profiles_.clear();
  const int32_t count = reader.ReadInteger();
  for (int32_t i = 0; i < count; ++i) {
    // Joins the list only once fully read: if the third of five fails, the first two remain.
    auto profile = std::make_unique<TkvTestProfile>();
    reader.ReadObject(*profile);
    profiles_.push_back(std::move(profile));
  }
}

}  // namespace kv
