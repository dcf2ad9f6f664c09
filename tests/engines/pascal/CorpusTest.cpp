// Runs every script under tests/data/pascal (grouped in feature folders) as its own test case,
// named after its folder and file ("errors/run/divzero.pas" is case errors_run_divzero), and
// checks the expectations written in it:
//   // expect: name=value                 a global after a successful run (see ValueText)
//   // expect compile error: message      the compiler's whole message
//   // expect runtime error: message      the run's whole error description
#include <algorithm>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "ScriptHost.h"
#include "persist/Cp1251.h"

namespace kv::pascal::test {
namespace {

struct TExpectations {
  std::vector<std::string> globals;
  std::string compileError;
  std::string runtimeError;
};

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

TExpectations Read(const std::string& text) {
  TExpectations e;
  std::istringstream in(text);
  std::string line;
  auto after = [&](const char* prefix, std::string& into) {
    size_t at = line.find(prefix);
    if (at == std::string::npos) return false;
    into = Trimmed(line.substr(at + std::string(prefix).size()));
    return true;
  };
  while (std::getline(in, line)) {
    std::string v;
    if (after("// expect: ", v))
      e.globals.push_back(v);
    else if (after("// expect compile error: ", v))
      e.compileError = v;
    else if (after("// expect runtime error: ", v))
      e.runtimeError = v;
  }
  return e;
}

// The script's path below the corpus folder without ".pas", every other character than
// [A-Za-z0-9] replaced by '_'.
std::string CaseName(const std::string& script) {
  std::string name = std::filesystem::path(script)
                         .lexically_relative(CorpusFolder())
                         .replace_extension()
                         .generic_string();
  for (char& c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) c = '_';
  return name;
}

// The parameter is the script's path (a string: GoogleTest cannot print a path).
class PascalCorpus : public ::testing::TestWithParam<std::string> {};

std::vector<std::string> ScriptPaths() {
  std::vector<std::string> paths;
  for (const std::filesystem::path& script : CorpusScripts()) paths.push_back(script.string());
  return paths;
}

TEST_P(PascalCorpus, MeetsItsExpectations) {
  std::string text = ReadFile(GetParam());
  TExpectations e = Read(text);
  ASSERT_TRUE(!e.globals.empty() || !e.compileError.empty() || !e.runtimeError.empty())
      << "a script without expectations";
  TScriptRun run = RunScript(Cp1251::FromUtf8(text));
  if (!e.compileError.empty()) {
    EXPECT_FALSE(run.compiled);
    EXPECT_EQ(e.compileError, run.compileError);
    return;
  }
  ASSERT_TRUE(run.compiled) << run.compileError;
  if (!e.runtimeError.empty()) {
    EXPECT_FALSE(run.ran);
    EXPECT_EQ(e.runtimeError, run.runError);
  } else {
    EXPECT_TRUE(run.ran) << run.runError;
  }
  for (const std::string& g : e.globals)
    EXPECT_NE(std::find(run.globals.begin(), run.globals.end(), g), run.globals.end())
        << "expected " << g << "; globals: " << ::testing::PrintToString(run.globals);
}

INSTANTIATE_TEST_SUITE_P(Scripts, PascalCorpus, ::testing::ValuesIn(ScriptPaths()),
                         [](const ::testing::TestParamInfo<std::string>& script) {
                           return CaseName(script.param);
                         });

// An empty or misplaced corpus would instantiate no case at all and pass unnoticed.
TEST(PascalCorpusFolder, HoldsScriptsOfEveryKind) {
  bool compileErrors = false, runErrors = false, runs = false;
  for (const std::filesystem::path& script : CorpusScripts()) {
    TExpectations e = Read(ReadFile(script));
    compileErrors = compileErrors || !e.compileError.empty();
    runErrors = runErrors || !e.runtimeError.empty();
    runs = runs || (e.compileError.empty() && e.runtimeError.empty() && !e.globals.empty());
  }
  EXPECT_TRUE(compileErrors);
  EXPECT_TRUE(runErrors);
  EXPECT_TRUE(runs);
}

}  // namespace
}  // namespace kv::pascal::test
