/*
 * Enters the script engine's class in the registry the caller passes.
 */
#include "model/ScriptEngineClasses.h"

#include "model/kvPascalScriptVM.h"

namespace kv {

void RegisterScriptEngineClasses(TClassRegistry& registry) {
  registry.RegisterClasses({&ClassOf<TkvPascalScriptVM>()});
}

}  // namespace kv
