// The executor: loads a compiled program (module and debug information as Compile produced them),
// binds host functions by name, runs the main program and then reports the globals.
//
//   TExecutor x;
//   x.Load(result.bytecode, result.debugInfo);     // EBadBytecode on damaged bytes
//   x.BindHost("Random", [](THostCall& c) { c.ReturnInt(0); });
//   x.SetLineHook([](int line) { ... });            // may throw to end the run
//   if (!x.Run()) report(x.ErrorDescription());     // "Line 7: Division by zero."
//   for (const TGlobal& g : x.Globals()) ...
//
// Natives are bound at Run: a host function bound under the declared name (compared without
// case) wins, else the standard library's function of that name (so binding "Round" replaces
// the library's rounding); a native left without an implementation fails the run with
// "Function 'NAME' is not bound.".
#pragma once

#include <bitset>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engines/pascal/Chunk.h"
#include "engines/pascal/HostCall.h"
#include "engines/pascal/VM.h"

namespace kv::pascal {

// A global variable after a run. Ordinals (integers, Char, Boolean, enumerations) are in i, reals
// (Single, Double, Extended) in r, strings in s, sets in set; arrays and records carry no value.
struct TGlobal {
  AnsiString name;  // as declared
  TBaseType base = TBaseType::Integer;
  int64_t i = 0;
  long double r = 0;
  AnsiString s;
  std::bitset<256> set;
};

class TExecutor {
 public:
  TExecutor();
  ~TExecutor();

  // Reads and verifies both parts; fails with EBadBytecode and keeps nothing.
  void Load(const std::string& bytecode, const std::string& debugInfo);
  bool Loaded() const { return module_ != nullptr; }

  void BindHost(const AnsiString& name, THostFunction function);
  void SetLineHook(TLineHook hook) { hook_ = std::move(hook); }
  void SetLimits(const TRunLimits& limits) { limits_ = limits; }

  // Runs the main program of the loaded module (an EAssertionFailed when nothing is loaded).
  // Returns false on a run-time error; the globals are reported either way.
  bool Run();
  const std::string& ErrorMessage() const { return outcome_.message; }
  int ErrorLine() const { return outcome_.line; }
  // "Line N: message".
  std::string ErrorDescription() const { return outcome_.Description(); }

  // The globals of the last run in declaration order (typed constants are not listed).
  const std::vector<TGlobal>& Globals() const { return globals_; }
  // The global names the debug information lists (what Globals() reports after a run).
  std::vector<AnsiString> GlobalNames() const;

 private:
  void Snapshot(const TSlot* frame);

  std::unique_ptr<TModule> module_;
  std::unique_ptr<TDebugInfo> debug_;
  std::vector<std::pair<AnsiString, THostFunction>> hosts_;
  TLineHook hook_;
  TRunLimits limits_;
  TRunOutcome outcome_;
  std::vector<TGlobal> globals_;
};

}  // namespace kv::pascal
