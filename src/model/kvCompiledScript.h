// TkvCompiledScript: a script in the compiled form of the engine that compiled it. It has no
// content of its own here; each engine derives the form it runs (TkvCompiledPascalScript) and
// accepts only that form back.
#pragma once

#include "persist/RuntimeClass.h"

namespace kv {

class TkvCompiledScript : public TObject {
  KV_CLASS(TkvCompiledScript, TObject)

 public:
  ~TkvCompiledScript() override = 0;
};

inline TkvCompiledScript::~TkvCompiledScript() = default;

}  // namespace kv
