// The standard functions and procedures of the script language, written once. Every stage reads
// this table: the analyser declares each name in the system unit and checks calls by the row's
// rules, the code generator emits each inline row through its generator routine, the standard
// library implements each host row and the executor binds it. Two shapes of row:
//
//   OPCODES(name, call, least, most, (argument rules), analyse, generate)
//     compiled inline into VM instructions. call: Procedure (a statement only) or Function (has a
//     value). The analyser accepts least..most arguments, checks argument i by rule i (TStdArg),
//     then runs TAnalyser::Std<analyse> for the result type, the folding of constants and what
//     the rules cannot say; the code generator runs TCodeGenerator::Std<generate>. (Exit takes
//     its value only inside a function: in a procedure it takes no argument.)
//   HOST(name, heading)
//     a host routine of the standard library (library::<name> in StdLib.cpp), called with CALLN.
//     The heading is its signature: the analyser reads it like a host declaration of a unit, so
//     arguments are checked and converted as for any routine. The embedding program may bind its
//     own function under the same name (it does for Round) or declare another heading for it.
//
// The name is also the id (TStdFunction::Inc); scripts write it in any case.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "persist/AnsiString.h"

namespace kv::pascal {

// clang-format off
//       name       call       args  argument rules                 analyse     generate
#define KV_PASCAL_STD_FUNCTIONS(OPCODES, HOST)                                                   \
  OPCODES(Inc,       Procedure, 1, 2, (VarOrdinal, Integer),         Nothing,    IncDec)         \
  OPCODES(Dec,       Procedure, 1, 2, (VarOrdinal, Integer),         Nothing,    IncDec)         \
  OPCODES(Ord,       Function,  1, 1, (Ordinal),                     Ord,        Ord)            \
  OPCODES(Chr,       Function,  1, 1, (Integer),                     Chr,        Chr)            \
  OPCODES(Succ,      Function,  1, 1, (Ordinal),                     SuccPred,   SuccPred)       \
  OPCODES(Pred,      Function,  1, 1, (Ordinal),                     SuccPred,   SuccPred)       \
  OPCODES(Odd,       Function,  1, 1, (Integer),                     Odd,        Odd)            \
  OPCODES(Low,       Function,  1, 1, (Unchecked),                   LowHigh,    Folded)         \
  OPCODES(High,      Function,  1, 1, (Unchecked),                   LowHigh,    LengthHigh)     \
  OPCODES(Length,    Function,  1, 1, (Any),                         Length,     LengthHigh)     \
  OPCODES(SetLength, Procedure, 2, 2, (VarStringOrArray, Integer),   Nothing,    SetLength)      \
  OPCODES(Copy,      Function,  3, 3, (String, Integer, Integer),    StringValue, Copy)          \
  OPCODES(Delete,    Procedure, 3, 3, (VarString, Integer, Integer), Nothing,    Delete)         \
  OPCODES(Insert,    Procedure, 3, 3, (String, VarString, Integer),  Nothing,    Insert)         \
  OPCODES(Abs,       Function,  1, 1, (Numeric),                     AbsSqr,     Abs)            \
  OPCODES(Sqr,       Function,  1, 1, (Numeric),                     AbsSqr,     Sqr)            \
  OPCODES(Trunc,     Function,  1, 1, (Numeric),                     Trunc,      Trunc)          \
  OPCODES(Min,       Function,  2, 2, (Any, Any),                    MinMax,     MinMax)         \
  OPCODES(Max,       Function,  2, 2, (Any, Any),                    MinMax,     MinMax)         \
  OPCODES(Format,    Function,  2, 2, (String, Unchecked),           Format,     Format)         \
  OPCODES(Pi,        Function,  0, 0, (),                            Pi,         Folded)         \
  OPCODES(Break,     Procedure, 0, 0, (),                            InLoop,     Break)          \
  OPCODES(Continue,  Procedure, 0, 0, (),                            InLoop,     Continue)       \
  OPCODES(Exit,      Procedure, 0, 1, (Unchecked),                   Exit,       Exit)           \
  OPCODES(Include,   Procedure, 2, 2, (VarSet, Ordinal),             SetElement, IncludeExclude) \
  OPCODES(Exclude,   Procedure, 2, 2, (VarSet, Ordinal),             SetElement, IncludeExclude) \
  HOST(Sqrt,         "function Sqrt(X: Extended): Extended;")                                    \
  HOST(Sin,          "function Sin(X: Extended): Extended;")                                     \
  HOST(Cos,          "function Cos(X: Extended): Extended;")                                     \
  HOST(ArcTan,       "function ArcTan(X: Extended): Extended;")                                  \
  HOST(Int,          "function Int(X: Extended): Extended;")                                     \
  HOST(Frac,         "function Frac(X: Extended): Extended;")                                    \
  HOST(Round,        "function Round(X: Extended): Int64;")                                      \
  HOST(Pos,          "function Pos(const SubStr, S: String): Integer;")                          \
  HOST(UpperCase,    "function UpperCase(const S: String): String;")                             \
  HOST(LowerCase,    "function LowerCase(const S: String): String;")                             \
  HOST(Trim,         "function Trim(const S: String): String;")                                  \
  HOST(TrimLeft,     "function TrimLeft(const S: String): String;")                              \
  HOST(TrimRight,    "function TrimRight(const S: String): String;")                             \
  HOST(IntToStr,     "function IntToStr(Value: Int64): String;")                                 \
  HOST(StrToInt,     "function StrToInt(const S: String): Int64;")                               \
  HOST(StrToIntDef,  "function StrToIntDef(const S: String; Default: Int64): Int64;")            \
  HOST(FloatToStr,   "function FloatToStr(Value: Extended): String;")                            \
  HOST(StrToFloat,   "function StrToFloat(const S: String): Extended;")                          \
  HOST(StringOfChar, "function StringOfChar(Ch: Char; Count: Integer): String;")
// clang-format on

enum class TStdFunction : uint8_t {
#define KV_PASCAL_STD_ENUM_OPCODES(name, call, least, most, args, analyse, generate) name,
#define KV_PASCAL_STD_ENUM_HOST(name, heading) name,
  KV_PASCAL_STD_FUNCTIONS(KV_PASCAL_STD_ENUM_OPCODES, KV_PASCAL_STD_ENUM_HOST)
#undef KV_PASCAL_STD_ENUM_OPCODES
#undef KV_PASCAL_STD_ENUM_HOST
};

#define KV_PASCAL_STD_COUNT_OPCODES(name, call, least, most, args, analyse, generate) +1
#define KV_PASCAL_STD_COUNT_HOST(name, heading) +1
inline constexpr int kStdFunctionCount =
    0 KV_PASCAL_STD_FUNCTIONS(KV_PASCAL_STD_COUNT_OPCODES, KV_PASCAL_STD_COUNT_HOST);
#undef KV_PASCAL_STD_COUNT_OPCODES
#undef KV_PASCAL_STD_COUNT_HOST
static_assert(kStdFunctionCount == 45, "update the count when the standard function table changes");

enum class TStdCall : uint8_t {
  Procedure,  // inline, a statement only: "'Inc' is a procedure; it has no value."
  Function,   // inline, has a value (and may also stand as a statement)
  Host,       // a host routine of the standard library
};

// What the analyser checks of one argument of an inline row, in this order.
enum class TStdArg : uint8_t {
  Unchecked,         // left to the row's own analyser routine (type names, constructors, ...)
  Any,               // a value of any type
  Ordinal,           // an ordinal value: "Ordinal type required."
  Integer,           // an integer value: "Incompatible types: 'Integer' and 'T'."
  Numeric,           // an integer or real value: "Numeric value required."
  String,            // a value assignable to String (converted to it)
  VarOrdinal,        // an ordinal value, then a variable that can be assigned
  VarString,         // a variable that can be assigned, then of type String
  VarStringOrArray,  // a variable that can be assigned, then a String or a dynamic array
  VarSet,            // a variable that can be assigned, then a set
};

inline constexpr int kMaxStdArgs = 3;

struct TStdFunctionInfo {
  const char* name;  // as declared: "SetLength"
  TStdFunction id;
  TStdCall call;
  uint8_t least = 0, most = 0;            // inline rows: how many arguments
  std::array<TStdArg, kMaxStdArgs> args;  // inline rows: the rule of each argument
  const char* heading = nullptr;          // host rows: "function Sqrt(X: Extended): Extended;"
};

// Every row, in table order (index = id).
std::span<const TStdFunctionInfo> StdFunctions();
const TStdFunctionInfo& StdFunctionInfo(TStdFunction id);
// The row of a name compared without case ("setlength"), or null.
const TStdFunctionInfo* FindStdFunction(const AnsiString& name);

}  // namespace kv::pascal
