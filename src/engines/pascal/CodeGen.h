// Code generation: walks the annotated syntax tree (after TSema) and emits the bytecode of every
// routine, with one source line per instruction in the debug information. Registers: a frame
// holds the fixed registers TSema assigned (result, parameters, locals; globals in the main
// frame) and temporaries above them, allocated like a stack. A call's frame starts at the
// caller's first free register, so arguments are evaluated straight into the callee's
// parameter registers.
//
// Fails with ECompileError only for limits (a routine too large for 16-bit jumps, too many
// registers or constants).
#pragma once

#include "engines/pascal/Ast.h"
#include "engines/pascal/Chunk.h"
#include "engines/pascal/Sema.h"

namespace kv::pascal {

// Without lineHooks no LINE instruction is emitted: a line hook is then never called.
void GenerateCode(TProgram& program, TSema& sema, TModule& module, TDebugInfo& debug,
                  bool lineHooks = true);

}  // namespace kv::pascal
