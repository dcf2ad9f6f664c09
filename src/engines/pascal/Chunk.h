// The compiled program: what the code generator produces, the serializer stores and the VM runs.
// TModule is the bytecode proper; TDebugInfo holds what only messages and the globals' names
// need (one source line per instruction, names of routines and globals).
#pragma once

#include <cstdint>
#include <vector>

#include "engines/pascal/Opcodes.h"
#include "engines/pascal/Types.h"
#include "persist/AnsiString.h"

namespace kv::pascal {

// The shape of a heap block: a static array, a record, or the element type of a dynamic array.
// An array has `count` elements of kinds[0] (sub[0] is their layout when they are blocks or
// dynamic arrays); a record has `count` fields with kinds[i] and sub[i]. A dynamic array's own
// layout has count 0: its length lives in the block.
struct TLayout {
  bool isArray = true;
  uint32_t count = 0;
  std::vector<TSlotKind> kinds;
  std::vector<int32_t> sub;  // -1 where the kind is not Block or Dyn
};

// What a native (host or library) function expects and returns.
enum class TValueKind : uint8_t { None, Int, Real, Str };

struct TNativeDecl {
  AnsiString name;  // as declared, for binding (compared without case)
  std::vector<TValueKind> params;
  TValueKind result = TValueKind::None;
};

struct TRoutine {
  uint16_t regCount = 0;         // registers of the frame (fixed ones first, temporaries after)
  uint16_t paramCount = 0;       // parameters, in registers 1..paramCount (0 is the result)
  uint8_t level = 0;             // static nesting: 0 is the main program
  std::vector<TSlotKind> kinds;  // kind of each fixed register (result, parameters, locals)
  std::vector<std::pair<uint16_t, int32_t>> blocks;  // registers that start as a new block
  std::vector<TInstr> code;
};

struct TGlobalDecl {
  TBaseType base = TBaseType::Integer;
  uint16_t reg = 0;    // register of the main frame
  bool listed = true;  // false for typed constants: not reported as globals
};

struct TModule {
  std::vector<int64_t> ints;
  std::vector<long double> reals;
  std::vector<AnsiString> strings;
  std::vector<TLayout> layouts;
  std::vector<TNativeDecl> natives;
  std::vector<TRoutine> routines;  // routines[0] is the main program
  std::vector<TGlobalDecl> globals;
};

struct TDebugInfo {
  std::vector<AnsiString> routineNames;     // per routine
  std::vector<std::vector<int32_t>> lines;  // per routine, per instruction
  std::vector<AnsiString> globalNames;      // per TModule::globals entry
};

// The largest number of instructions of one routine (jump targets are 16-bit).
inline constexpr size_t kMaxRoutineCode = 65535;

}  // namespace kv::pascal
