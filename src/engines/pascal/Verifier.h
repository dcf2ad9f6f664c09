// Load-time check of a module read from bytes: every operand of every instruction is checked
// against the operand kinds of the opcode table (registers within the frame, constant, layout,
// routine and native indexes within their tables, jump targets within the routine, enumeration
// operands within their enumerations), routines end in RET, layouts nest without cycles, and the
// debug information matches the module instruction for instruction.
//
// What it does not prove is that a register holds the kind of value an instruction expects;
// the compiler guarantees that, and the checksum of the serialized form keeps damaged bytes
// from getting this far.
#pragma once

#include "engines/pascal/Chunk.h"
#include "engines/pascal/Serializer.h"

namespace kv::pascal {

// Fails with EBadBytecode ("Bytecode is damaged: ...").
void VerifyModule(const TModule& module, const TDebugInfo& debug);

}  // namespace kv::pascal
