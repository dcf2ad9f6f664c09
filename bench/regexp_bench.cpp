// Answer-pattern regular expressions: matching 100,000 answers against one compiled pattern,
// compiling 10,000 distinct patterns, and how long a catastrophically backtracking pattern takes
// to give up. Run by hand from a Release build: bench/regexp_bench
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engines/regexp/RegExpEngine.h"
#include "persist/Cp1251.h"
#include "persist/TextUtils.h"

namespace kv {
namespace {

// The way the text-input question compiles an author's expression.
TRegExpEngine Compile(const AnsiString& author) {
  return TRegExpEngine("\\A(" + ShiftRegexBackReferences(author) + ")\\Z", false,
                       static_cast<int>(author.size()), 4);
}

std::vector<AnsiString> Answers(int count) {
  const char* const kWords[] = {
      "Пушкин",  "пушкин А.С.", "Лермонтов", "А. С. Пушкин", "Александр Сергеевич Пушкин",
      "не знаю", "Гоголь",      "пушкинъ"};
  std::vector<AnsiString> answers;
  answers.reserve(count);
  for (int i = 0; i < count; ++i)
    answers.push_back(Cp1251::FromUtf8(kWords[i % 8]) + std::to_string(i % 3 == 0 ? i : 0));
  return answers;
}

void BM_Match100000Answers(benchmark::State& state) {
  constexpr int kAnswers = 100'000;
  TRegExpEngine engine = Compile(
      Cp1251::FromUtf8(R"((а\.?\s*с\.?\s*|александр\s+сергеевич\s+)?пушкин(\s*а\.?\s*с\.?)?\d*)"));
  const std::vector<AnsiString> answers = Answers(kAnswers);
  for (auto _ : state) {
    int matched = 0;
    for (const AnsiString& answer : answers) matched += engine.Exec(answer) ? 1 : 0;
    benchmark::DoNotOptimize(matched);
  }
  state.SetItemsProcessed(state.iterations() * kAnswers);
}
BENCHMARK(BM_Match100000Answers)->Unit(benchmark::kMillisecond);

void BM_Compile10000Patterns(benchmark::State& state) {
  constexpr int kPatterns = 10'000;
  std::vector<AnsiString> patterns;
  patterns.reserve(kPatterns);
  for (int i = 0; i < kPatterns; ++i)
    patterns.push_back(Cp1251::FromUtf8("(ответ|решение)\\s*[а-я]{1,") + std::to_string(i + 1) +
                       "}(\\d+[.,]\\d*)?");
  for (auto _ : state) {
    for (const AnsiString& pattern : patterns) {
      TRegExpEngine engine = Compile(pattern);
      benchmark::DoNotOptimize(&engine);
    }
  }
  state.SetItemsProcessed(state.iterations() * kPatterns);
}
BENCHMARK(BM_Compile10000Patterns)->Unit(benchmark::kMillisecond);

// "(a+)+$" on forty "a" and a "!" would take some 2^40 steps; the match limit stops it.
void BM_CatastrophicPatternGivesUp(benchmark::State& state) {
  TRegExpEngine engine = Compile("(a+)+$");
  const std::string input = std::string(40, 'a') + "!";
  for (auto _ : state) {
    try {
      engine.Exec(input);
      state.SkipWithError("matched");
    } catch (const ERegExpError&) {
    }
  }
}
BENCHMARK(BM_CatastrophicPatternGivesUp)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv
