#include "model/kvPascalScriptVM.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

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

// Sets a flag once a time has passed since its construction, from a thread of its own that
// sleeps until then (or until the destructor wakes it): the run only reads the flag, so the
// limit costs it one load per call and backward jump instead of a clock reading per line.
class TWatchdog {
 public:
  explicit TWatchdog(std::chrono::milliseconds limit)
      : thread_([this, limit] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!wake_.wait_for(lock, limit, [this] { return done_; }))
            expired_.store(true, std::memory_order_relaxed);
        }) {}
  ~TWatchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  TWatchdog(const TWatchdog&) = delete;
  TWatchdog& operator=(const TWatchdog&) = delete;

  const std::atomic<bool>& Expired() const { return expired_; }

 private:
  std::atomic<bool> expired_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;  // last: starts once the members it uses exist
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
  options.lineHooks = false;  // the time limit is the watchdog's flag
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
  // The run looks at the watchdog's flag on calls and backward jumps: a single long step (one
  // slow library call) is not interrupted, but no loop or recursion outlives the limit by more
  // than one of its steps.
  TWatchdog watchdog{std::chrono::milliseconds(TimeLimit())};
  pascal::TRunLimits limits;
  limits.stop = &watchdog.Expired();
  limits.stopMessage = std::string(ResStr(ModelStr::ScriptTimeLimit));
  executor.SetLimits(limits);
  const bool ran = executor.Run();
  if (!ran)
    throw Exception(
        fmt::sprintf(std::string(ResStr(ModelStr::ScriptRunError)), executor.ErrorDescription()));

  KV_ASSERT(executor.Globals().size() == executor.GlobalNames().size());
  for (const pascal::TGlobal& global : executor.Globals())
    if (std::unique_ptr<TkvVar> var = VariableOf(global)) vars.Add(std::move(var));
}

}  // namespace kv
