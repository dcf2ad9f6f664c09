// Answer-pattern regular expressions, side by side with raw PCRE2 in the same run:
//   - grading 100,000 typed answers against one compiled pattern: raw PCRE2 with its JIT (the
//     baseline) and without it, on the same translated expression, options, tables and
//     prepared subjects; our engine on the same subjects; the regexp answer pattern on the raw
//     answers (space preparation included); and the text-input question's Evaluate;
//   - compiling 10,000 distinct patterns, raw and through the engine;
//   - how long a catastrophically backtracking pattern takes to give up, at the answer length
//     limit (200 characters) and well inside it.
// Run by hand from an optimised build:
//   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
//   cmake --build build-release --target regexp_bench
//   build-release/bench/regexp_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
// The grading target, within 1.2: BM_Grade_Engine against BM_Grade_RawPcre2Jit (the same
// matches), BM_Grade_Pattern against BM_Grade_RawPcre2JitWithSpaces (the same matches after the
// same space preparation).
//
// Figures (2026-12-31, RelWithDebInfo build, medians of 5; the binary before the change and the one
// after it run alternately, twice each, on a shared machine; the two rounds agreed within 3%, the
// first is shown):
//   | benchmark                      | before   | after    |
//   | BM_Grade_RawPcre2Jit           | 2.42 ms  | 2.39 ms  |
//   | BM_Grade_RawPcre2JitWithSpaces | 3.82 ms  | 3.64 ms  |
//   | BM_Grade_Engine                | 2.85 ms  | 2.42 ms  | 1.18x -> 1.01x of raw JIT
//   | BM_Grade_Pattern               | 4.99 ms  | 3.72 ms  | 1.31x -> 1.02x of raw JIT with spaces
//   | BM_Grade_Question              | 7.46 ms  | 6.29 ms  |
//   | (a+)+$ gives up, 19 / 199 "a"  | 16-18 ms | 16-18 ms | interpreter 16.0-16.4, JIT then
//   |                                |          |          | interpreter 17.4-17.9, both binaries
// (The figures before this table, taken on a slower machine, had the pattern at 1.45x and the
// engine at 1.22x; the same old binary measured 1.31x and 1.18x here.)
// The change: a JIT match that decides is inline in the engine's header, with everything else
// out of line, and the match context is held instead of looked up; the pattern calls the
// processor's engine straight (TAbstractRegExpProcessor::DirectEngine) instead of through the
// processor's interface; and one scan, eight characters a step, finds both a code 0 and
// whether the answer's spaces need preparing, where there were two searches and a branch per
// character. What is left over the raw loop is the pattern's virtual Match and the scan; the raw
// loop with spaces copies every answer, the pattern only the one in eight whose spaces need it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pcre2.h>

#include "engines/regexp/RegExpEngine.h"
#include "engines/regexp/RegExpTables.h"
#include "engines/regexp/RegExpTranslator.h"
#include "model/TestModelClasses.h"
#include "persist/Cp1251.h"
#include "persist/TextUtils.h"
#include "questions/RegExpTextPattern.h"
#include "questions/SimpleQuestion.h"
#include "questions/SimpleQuestionState.h"
#include "questions/TextInputClasses.h"

namespace kv {
namespace {

constexpr int kAnswers = 100'000;

AnsiString Ansi(const char* utf8) { return Cp1251::FromUtf8(utf8); }

// The author's expression as the regexp answer pattern compiles it.
AnsiString Wrapped(const AnsiString& author) {
  return ShiftRegexBackReferences("\\A(" + author + ")\\Z");
}

TRegExpEngine Compile(const AnsiString& author,
                      TRegExpEngine::TJit jit = TRegExpEngine::TJit::FromSecondMatch) {
  return TRegExpEngine(Wrapped(author), false, static_cast<int>(author.size()), 4, jit);
}

const AnsiString& GradedExpression() {
  static const AnsiString expression =
      Ansi(R"((а\.?\s*с\.?\s*|александр\s+сергеевич\s+)?пушкин(\s*а\.?\s*с\.?)?\d*)");
  return expression;
}

// Typed answers as students give them: right, nearly right, other names, blanks around them.
const std::vector<AnsiString>& RawAnswers() {
  static const std::vector<AnsiString> answers = [] {
    const char* const kWords[] = {
        "Пушкин",  "пушкин А.С.", "Лермонтов", "А. С. Пушкин", " Александр  Сергеевич Пушкин",
        "не знаю", "Гоголь",      "пушкинъ"};
    std::vector<AnsiString> list;
    list.reserve(kAnswers);
    for (int i = 0; i < kAnswers; ++i)
      list.push_back(Ansi(kWords[i % 8]) + std::to_string(i % 3 == 0 ? i : 0));
    return list;
  }();
  return answers;
}

// The answers as matching sees them: the pattern's default settings normalise the spaces.
const std::vector<AnsiString>& PreparedAnswers() {
  static const std::vector<AnsiString> answers = [] {
    std::vector<AnsiString> list;
    list.reserve(kAnswers);
    for (const AnsiString& answer : RawAnswers()) list.push_back(NormalizeSpaces(answer));
    return list;
  }();
  return answers;
}

// ---- Raw PCRE2: the translated expression with the engine's options, tables and limits.

struct TRawPcre2 {
  pcre2_code* code = nullptr;
  pcre2_match_data* data = nullptr;
  pcre2_match_context* context = nullptr;

