// Registration of the profile group's classes with the class registry, made once at start.
#pragma once

#include "persist/ClassRegistry.h"

namespace kv {

// Registers TkvTestProfileCollection. The profile and its parts are only ever read into objects
// their owners create, so they are not registered.
void RegisterProfileClasses(TClassRegistry& registry = Registry());

}  // namespace kv
