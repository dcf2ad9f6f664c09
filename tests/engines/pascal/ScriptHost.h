// What the tests bind where the embedding program binds its own functions: the system unit's
// host declarations and implementations over a fixed random sequence, and a helper that compiles
// and runs a script and renders its globals as "name=value" lines.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engines/pascal/Compiler.h"
#include "engines/pascal/Executor.h"

namespace kv::pascal::test {

// Declares the host functions and the Real alias for "SYSTEM"; rejects other units.
TCompileOptions HostOptions();
// Binds Random (over 0, 1, 2, ... modulo Range), RandomFloat (0.25), FloatToString, Error,
// Power, Exp, Ln and Round (half away from zero).
void BindHosts(TExecutor& executor);

// A global's value as the corpus writes it: integers in decimal, reals in the shortest form that
// reads back as the same Double (FloatToStr's 15 digits would hide the last ones),
// strings and characters quoted ('abc'), Booleans True/False, sets as [1,3..5]-free lists [1,3,4].
std::string ValueText(const TGlobal& g);

struct TScriptRun {
  bool compiled = false;
  std::string compileError;  // the compiler's message
  bool ran = false;
  std::string runError;              // "Line N: message"
  std::vector<std::string> globals;  // "name=value"
};

// Compiles and runs (1251) source text with the test hosts bound.
TScriptRun RunScript(const std::string& source, TLineHook hook = nullptr, TRunLimits limits = {});

// The folder of the script corpus and every .pas file under it (feature folders included),
// sorted by path so that runs are repeatable.
std::filesystem::path CorpusFolder();
std::vector<std::filesystem::path> CorpusScripts();
// The whole content of a file, as it is stored (UTF-8 for the corpus).
std::string ReadFile(const std::filesystem::path& path);

}  // namespace kv::pascal::test
