// Registration of the test model's storable classes with the class registry.
#pragma once

#include "persist/ClassRegistry.h"

namespace kv {

// Registers the classes of the test model group, in the program's registration order. Call once
// per registry; a second call fails with "Class "%s" already registered.".
void RegisterTestModelClasses(TClassRegistry& registry = Registry());

}  // namespace kv
