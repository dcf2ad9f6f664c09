// The five script workloads of bench/scripts (Double integration, a Boolean-array sieve, tak,
// a bubble sort of records, string building) as the program runs them: compiled and run by
// the script engine with its real time limit (the watchdog), against Lua 5.4 running the same
// algorithm in bench/scripts/X.lua. Each iteration compiles and runs, like a whole process
// does; bench/compare-lua.sh compares whole processes. Compile500Lines times the compiler
// alone on a generated script of 500 lines.
//
//   build-release/bench/PascalScripts_bench [--benchmark_filter=Tak]
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include <lua.hpp>

#include "model/kvPascalScriptVM.h"
#include "model/kvVarList.h"

namespace {

std::string ScriptPath(const char* name, const char* extension) {
  return std::string(KV_BENCH_SCRIPTS) + "/" + name + extension;
}

kv::TStrings Lines(const std::string& path) {
  std::ifstream in(path);
  kv::TStrings lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void RunScript(benchmark::State& state, const char* name) {
  const kv::TStrings script = Lines(ScriptPath(name, ".pas"));
  if (script.empty()) {
    state.SkipWithError("script not found");
    return;
  }
  const kv::TkvPascalScriptVM engine;
  for (auto _ : state) {
    kv::TkvVarList vars;
    try {
      engine.Run(*engine.Compile(script), vars);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    benchmark::DoNotOptimize(vars.Count());
  }
}

void RunLua(benchmark::State& state, const char* name) {
  const std::string path = ScriptPath(name, ".lua");
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_dostring(L, "print = function() end");
  for (auto _ : state) {
    if (luaL_dofile(L, path.c_str()) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
  }
  lua_close(L);
}

// 500 lines: 20 routines of 20 lines (locals, a record, a loop, strings, reals, a case) and a
// main program of 100 lines calling them.
kv::TStrings FiveHundredLines() {
  kv::TStrings lines = {
      "type", "  TItem = record",  "    Key: Integer;", "    Name: String;", "  end;",
      "var",  "  total: Integer;", "  text: String;"};
  for (int r = 0; r < 20; ++r) {
    const std::string n = std::to_string(r);
    for (const std::string& line :
         {"function Work" + n + "(a: Integer; const s: String): Integer;",
          std::string("var"),
          std::string("  i, k: Integer;"),
          std::string("  x: Double;"),
          std::string("  item: TItem;"),
          std::string("begin"),
          std::string("  k := 0;"),
          std::string("  x := a / 3;"),
          "  for i := 1 to a do k := k + i * " + n + ";",
          std::string("  item.Key := k;"),
          std::string("  item.Name := s + IntToStr(k);"),
          std::string("  if x > 2.5 then k := k + Round(x * 2) else k := k - 1;"),
          std::string("  case k mod 3 of"),
          std::string("    0: k := k + Length(item.Name);"),
          std::string("    1: k := k + Pos('1', item.Name);"),
          std::string("  else k := k + Ord(s[1]);"),
          std::string("  end;"),
          std::string("  while k > 1000 do k := k div 2;"),
          std::string("  Result := k;"),
          std::string("end;")})
      lines.push_back(line);
  }
  lines.push_back("begin");
  lines.push_back("  total := 0;");
  for (int i = 0; lines.size() < 499; ++i)
    lines.push_back("  total := total + Work" + std::to_string(i % 20) + "(" +
                    std::to_string(i % 17 + 1) + ", 'w" + std::to_string(i) + "');");
  lines.push_back("end.");
  return lines;
}

void BM_Compile500Lines(benchmark::State& state) {
  const kv::TStrings script = FiveHundredLines();
  const kv::TkvPascalScriptVM engine;
  for (auto _ : state) benchmark::DoNotOptimize(engine.Compile(script));
  state.counters["lines"] = static_cast<double>(script.size());
}

#define KV_WORKLOAD(Name, file)                                             \
  void BM_Script_##Name(benchmark::State& s) { RunScript(s, file); }        \
  void BM_Lua_##Name(benchmark::State& s) { RunLua(s, file); }              \
  BENCHMARK(BM_Script_##Name)->Unit(benchmark::kMillisecond)->MinTime(1.0); \
  BENCHMARK(BM_Lua_##Name)->Unit(benchmark::kMillisecond)->MinTime(1.0);

KV_WORKLOAD(Integrate, "integrate")
KV_WORKLOAD(Sieve, "sieve")
KV_WORKLOAD(Tak, "tak")
KV_WORKLOAD(Bubble, "bubble")
KV_WORKLOAD(Strings, "strings")
#undef KV_WORKLOAD

BENCHMARK(BM_Compile500Lines)->Unit(benchmark::kMicrosecond);

}  // namespace
