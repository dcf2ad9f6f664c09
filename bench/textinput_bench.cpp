// The text-input question's grading: 100,000 typed answers graded against a composite of five
// basic patterns and against one regexp pattern (its compiled expression kept between answers,
// as a question copy keeps it), and compiling 10,000 distinct expressions through the processor
// that the regexp pattern creates by name. Run by hand from a Release build:
//   bench/textinput_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "model/EvaluationModel.h"
#include "model/TestModelClasses.h"
#include "persist/Cp1251.h"
#include "persist/ObjectStreaming.h"
#include "persist/TextUtils.h"
#include "questions/BasicTextPattern.h"
#include "questions/RegExpProcessor.h"
#include "questions/RegExpTextPattern.h"
#include "questions/SimpleQuestion.h"
#include "questions/TextInputClasses.h"

namespace kv {
namespace {

// Grade multiplies this by the iteration count, so the reported items per second are answers per
// second, not passes over the list.
constexpr int kAnswers = 100'000;

// The local static runs the lambda on the first call only, so every benchmark can call this first,
// in whatever order or selection they run, without registering the classes twice.
void RegisterClassesOnce() {
  static const bool registered = [] {
    RegisterTestModelClasses();
    RegisterTextInputClasses();
    return true;
  }();
  (void)registered;
}

// The literals here are UTF-8, while the model's strings hold code page 1251, so Cyrillic text has
// to pass through here before it reaches an answer or a pattern.
AnsiString Ansi(const char* utf8) { return Cp1251::FromUtf8(utf8); }

// Typed answers of the kinds students give: right, nearly right, numbers, other names, blanks.
std::vector<std::unique_ptr<TSimpleQuestionState>> Answers() {
  const char* const kTexts[] = {
      "Лагранж", "теорема Лагранжа",  "Коши",    "3,14", "  пи  ", "Ньютон", "3.1416",
      "не знаю", "Коши-Буняковского", "лагранжа"};
  std::vector<std::unique_ptr<TSimpleQuestionState>> answers;
  answers.reserve(kAnswers);
  for (int i = 0; i < kAnswers; ++i) {
    auto state = std::make_unique<TSimpleQuestionState>();
    // Every seventh answer gets its index appended: i = 0 gives "Лагранж 0", i = 10 plain
    // "Лагранж". As 7 and 10 share no factor, each text occurs both with and without a number.
    state->SetAnswer(Ansi(kTexts[i % 10]) + (i % 7 == 0 ? " " + std::to_string(i) : ""));
    answers.push_back(std::move(state));
  }
  return answers;
}

void Grade(benchmark::State& state, const TSimpleQuestion& question) {
  // Built before the timed loop, so making the answers does not count towards grading.
  const auto answers = Answers();
  for (auto _ : state) {
    float total = 0;
    for (const auto& answer : answers) total += question.Evaluate(*answer);
    // Using the sum keeps the compiler from dropping the Evaluate calls as dead code.
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kAnswers);
}

void BM_Grade100000AnswersAgainstFiveBasicPatterns(benchmark::State& state) {
  RegisterClassesOnce();
  TSimpleQuestion question;
  const struct {
    const char* text;
    const char* precision;
    float quality;
  } kPatterns[] = {{"*Лагранж*", "0", 1.0f},
                   {"3,1416", "0.0001", 1.0f},
                   {"пи", "0", 1.0f},
                   {"Коши", "0", 0.5f},
                   {"3,14", "0.01", 0.5f}};
  for (const auto& p : kPatterns) {
    auto pattern = std::make_unique<TBasicTextPattern>();
    pattern->SetDefaults();
    pattern->SetCriterionText(Ansi(p.text));
    pattern->SetPrecision(p.precision);
    pattern->SetQuality(p.quality);
    question.RightAnswer().Add(std::move(pattern));
  }
  Grade(state, question);
}
// One iteration grades all 100,000 answers, so 1 ms in the report means 10 ns per answer.
BENCHMARK(BM_Grade100000AnswersAgainstFiveBasicPatterns)->Unit(benchmark::kMillisecond);

void BM_Grade100000AnswersAgainstARegExpPattern(benchmark::State& state) {
  RegisterClassesOnce();
  TSimpleQuestion question;
  auto pattern = std::make_unique<TRegExpTextPattern>();
  pattern->SetDefaults();
  pattern->SetRegExp(Ansi(R"((теорема\s+)?лагранж(а)?|коши(-буняковского)?|3[.,]14(16)?)"));
  // Taken before the move, which leaves `pattern` null; the reference relies on the question
  // keeping this same object alive.
  const TRegExpTextPattern& added = *pattern;
  question.RightAnswer().Add(std::move(pattern));
  added.Match("");  // compiles the expression once, as the first answer of a session would
  Grade(state, question);
}
BENCHMARK(BM_Grade100000AnswersAgainstARegExpPattern)->Unit(benchmark::kMillisecond);

void BM_Compile10000PatternsThroughTheProcessor(benchmark::State& state) {
  constexpr int kPatterns = 10'000;
  RegisterClassesOnce();
  std::vector<AnsiString> expressions;
  std::vector<int> lengths;
  expressions.reserve(kPatterns);
  for (int i = 0; i < kPatterns; ++i) {
    // The upper bound i + 1 makes each expression distinct: i = 0 ends its range with {1,1} and
    // refers to \1, i = 9 has {1,10} and \2.
    const AnsiString author = Ansi("(ответ|решение)\\s*[а-я]{1,") + std::to_string(i + 1) +
                              "}(\\d+[.,]\\d*)?(x)\\" + std::to_string(i % 8 + 1);
    // The added outer group becomes number 1 and pushes the author's groups up by one, so back
    // references must shift too: \1 has to become \2.
    expressions.push_back(ShiftRegexBackReferences("\\A(" + author + ")\\Z"));
    // The length of the author's text alone, without the six characters wrapped around it.
    lengths.push_back(static_cast<int>(author.size()));
  }
  for (auto _ : state) {
    for (int i = 0; i < kPatterns; ++i) {
      // A new processor for each expression, so the time includes the lookup by name, creation and
      // destruction as well as compiling.
      auto processor = CreateRegistered<TAbstractRegExpProcessor>("RegExpProcessor");
      processor->Compile(expressions[static_cast<size_t>(i)], false,
                         lengths[static_cast<size_t>(i)], 4);
      benchmark::DoNotOptimize(processor.get());
    }
  }
  state.SetItemsProcessed(state.iterations() * kPatterns);
}
BENCHMARK(BM_Compile10000PatternsThroughTheProcessor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv
