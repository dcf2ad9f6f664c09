// The script VM against Lua 5.4 on the same three programs: an Int64 loop summing (i * i) mod 7,
// recursive fib(30) on Integer, and a 100,000-character string built one character at a time.
// Compilation is outside the timed region for both engines.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "engines/pascal/Compiler.h"
#include "engines/pascal/Executor.h"

namespace {

using namespace kv::pascal;

const char* const kLoopPas =
    "var s, i: Int64;\n"
    "begin\n"
    "  s := 0;\n"
    "  for i := 1 to 10000000 do s := s + (i * i) mod 7;\n"
    "end.";
const char* const kFibPas =
    "function Fib(n: Integer): Integer;\n"
    "begin\n"
    "  if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2);\n"
    "end;\n"
    "var r: Integer;\n"
    "begin r := Fib(30); end.";
const char* const kStringPas =
    "var s: String; i: Integer;\n"
    "begin\n"
    "  s := '';\n"
    "  for i := 1 to 100000 do s := s + 'x';\n"
    "end.";

const char* const kLoopLua =
    "local s = 0\n"
    "for i = 1, 10000000 do s = s + (i * i) % 7 end\n"
    "return s";
const char* const kFibLua =
    "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
    "return fib(30)";
const char* const kStringLua =
    "local t = {}\n"
    "for i = 1, 100000 do t[#t + 1] = 'x' end\n"
    "return #table.concat(t)";
// The literal Lua form of appending to an immutable string (quadratic copying), for reference.
const char* const kStringConcatLua =
    "local s = ''\n"
    "for i = 1, 100000 do s = s .. 'x' end\n"
    "return #s";

void RunPascal(benchmark::State& state, const char* source) {
  TCompileOptions options;
  options.lineHooks = false;  // as the embedding program compiles (its time limit is a flag)
  TCompileResult c = Compile(source, options);
  if (!c.ok) {
    state.SkipWithError(c.message.c_str());
    return;
  }
  TExecutor x;
  x.Load(c.bytecode, c.debugInfo);
  for (auto _ : state) {
    if (!x.Run()) state.SkipWithError(x.ErrorDescription().c_str());
  }
}

void RunLua(benchmark::State& state, const char* source) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  if (luaL_loadstring(L, source) != LUA_OK) {
    state.SkipWithError(lua_tostring(L, -1));
    lua_close(L);
    return;
  }
  int chunk = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
    if (lua_pcall(L, 0, 1, 0) != LUA_OK) state.SkipWithError(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  lua_close(L);
}

void BM_Pascal_Loop(benchmark::State& s) { RunPascal(s, kLoopPas); }
void BM_Lua_Loop(benchmark::State& s) { RunLua(s, kLoopLua); }
void BM_Pascal_Fib30(benchmark::State& s) { RunPascal(s, kFibPas); }
void BM_Lua_Fib30(benchmark::State& s) { RunLua(s, kFibLua); }
void BM_Pascal_StringAppend(benchmark::State& s) { RunPascal(s, kStringPas); }
void BM_Lua_StringAppend(benchmark::State& s) { RunLua(s, kStringLua); }
void BM_Lua_StringConcat(benchmark::State& s) { RunLua(s, kStringConcatLua); }

BENCHMARK(BM_Pascal_Loop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_Loop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pascal_Fib30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_Fib30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pascal_StringAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_StringAppend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lua_StringConcat)->Unit(benchmark::kMillisecond);

}  // namespace
