// The two interfaces of the model classes, and the root class of everything that offers
// interfaces. Interfaces only reach operations: they never own or keep an object alive, and
// asking an object for an interface it does not declare gives null.
#pragma once

#include "persist/RuntimeClass.h"

namespace kv {

class TBagWriter;
class TBagReader;

// Writing an object's values into an open bag writer and reading them back from an open reader.
class IBagStorable {
 public:
  virtual void Save(TBagWriter& writer) const = 0;
  virtual void Load(TBagReader& reader) = 0;

 protected:
  virtual ~IBagStorable() = default;
};

// Something this object listens to (usually a part it owns) has changed.
class IChangeListener {
 public:
  virtual void ObjectChanged(TObject& sender) = 0;

 protected:
  virtual ~IChangeListener() = default;
};

// The root of every class that offers interfaces. A class declares an interface by deriving from
// it; QueryInterface answers by the declared ones.
class TSolidInterfacedObject : public TObject {
  KV_CLASS(TSolidInterfacedObject, TObject)

 public:
  template <typename Interface>
  Interface* QueryInterface() {
    return dynamic_cast<Interface*>(this);
  }
  template <typename Interface>
  const Interface* QueryInterface() const {
    return dynamic_cast<const Interface*>(this);
  }
};

}  // namespace kv
