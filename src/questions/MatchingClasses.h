// Registration of the matching question's storable classes with the class registry.
#pragma once

#include "persist/ClassRegistry.h"

namespace kv {

// Registers the classes of the matching group, in the program's registration order. Call once per
// registry; a second call fails with "Class "%s" already registered.". TContentItem and
// TContentPackage are not among them: they are only read into objects their question creates.
void RegisterMatchingClasses(TClassRegistry& registry = Registry());

}  // namespace kv
