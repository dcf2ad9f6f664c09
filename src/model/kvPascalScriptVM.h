// The script engine of the program: scripts in the Pascal-like script language, compiled and run
// by the engine in engines/pascal.
//
// Compile checks the text (a character of code 0 fails with resource string 65101), joins the
// lines with CR LF and compiles them with the system unit this program offers: the type Real
// (an alias of Double) and the host functions
//   function Random(Range: Integer): Integer;       0 for Range < 2, else 0 <= r < Range
//   function RandomFloat: Extended;                 0 <= r < 1
//   function FloatToString(Value: Extended; DecimalDigits: Integer): String;
//   procedure Error(const Msg: String);             ends the run with Msg
//   function Power(const Base, Exponent: Extended): Extended;
//   function Exp(x: Extended): Extended;
//   function Ln(x: Extended): Extended;
// and Round replaced by rounding halves away from zero. Random numbers come from the secure
// random source. Any other unit fails with "Unit "%s" not found."; a compile error fails with
// resource string 65098 "Ошибка компиляции сценария:\r\n%s" around the compiler's message.
//
// Run gives the script TimeLimit() ms (5000) of run time, checked on calls and backward jumps, and
// fails with resource string 65099 "Ошибка выполнения сценария:\r\n%s" around the engine's
// description of a run-time error ("Line N: text"); the time limit's text is resource string
// 65100. After a run, integers (every integer kind), reals and strings (a Char as a string of
// one) become variables; globals of any other type are left out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/kvCompiledScript.h"
#include "model/kvScriptVM.h"

namespace kv {

// The compiled form of this engine: the compiler's two outputs, as byte strings.
class TkvCompiledPascalScript : public TkvCompiledScript {
  KV_CLASS(TkvCompiledPascalScript, TkvCompiledScript)

 public:
  TkvCompiledPascalScript(std::string bytecode, std::string debugInfo)
      : bytecode_(std::move(bytecode)), debug_info_(std::move(debugInfo)) {}

  const std::string& Bytecode() const { return bytecode_; }
  const std::string& DebugInfo() const { return debug_info_; }

 private:
  std::string bytecode_;
  std::string debug_info_;
};

class TkvPascalScriptVM : public TkvScriptVM {
  KV_CLASS(TkvPascalScriptVM, TkvScriptVM)

 public:
  static constexpr uint32_t kDefaultTimeLimit = 5000;

  std::unique_ptr<TkvCompiledScript> Compile(const TStrings& script) const override;
  void Run(const TkvCompiledScript& compiled, TkvVarList& vars) const override;

  // The run time a script is given, in milliseconds. The program never changes it; tests set a
  // short one so that they need not wait for the real limit.
  static uint32_t TimeLimit();
  static void SetTimeLimitForTesting(uint32_t milliseconds);
};

}  // namespace kv
