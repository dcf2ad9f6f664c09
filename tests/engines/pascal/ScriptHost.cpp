/*
 * Gives the tests a small embedding program: it declares host functions to the compiler, binds
 * implementations to an executor, and turns the outcome of a run into plain strings. RunScript
 * ties these together, and the rest finds and reads the corpus scripts. Declarations and bindings
 * must agree, since a declared function that a script calls without a binding fails the run.
 */
#include "ScriptHost.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engines/pascal/StdLib.h"
#include "persist/Cp1251.h"

namespace kv::pascal::test {

TCompileOptions HostOptions() {
  TCompileOptions o;
  o.unitHook = [](const AnsiString& unit, TUnitImport& import) {
    if (unit != "SYSTEM") return false;
    import.aliases.emplace_back("Real", "Double");
    import.declarations = {
        "function Random(Range: Integer): Integer;",
        "function RandomFloat: Extended;",
        "function FloatToString(Value: Extended; DecimalDigits: Integer): String;",
        "procedure Error(const Msg: String);",
        "function Power(const Base, Exponent: Extended): Extended;",
        "function Exp(x: Extended): Extended;",
        "function Ln(x: Extended): Extended;",
    };
    return true;
  };
  return o;
}

// The results are predictable so that scripts can state exact values. Random counts upwards
// through one counter for all ranges: four calls of Random(3) give 0, 1, 2, 0. A range below 2
// returns 0 without advancing the counter, which also avoids a remainder by zero.
void BindHosts(TExecutor& x) {
  auto counter = std::make_shared<int64_t>(0);
  x.BindHost("Random", [counter](THostCall& c) {
    int64_t range = c.Int(0);
    c.ReturnInt(range < 2 ? 0 : (*counter)++ % range);
  });
  x.BindHost("RandomFloat", [](THostCall& c) { c.ReturnReal(0.25L); });
  x.BindHost("FloatToString", [](THostCall& c) {
    c.ReturnStr(
        fmt::format("{:.{}f}", static_cast<double>(c.Real(0)), std::max<int64_t>(0, c.Int(1))));
  });
  x.BindHost("Error", [](THostCall& c) { throw Exception(Cp1251::ToUtf8(c.Str(0))); });
  x.BindHost("Power", [](THostCall& c) { c.ReturnReal(std::pow(c.Real(0), c.Real(1))); });
  x.BindHost("Exp", [](THostCall& c) { c.ReturnReal(std::exp(c.Real(0))); });
  x.BindHost("Ln", [](THostCall& c) {
    if (c.Real(0) <= 0) throw Exception("Invalid floating point operation.");
    c.ReturnReal(std::log(c.Real(0)));
  });
  // Replaces the library's Round, which is why HostOptions does not declare it. Halves go away
  // from zero: 2.5 gives 3 and -2.5 gives -3.
  x.BindHost("Round", [](THostCall& c) {
    long double v = c.Real(0);
    c.ReturnInt(static_cast<int64_t>(v > 0 ? std::trunc(v + 0.5L) : std::trunc(v - 0.5L)));
  });
}

// Reals are printed as the shortest text that reads back as the same double, so extra Extended
// digits are lost. Enumerations fall to the default and show their ordinal.
std::string ValueText(const TGlobal& g) {
  switch (g.base) {
    case TBaseType::Single:
    case TBaseType::Double:
    case TBaseType::Extended: return fmt::format("{}", static_cast<double>(g.r));
    case TBaseType::String: return "'" + Cp1251::ToUtf8(g.s) + "'";
    case TBaseType::Char: return "'" + Cp1251::ToUtf8(AnsiString(1, static_cast<char>(g.i))) + "'";
    case TBaseType::Boolean: return g.i ? "True" : "False";
    case TBaseType::Set: {
      std::string out = "[";
      for (int k = 0; k < 256; ++k)
        if (g.set[static_cast<size_t>(k)]) out += (out.size() > 1 ? "," : "") + std::to_string(k);
      return out + "]";
    }
    case TBaseType::StaticArray:
    case TBaseType::DynArray:
    case TBaseType::Record: return "?";
    default: return std::to_string(g.i);
  }
}

// After a compile error only that message is filled in. Globals are collected even when the run
// fails, so tests can see how far it got.
TScriptRun RunScript(const std::string& source, TLineHook hook, TRunLimits limits) {
  TScriptRun out;
  TCompileResult c = Compile(source, HostOptions());
  if (!c.ok) {
    out.compileError = c.message;
    return out;
  }
  out.compiled = true;
  TExecutor x;
  x.Load(c.bytecode, c.debugInfo);
  BindHosts(x);
  x.SetLineHook(std::move(hook));
  x.SetLimits(limits);
  out.ran = x.Run();
  if (!out.ran) out.runError = x.ErrorDescription();
  for (const TGlobal& g : x.Globals())
    out.globals.push_back(Cp1251::ToUtf8(g.name) + "=" + ValueText(g));
  return out;
}

std::filesystem::path CorpusFolder() { return KV_TEST_DATA_DIR "/pascal"; }

std::vector<std::filesystem::path> CorpusScripts() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(CorpusFolder()))
    if (entry.is_regular_file() && entry.path().extension() == ".pas")
      files.push_back(entry.path());
  // Directory iteration has no defined order; sorting keeps case order and the fuzz test's choices
  // stable.
  std::sort(files.begin(), files.end());
  return files;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace kv::pascal::test