  TRawPcre2(const AnsiString& author, bool jit) {
    const TTranslatedRegExp translated =
        TranslateRegExp(Wrapped(author), TAuthorRegion{static_cast<int>(author.size()), 4}, true);
    pcre2_compile_context* compile = pcre2_compile_context_create(nullptr);
    pcre2_set_character_tables(compile, Cp1251RegExpTables());
    pcre2_set_newline(compile, PCRE2_NEWLINE_ANYCRLF);
    int error = 0;
    PCRE2_SIZE offset = 0;
    code = pcre2_compile(
        reinterpret_cast<PCRE2_SPTR>(translated.pattern.data()), translated.pattern.size(),
        PCRE2_DOTALL | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP | PCRE2_NEVER_BACKSLASH_C | PCRE2_CASELESS,
        &error, &offset, compile);
    pcre2_compile_context_free(compile);
    if (jit) pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    data = pcre2_match_data_create(1, nullptr);
    context = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(context, TRegExpEngine::kMatchLimit);
    pcre2_set_depth_limit(context, TRegExpEngine::kDepthLimit);
    pcre2_set_heap_limit(context, TRegExpEngine::kHeapLimitKiB);
  }
  ~TRawPcre2() {
    pcre2_match_context_free(context);
    pcre2_match_data_free(data);
    pcre2_code_free(code);
  }
  TRawPcre2(const TRawPcre2&) = delete;
  TRawPcre2& operator=(const TRawPcre2&) = delete;
};

void RawGrade(benchmark::State& state, bool jit) {
  const TRawPcre2 raw(GradedExpression(), jit);
  const auto& answers = PreparedAnswers();
  for (auto _ : state) {
    int matched = 0;
    for (const AnsiString& answer : answers) {
      const auto* subject = reinterpret_cast<PCRE2_SPTR>(answer.data());
      const int rc =
          jit ? pcre2_jit_match(raw.code, subject, answer.size(), 0, 0, raw.data, raw.context)
              : pcre2_match(raw.code, subject, answer.size(), 0, 0, raw.data, raw.context);
      matched += rc >= 0 ? 1 : 0;
    }
    benchmark::DoNotOptimize(matched);
  }
  state.SetItemsProcessed(state.iterations() * kAnswers);
}

void BM_Grade_RawPcre2Jit(benchmark::State& state) { RawGrade(state, true); }
BENCHMARK(BM_Grade_RawPcre2Jit)->Unit(benchmark::kMillisecond);

void BM_Grade_RawPcre2Interpreter(benchmark::State& state) { RawGrade(state, false); }
BENCHMARK(BM_Grade_RawPcre2Interpreter)->Unit(benchmark::kMillisecond);

// The raw baseline of the answer pattern's whole work: the answers as typed, their spaces
// normalised (into one reused buffer, the least it can cost) before the JIT match.
void BM_Grade_RawPcre2JitWithSpaces(benchmark::State& state) {
  const TRawPcre2 raw(GradedExpression(), true);
  const auto& answers = RawAnswers();
  std::string buffer;
  for (auto _ : state) {
    int matched = 0;
    for (const AnsiString& answer : answers) {
      if (buffer.size() < answer.size()) buffer.resize(answer.size());
      char* out = buffer.data();
      bool space = false;
      for (const char c : answer) {
        if (c == ' ') {
          space = out != buffer.data();
          continue;
        }
        if (space) *out++ = ' ';
        space = false;
        *out++ = c;
      }
      const int rc =
          pcre2_jit_match(raw.code, reinterpret_cast<PCRE2_SPTR>(buffer.data()),
                          static_cast<size_t>(out - buffer.data()), 0, 0, raw.data, raw.context);
      matched += rc >= 0 ? 1 : 0;
    }
    benchmark::DoNotOptimize(matched);
  }
  state.SetItemsProcessed(state.iterations() * kAnswers);
}
BENCHMARK(BM_Grade_RawPcre2JitWithSpaces)->Unit(benchmark::kMillisecond);

// ---- Ours.

void EngineGrade(benchmark::State& state, TRegExpEngine::TJit jit) {
  TRegExpEngine engine = Compile(GradedExpression(), jit);
  const auto& answers = PreparedAnswers();
  for (auto _ : state) {
    int matched = 0;
    for (const AnsiString& answer : answers) matched += engine.Exec(answer) ? 1 : 0;
    benchmark::DoNotOptimize(matched);
  }
  state.SetItemsProcessed(state.iterations() * kAnswers);
}

void BM_Grade_Engine(benchmark::State& state) {
  EngineGrade(state, TRegExpEngine::TJit::FromSecondMatch);
}
BENCHMARK(BM_Grade_Engine)->Unit(benchmark::kMillisecond);

void BM_Grade_EngineInterpreter(benchmark::State& state) {
  EngineGrade(state, TRegExpEngine::TJit::Never);
}
BENCHMARK(BM_Grade_EngineInterpreter)->Unit(benchmark::kMillisecond);

void RegisterClassesOnce() {
  static const bool registered = [] {
    RegisterTestModelClasses();
    RegisterTextInputClasses();
    return true;
  }();
  (void)registered;
}

std::unique_ptr<TRegExpTextPattern> GradedPattern() {
  auto pattern = std::make_unique<TRegExpTextPattern>();
  pattern->SetDefaults();
  pattern->SetRegExp(GradedExpression());
  pattern->Match("");  // compiles once, as the first answer of a session would
  return pattern;
}

// The answer pattern on the answers as typed: space preparation, code-0 check and the match.
void BM_Grade_Pattern(benchmark::State& state) {
  RegisterClassesOnce();
  const auto pattern = GradedPattern();
  const auto& answers = RawAnswers();
  for (auto _ : state) {
    float total = 0;
    for (const AnsiString& answer : answers) total += pattern->Match(answer);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kAnswers);
}
BENCHMARK(BM_Grade_Pattern)->Unit(benchmark::kMillisecond);

// The question's Evaluate on students' states: state check, composite, pattern, grade.
void BM_Grade_Question(benchmark::State& state) {
  RegisterClassesOnce();
  TSimpleQuestion question;
  question.RightAnswer().Add(GradedPattern());
  std::vector<std::unique_ptr<TSimpleQuestionState>> states;
  states.reserve(kAnswers);
  for (const AnsiString& answer : RawAnswers()) {
    states.push_back(std::make_unique<TSimpleQuestionState>());
    states.back()->SetAnswer(answer);
  }
  for (auto _ : state) {
    float total = 0;
    for (const auto& answer : states) total += question.Evaluate(*answer);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kAnswers);
}
BENCHMARK(BM_Grade_Question)->Unit(benchmark::kMillisecond);

// ---- Compiling.

std::vector<AnsiString> DistinctPatterns() {
  constexpr int kPatterns = 10'000;
  std::vector<AnsiString> patterns;
  patterns.reserve(kPatterns);
  for (int i = 0; i < kPatterns; ++i)
    patterns.push_back(Ansi("(ответ|решение)\\s*[а-я]{1,") + std::to_string(i + 1) +
                       "}(\\d+[.,]\\d*)?");
  return patterns;
}

void BM_Compile10000_RawPcre2(benchmark::State& state) {
  const auto patterns = DistinctPatterns();
  const bool jit = state.range(0) != 0;
  for (auto _ : state)
    for (const AnsiString& pattern : patterns) {
      const TRawPcre2 raw(pattern, jit);
      benchmark::DoNotOptimize(raw.code);
    }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(patterns.size()));
}
BENCHMARK(BM_Compile10000_RawPcre2)->ArgName("jit")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// jit: 0 never, 1 from the start, 2 the default (from the second match, so not here).
TRegExpEngine::TJit JitArgument(int64_t value) {
  return value == 0   ? TRegExpEngine::TJit::Never
         : value == 1 ? TRegExpEngine::TJit::FromStart
                      : TRegExpEngine::TJit::FromSecondMatch;
}

void BM_Compile10000_Engine(benchmark::State& state) {
  const auto patterns = DistinctPatterns();
  const auto jit = JitArgument(state.range(0));
  for (auto _ : state)
    for (const AnsiString& pattern : patterns) {
      TRegExpEngine engine = Compile(pattern, jit);
      benchmark::DoNotOptimize(&engine);
    }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(patterns.size()));
}
BENCHMARK(BM_Compile10000_Engine)
    ->ArgName("jit")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

// ---- Giving up: "(a+)+$" on n "a" and a "!" would take some 2^n steps; the match limit stops
// it. The JIT gives up first, and the interpreter then decides under its limits, so the JIT's
// time is the sum of both.

void BM_CatastrophicPatternGivesUp(benchmark::State& state) {
  TRegExpEngine engine = Compile("(a+)+$", JitArgument(state.range(1)));
  const std::string input = std::string(static_cast<size_t>(state.range(0)), 'a') + "!";
  for (auto _ : state)
    if (engine.Match(input) != TRegExpOutcome::MatchLimit) state.SkipWithError("decided");
}
BENCHMARK(BM_CatastrophicPatternGivesUp)
    ->ArgNames({"a", "jit"})
    ->ArgsProduct({{19, 199}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv
