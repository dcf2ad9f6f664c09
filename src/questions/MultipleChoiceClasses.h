// Registration of the multiple-choice question's storable classes with the class registry.
#pragma once

#include "persist/ClassRegistry.h"

namespace kv {

// Registers the classes of the multiple-choice group, in the program's registration order. Call
// once per registry; a second call fails with "Class "%s" already registered.". TTestAnswer is
// not among them: options are only read into objects their question creates.
void RegisterMultipleChoiceClasses(TClassRegistry& registry = Registry());

}  // namespace kv
