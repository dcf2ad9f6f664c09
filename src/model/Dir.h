// TDir: a folder of the document store. It holds nothing itself; what it contains is the store's
// business.
//
// Bag record "Dir", after the TStoredObject elements: "FMT" 1 (formats 0 and 1 are read).
#pragma once

#include "persist/StoredObject.h"

namespace kv {

class TDir : public TStoredObject {
  KV_CLASS(TDir, TStoredObject)

 public:
  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;
};

}  // namespace kv
