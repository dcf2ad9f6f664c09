// Registration of the text-input question's storable classes with the class registry.
#pragma once

#include "persist/ClassRegistry.h"

namespace kv {

// Registers the classes of the text-input group, in the program's registration order. Call once
// per registry; a second call fails with "Class "%s" already registered.".
void RegisterTextInputClasses(TClassRegistry& registry = Registry());

}  // namespace kv
