#include "model/kvPascalScriptVM.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include <fmt/printf.h>

#include "engines/pascal/Compiler.h"
#include "engines/pascal/Executor.h"
#include "engines/pascal/Serializer.h"
#include "model/ModelStrings.h"
#include "model/kvVar.h"
#include "model/kvVarList.h"
#include "persist/Assert.h"
#include "persist/Cp1251.h"
#include "persist/Exception.h"
#include "persist/SecureRandom.h"
#include "platform/Platform.h"

namespace kv {

namespace {

std::atomic<uint32_t> time_limit{TkvPascalScriptVM::kDefaultTimeLimit};

// The declarations of the system unit's host functions, in the order the compiler sees them.
constexpr const char* kHostDeclarations[] = {
    "function Random(Range: Integer): Integer;",
    "function RandomFloat: Extended;",
    "function FloatToString(Value: Extended; DecimalDigits: Integer): String;",
    "procedure Error(const Msg: String);",
    "function Power(const Base, Exponent: Extended): Extended;",
    "function Exp(x: Extended): Extended;",
    "function Ln(x: Extended): Extended;",
};

// The script language reports floating-point faults as errors rather than computing with
// infinities and NaNs; these are its texts.
constexpr const char* kInvalidOperation = "Invalid floating point operation.";
constexpr const char* kZeroDivide = "Floating point division by zero.";
constexpr const char* kOverflow = "Floating point overflow.";

[[noreturn]] void Fail(const char* message) { throw Exception(message); }

long double CheckedResult(long double value) {
  if (std::isnan(value)) Fail(kInvalidOperation);
  if (std::isinf(value)) Fail(kOverflow);
  return value;
}

bool SystemUnit(const AnsiString& unit, pascal::TUnitImport& import) {
  if (unit != "SYSTEM")
    throw Exception(fmt::sprintf("Unit \"%s\" not found.", Cp1251::ToUtf8(unit)));
  import.aliases.emplace_back("Real", "Double");
  for (const char* declaration : kHostDeclarations) import.declarations.emplace_back(declaration);
  return true;
}

int32_t ToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void BindHostFunctions(pascal::TExecutor& executor) {
  using pascal::THostCall;
  executor.BindHost("Random", [](THostCall& c) { c.ReturnInt(RandomBelow(ToInt32(c.Int(0)))); });
  executor.BindHost("RandomFloat", [](THostCall& c) { c.ReturnReal(RandomFraction()); });
  executor.BindHost("FloatToString", [](THostCall& c) {
    c.ReturnStr(FormatScriptReal(static_cast<double>(c.Real(0)), ToInt32(c.Int(1))));
  });
  executor.BindHost("Error", [](THostCall& c) { throw Exception(Cp1251::ToUtf8(c.Str(0))); });
  executor.BindHost("Power", [](THostCall& c) {
    const long double base = c.Real(0);
    const long double exponent = c.Real(1);
    if (exponent == 0) return c.ReturnReal(1);
    if (base == 0) {
      if (exponent < 0) Fail(kZeroDivide);
      return c.ReturnReal(0);
    }
    c.ReturnReal(CheckedResult(std::pow(base, exponent)));
  });
  executor.BindHost("Exp", [](THostCall& c) { c.ReturnReal(CheckedResult(std::exp(c.Real(0)))); });
  executor.BindHost("Ln", [](THostCall& c) {
    const long double x = c.Real(0);
    if (x == 0) Fail(kZeroDivide);
    c.ReturnReal(CheckedResult(std::log(x)));
  });
  // Halves away from zero, unlike the library's own Round.
  executor.BindHost("Round", [](THostCall& c) {
    const long double x = c.Real(0);
    const long double r = std::trunc(x > 0 ? x + 0.5L : x - 0.5L);
    if (!(r >= -0x1p63L && r < 0x1p63L)) Fail(kInvalidOperation);
    c.ReturnInt(static_cast<int64_t>(r));
  });
}

// The variable of a global whose type can be substituted, or null.
std::unique_ptr<TkvVar> VariableOf(const pascal::TGlobal& global) {
  using pascal::TBaseType;
  auto var = std::make_unique<TkvVar>();
  var->SetName(global.name);
  switch (global.base) {
    case TBaseType::Byte:
    case TBaseType::ShortInt:
    case TBaseType::Word:
    case TBaseType::SmallInt:
    case TBaseType::Cardinal:
    case TBaseType::Integer:
    case TBaseType::Int64: var->SetInt64(global.i); break;
    case TBaseType::Single:
    case TBaseType::Double:
    case TBaseType::Extended: var->SetDouble(static_cast<double>(global.r)); break;
    case TBaseType::String: var->SetString(global.s); break;
    case TBaseType::Char: var->SetString(AnsiString(1, static_cast<char>(global.i))); break;
    default: return nullptr;
  }
  return var;
}

}  // namespace

uint32_t TkvPascalScriptVM::TimeLimit() { return time_limit.load(); }

void TkvPascalScriptVM::SetTimeLimitForTesting(uint32_t milliseconds) {
  time_limit.store(milliseconds);
}

std::unique_ptr<TkvCompiledScript> TkvPascalScriptVM::Compile(const TStrings& script) const {
  AnsiString text;
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i].find('\0') != AnsiString::npos)
      throw Exception(std::string(ResStr(ModelStr::ScriptBadCharacter)));
    if (i > 0) text += "\r\n";
    text += script[i];
  }
  pascal::TCompileOptions options;
  options.unitHook = SystemUnit;
  pascal::TCompileResult result = pascal::Compile(text, options);
  if (!result.ok) {
    const std::string message = result.message.empty() ? "<unknown error>" : result.message;
    throw Exception(fmt::sprintf(std::string(ResStr(ModelStr::ScriptCompileError)), message));
  }
  if (result.bytecode.empty()) throw Exception("Can't get compiler output.");
  if (result.debugInfo.empty()) throw Exception("Can't get compiler debug output.");
  return std::make_unique<TkvCompiledPascalScript>(std::move(result.bytecode),
                                                   std::move(result.debugInfo));
}

void TkvPascalScriptVM::Run(const TkvCompiledScript& compiled, TkvVarList& vars) const {
  const auto* script = dynamic_cast<const TkvCompiledPascalScript*>(&compiled);
  KV_ASSERT(script != nullptr);
  vars.Clear();

  pascal::TExecutor executor;
  BindHostFunctions(executor);
  try {
    executor.Load(script->Bytecode(), script->DebugInfo());
  } catch (const pascal::EBadBytecode&) {
    throw Exception("Can't load compiled bytecode.");
  }
  // The limit is checked from inside the run, before each line: a single long line (one slow
  // library call) is not interrupted.
  const uint32_t start = Platform::TickCount();
  const uint32_t limit = TimeLimit();
  executor.SetLineHook([start, limit](int /*line*/) {
    if (static_cast<uint32_t>(Platform::TickCount() - start) > limit)
      throw Exception(std::string(ResStr(ModelStr::ScriptTimeLimit)));
  });
  if (!executor.Run())
    throw Exception(
        fmt::sprintf(std::string(ResStr(ModelStr::ScriptRunError)), executor.ErrorDescription()));

  KV_ASSERT(executor.Globals().size() == executor.GlobalNames().size());
  for (const pascal::TGlobal& global : executor.Globals())
    if (std::unique_ptr<TkvVar> var = VariableOf(global)) vars.Add(std::move(var));
}

}  // namespace kv
