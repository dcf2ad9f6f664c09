// Registration of the classification question's storable classes with the class registry.
#pragma once

#include "persist/ClassRegistry.h"

namespace kv {

// Registers the classes of the classification group, in the program's registration order. Call
// once per registry; a second call fails with "Class "%s" already registered.". TArrangeCategory,
// TContentItem and TContentPackage are not among them: they are only read into objects their
// question creates.
void RegisterClassificationClasses(TClassRegistry& registry = Registry());

}  // namespace kv
