// Storage of a compiled program: the module (bytecode proper) and the debug information as two
// separate byte strings, each with its own header so that one cannot be taken for the other.
//
// Layout of each string (integers little-endian):
//   4 bytes   magic: "KVPB" for the module, "KVPD" for the debug information
//   u16       format version (1); a reader rejects any other
//   u32       length of the payload that follows
//   u64       FNV-1a hash of the payload: damaged bytes fail here, before anything is decoded
//   payload   the tables in declaration order of TModule / TDebugInfo; every table starts with
//             its u32 element count, strings are a u32 length and the 1251 bytes, reals are a
//             sign byte, the 64-bit mantissa and the 32-bit binary exponent (exact for Extended)
//
// Reading checks the form only (lengths, counts, enumeration values); the meaning of the
// instructions is checked by VerifyModule (Verifier.h).
#pragma once

#include <string>

#include "engines/pascal/Chunk.h"
#include "persist/Exception.h"

namespace kv::pascal {

// Bytes that are not a module or debug information this engine wrote, or whose instructions
// would not run safely. The message says what is wrong ("Bytecode is damaged: ...").
class EBadBytecode : public Exception {
  using Exception::Exception;
};

std::string WriteModule(const TModule& module);
std::string WriteDebugInfo(const TDebugInfo& debug);

// Fail with EBadBytecode.
TModule ReadModule(const std::string& bytes);
TDebugInfo ReadDebugInfo(const std::string& bytes);

}  // namespace kv::pascal
