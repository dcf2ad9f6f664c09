// Runs every script of tests/data/pascal and checks the expectations written in it:
//   // expect: name=value                 a global after a successful run (see ValueText)
//   // expect compile error: message      the compiler's whole message
//   // expect runtime error: message      the run's whole error description
#include <algorithm>
#include <filesystem>
#include <fstream>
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
    if (after("// expect: ", v)) e.globals.push_back(v);
    else if (after("// expect compile error: ", v)) e.compileError = v;
    else if (after("// expect runtime error: ", v)) e.runtimeError = v;
  }
  return e;
}

TEST(PascalCorpus, EveryScriptMeetsItsExpectations) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(KV_TEST_DATA_DIR "/pascal"))
    if (entry.path().extension() == ".pas") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    std::ifstream f(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    TExpectations e = Read(text);
    ASSERT_TRUE(!e.globals.empty() || !e.compileError.empty() || !e.runtimeError.empty())
        << "a script without expectations";
    TScriptRun run = RunScript(Cp1251::FromUtf8(text));
    if (!e.compileError.empty()) {
      EXPECT_FALSE(run.compiled);
      EXPECT_EQ(e.compileError, run.compileError);
      continue;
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
}

}  // namespace
}  // namespace kv::pascal::test
