// The compiler's entry point: program text to serialized bytecode and debug information.
//
//   TCompileOptions options;
//   options.unitHook = [](const AnsiString& unit, TUnitImport& import) { ... };
//   TCompileResult r = Compile(text, options);
//   if (!r.ok) show(r.message);          // "Line 3, column 5: ';' expected but 'end' found."
//
// The unit hook (see Sema.h) is called for the implicit system unit and for every unit of the
// uses clause; it declares host functions as text and adds type aliases (Real = Double).
#pragma once

#include <string>

#include "engines/pascal/Sema.h"
#include "persist/AnsiString.h"

namespace kv::pascal {

struct TCompileOptions {
  TUnitHook unitHook;  // null: only the system unit exists, with no host functions
  // False: the bytecode has no LINE instructions, so a run never calls its line hook (and runs
  // faster); for an embedding that limits run time with the stop flag of TRunLimits instead.
  bool lineHooks = true;
};

struct TCompileResult {
  bool ok = false;
  std::string bytecode;   // WriteModule (Serializer.h)
  std::string debugInfo;  // WriteDebugInfo
  // On failure: the compiler's last message, "Line L, column C: text" (UTF-8), and its parts.
  std::string message;
  std::string text;
  int line = 0;
  int col = 0;
};

// Never throws for bad program text; every error of the text is a failed result.
TCompileResult Compile(const AnsiString& source, const TCompileOptions& options);

}  // namespace kv::pascal
