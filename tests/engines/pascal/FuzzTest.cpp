// Bad input never crashes or hangs the compiler: random token sequences and mutated corpus
// scripts either compile or fail with a positioned message; what compiles also runs to an end
// under a line budget.
#include <random>

#include <gtest/gtest.h>

#include "ScriptHost.h"
#include "persist/Cp1251.h"

namespace kv::pascal::test {
namespace {

// Besides whole tokens the table holds broken pieces, such as a lone quote and an unclosed "(*",
// to reach the lexer's error paths. The "//" entry brings its own line break, or it would hide the
// rest of the text.
const char* const kTokens[] = {
    "begin",  "end",    "var",    "const",   "type",   "procedure", "function", "if",     "then",
    "else",   "while",  "do",     "for",     "to",     "downto",    "repeat",   "until",  "case",
    "of",     "try",    "except", "finally", "raise",  "array",     "record",   "set",    "and",
    "or",     "not",    "div",    "mod",     "in",     "x",         "y",        "Result", "Integer",
    "String", "Double", "Error",  "Copy",    "Length", "Inc",       ":=",       ";",      ":",
    ",",      ".",      "..",     "(",       ")",      "[",         "]",        "+",      "-",
    "*",      "/",      "=",      "<>",      "<",      "'s'",       "#65",      "$FF",    "1",
    "0",      "2.5e3",  "{c}",    "//\n",    "(*",     "'",         "\n",       "uses",   "program",
};

// Only compile errors are examined; a run may end in any error, as long as it ends. The hook
// throws on call 2001, which stops endless loops, and the small limits bound memory and recursion.
void Check(const std::string& text, int& compiled) {
  TScriptRun run;
  int lines = 0;
  TRunLimits small;
  small.memoryBytes = 1 << 20;
  small.maxDepth = 100;
  small.stackSlots = 1 << 14;
  run = RunScript(
      text,
      [&](int) {
        if (++lines > 2000) throw Exception("budget");
      },
      small);
  if (run.compiled) {
    ++compiled;
  } else {
    // rfind with position 0 tests for a prefix, so the message has to begin with its line.
    ASSERT_EQ(0u, run.compileError.rfind("Line ", 0)) << run.compileError << "\n" << text;
  }
}

TEST(PascalFuzz, TenThousandBadInputsCompileOrFailWithAMessage) {
  // The fixed seed and the sorted corpus let a failing input be reproduced.
  std::mt19937 rng(12345);
  std::vector<std::string> corpus;
  for (const std::filesystem::path& path : CorpusScripts())
    corpus.push_back(Cp1251::FromUtf8(ReadFile(path)));
  ASSERT_FALSE(corpus.empty());
  int compiled = 0;
  for (int n = 0; n < 5000; ++n) {
    std::string text;
    size_t count = rng() % 60;
    for (size_t i = 0; i < count; ++i)
      text += std::string(kTokens[rng() % std::size(kTokens)]) + " ";
    ASSERT_NO_FATAL_FAILURE(Check(text, compiled));
  }
  for (int n = 0; n < 5000; ++n) {
    std::string text = corpus[rng() % corpus.size()];
    int edits = 1 + static_cast<int>(rng() % 4);
    // An erase can empty the text, and the next remainder by its size would then divide by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      size_t at = rng() % text.size();
      switch (rng() % 4) {
        case 0: text.erase(at, 1 + rng() % 8); break;
        case 1: text.insert(at, kTokens[rng() % std::size(kTokens)]); break;
        case 2: text[at] = static_cast<char>(rng() % 256); break;
        default: text.insert(at, text.substr(rng() % text.size(), rng() % 20)); break;
      }
    }
    ASSERT_NO_FATAL_FAILURE(Check(text, compiled));
  }
  // If nothing compiled, the executor would never have been exercised.
  EXPECT_GT(compiled, 0);
}

}  // namespace
}  // namespace kv::pascal::test
