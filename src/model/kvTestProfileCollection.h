// TkvTestProfileCollection: a stored document holding any number of testing profiles. The player
// registers the class (so such documents can be read) but works with single profiles only.
//
// Bag record "kvTestProfileCollection": the TStoredObject values, then "FMT" 1,
// "INT" "ProfileCount" and "OBJ" "Profiles[%d]" (kvTestProfile) for each profile in order.
#pragma once

#include <memory>
#include <vector>

#include "model/kvTestProfile.h"
#include "persist/StoredObject.h"

namespace kv {

class TkvTestProfileCollection : public TStoredObject {
  KV_CLASS(TkvTestProfileCollection, TStoredObject)

 public:
  int Count() const { return static_cast<int>(profiles_.size()); }
  // Fails with "Bad profile index %d (count=%d)." for an index outside 0 .. Count() - 1.
  TkvTestProfile& Profiles(int index) const;
  // Takes the profile over and appends it.
  void Add(std::unique_ptr<TkvTestProfile>&& profile);

  void SaveToBag(TBagWriter& writer) const override;
  // Empties the collection and reads every profile anew; a profile that fails to read is freed
  // and the error passes on.
  void LoadFromBag(TBagReader& reader) override;

 private:
  std::vector<std::unique_ptr<TkvTestProfile>> profiles_;
};

}  // namespace kv
