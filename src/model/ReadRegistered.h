// Reading a part whose class a record names: the pattern of every owner of parts of varying class
// (modifier and alterant lists, sections, questions' evaluation models).
#pragma once

#include <memory>

#include "persist/BagReader.h"
#include "persist/ObjectStreaming.h"

namespace kv {

// Opens the nested record at the reader's position, creates the object of the class registered
// under its type name (which must be Base or derive from it), reads the record into it and
// returns it. Fails with the class registry's errors for an unknown or foreign class and with the
// object's own errors; the object is freed then.
template <typename Base>
std::unique_ptr<Base> ReadRegisteredObject(TBagReader& reader) {
  TBagReader child = reader.OpenObject();
  std::unique_ptr<Base> object = CreateRegistered<Base>(child.TypeName());
  GetStorable(*object).Load(child);
  child.Commit();
  return object;
}

}  // namespace kv
