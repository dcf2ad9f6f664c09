// TkvScriptVM: the interface of a script engine. The script modifier finds the engine class in
// the class registry by its type name and uses a fresh object of it for each call; an engine
// keeps no state between calls (nothing lives beyond one Compile or one Run).
#pragma once

#include <memory>

#include "persist/AnsiString.h"
#include "persist/RuntimeClass.h"

namespace kv {

class TkvCompiledScript;
class TkvVarList;

class TkvScriptVM : public TObject {
  KV_CLASS(TkvScriptVM, TObject)

 public:
  // Compiles the lines of a script. The caller owns the result. Fails with an error whose
  // message is meant for the author or the student.
  virtual std::unique_ptr<TkvCompiledScript> Compile(const TStrings& script) const = 0;

  // Empties `vars`, runs a script this engine compiled and then appends one variable per global
  // variable of a type that can be substituted, in declaration order. A compiled script of
  // another engine is an internal error (assertion); a failed run fails with the engine's
  // message and leaves `vars` empty.
  virtual void Run(const TkvCompiledScript& compiled, TkvVarList& vars) const = 0;
};

}  // namespace kv
