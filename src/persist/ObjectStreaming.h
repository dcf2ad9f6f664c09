// Whole-object persistence on top of the bag records: saving and loading through the storable
// interface, copying and comparing by serialisation, class checks and the factory by stored type
// name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "persist/Interfaces.h"
#include "persist/Stream.h"

namespace kv {

class TClassRegistry;

// The object's storable interface; fails with "Class %s is non-storable." (the declared name)
// when the object has none.
IBagStorable& GetStorable(TObject& object);
const IBagStorable& GetStorable(const TObject& object);

// Writes the object as one record (type name = its stored class name).
void SaveObject(const TObject& object, TStream& stream, bool omitPocket);
// SaveObject into a string of the record's bytes (a player file's container holds records so).
std::string SaveObjectToBytes(const TObject& object, bool omitPocket);

// Reads one record of at most `available` bytes into the object. The record's type name is not
// compared with the object's class.
void LoadObject(TStream& stream, int64_t available, TObject& object);

// Copies `source` into `target` by saving it (without its pocket, which reading ignores) and
// loading the record.
void CopyObject(const TObject& source, TObject& target);

// As CopyObject; both objects must be of exactly the same class (internal check).
void AssignObject(TObject& target, const TObject& source);

// A new object of the exact class of `object` with the same content.
std::unique_ptr<TObject> CloneObject(const TObject& object);

template <typename T>
std::unique_ptr<T> Clone(const T& object) {
  std::unique_ptr<TObject> copy = CloneObject(object);
  return std::unique_ptr<T>(static_cast<T*>(copy.release()));
}

// True when both objects are of the same class and save to the same bytes.
bool ObjectsEqual(const TObject& a, const TObject& b);

// Passes null and any class that is `base` or derives from it; otherwise fails with
// "Can't convert class "%s" to "%s"." (both names without their leading T).
const TClass* CheckClass(const TClass* type, const TClass& base);
TObject* CheckClass(TObject* object, const TClass& base);

// A new object of the class registered under `typeName` in the process-wide registry (or in
// `registry`), which must be `base` or derive from it. Fails with the registry's errors for
// unknown names and with CheckClass's for a wrong family.
std::unique_ptr<TObject> CreateRegistered(const TClass& base, std::string_view typeName);
std::unique_ptr<TObject> CreateRegistered(TClassRegistry& registry, const TClass& base,
                                          std::string_view typeName);

template <typename Base>
std::unique_ptr<Base> CreateRegistered(std::string_view typeName) {
  std::unique_ptr<TObject> object = CreateRegistered(Base::StaticClass(), typeName);
  // CreateRegistered has checked that the class is Base or derives from it.
  return std::unique_ptr<Base>(static_cast<Base*>(object.release()));
}

}  // namespace kv
