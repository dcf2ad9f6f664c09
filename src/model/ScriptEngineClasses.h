// Registration of the script engine's classes with the class registry.
#pragma once

#include "persist/ClassRegistry.h"

namespace kv {

// Registers TkvPascalScriptVM ("kvPascalScriptVM"), the engine the script modifier looks up.
// Call once per registry; a second call fails with "Class "%s" already registered.".
void RegisterScriptEngineClasses(TClassRegistry& registry = Registry());

}  // namespace kv
