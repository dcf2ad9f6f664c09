// TBaseVersionedObject and TVersionedObjectEx: the versioned objects with one main aspect that
// the model's class families are built on.
#pragma once

#include <cstdint>

#include "persist/VersionManager.h"

namespace kv {

class TBaseVersionedObject : public TVersionManager {
  KV_CLASS(TBaseVersionedObject, TVersionManager)

 public:
  // The main aspect is the first one added.
  TBaseVersionedObject() { AddAspect(); }

  // Something about this object changed: by default, the main aspect's Changed().
  virtual void Changed() { MainAspect().Changed(); }

  void AddListener(IChangeListener& listener) { MainAspect().AddListener(listener); }
  // For an object handed from one owner to another.
  void RemoveListener(IChangeListener& listener) { MainAspect().RemoveListener(listener); }
  uint64_t Version() const { return FirstAspect().Version(); }
  TAspectController& MainAspect() { return FirstAspect(); }
};

// The base of the model's class families. A family base that stores itself derives from
// IBagStorable as well, declares SaveToBag/LoadFromBag, and implements Save as SaveToBag and Load
// as LoadFromBag inside LoadInModifyBracket.
class TVersionedObjectEx : public TBaseVersionedObject {
  KV_CLASS(TVersionedObjectEx, TBaseVersionedObject)

 protected:
  // Loading as listeners expect it: inside the modify bracket, followed by Changed(), so they
  // hear of the loaded object exactly once; the bracket is released also when reading fails.
  template <typename LoadFromBag>
  void LoadInModifyBracket(LoadFromBag&& load) {
    TModifyBracket bracket(*this);
    load();
    Changed();
  }
};

}  // namespace kv
