// A readable listing of a module, for debugging the compiler and for tests of code shape:
// per routine its name, frame and code, one instruction a line with its index, source line,
// mnemonic and the operands the opcode table gives it ("   3  [L2]  ADDI  r1, r1, 1").
#pragma once

#include <string>

#include "engines/pascal/Chunk.h"

namespace kv::pascal {

std::string Disassemble(const TModule& module, const TDebugInfo& debug);

}  // namespace kv::pascal
