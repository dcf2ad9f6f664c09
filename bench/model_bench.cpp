// The test model at the sizes of real and of very large tests: loading a test of N multiple-choice
// questions (5 options each, each with an option-shuffle modifier) from one in-memory record, and
// planning every question as a session does — the modified copy, then the same variant rebuilt
// from a fresh copy and the alterants. Both are reported per question ("per_question", in
// seconds), so that growth with N shows at once; loading also reports the heap the loaded test
// keeps ("bytes_per_question", from mallinfo2 before and after one load).
//
//   model_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <map>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "model/AlterantList.h"
#include "model/ModifierList.h"
#include "model/TestModelClasses.h"
#include "model/kvTest.h"
#include "paper/Paper.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"
#include "persist/StreamIO.h"
#include "questions/MultipleChoiceClasses.h"
#include "questions/TestQuestion.h"
#include "questions/kvmodShuffle.h"

namespace {

void RegisterClassesOnce() {
  static const bool registered = [] {
    kv::RegisterTestModelClasses();
    kv::RegisterMultipleChoiceClasses();
    return true;
  }();
  (void)registered;
}

// The record of a test of `count` questions, without pockets, as the player's container holds
// it. Built once per size.
const std::string& TestRecord(int count) {
  static std::map<int, std::string> records;
  std::string& record = records[count];
  if (!record.empty()) return record;
  RegisterClassesOnce();
  kv::TkvTest test;
  for (int q = 0; q < count; ++q) {
    auto question = std::make_unique<kv::TTestQuestion>();
    question->Question().AppendText(fmt::format("Question {}: which of these are right?", q));
    for (int a = 0; a < 5; ++a)
      question->CreateAnswer().Paper().AppendText(fmt::format("Option {} of question {}", a, q));
    question->State().Add(q % 5);
    question->State().Add((q + 2) % 5);
    question->Modifiers().Add(std::make_unique<kv::TkvmodShuffle>());
    test.Section().AddQuestion(std::move(question));
  }
  kv::TFastMemoryStream stream;
  kv::SaveObject(test, stream, true);
  stream.Seek(0, kv::TSeekOrigin::Beginning);
  record = kv::ReadRest(stream);
  return record;
}

std::unique_ptr<kv::TkvTest> LoadTest(kv::TFastMemoryStream& stream) {
  auto test = std::make_unique<kv::TkvTest>();
  stream.Seek(0, kv::TSeekOrigin::Beginning);
  kv::LoadObject(stream, stream.Size(), *test);
  return test;
}

void Fill(kv::TFastMemoryStream& stream, const std::string& record) {
  stream.Write(record.data(), static_cast<int32_t>(record.size()));
}

void PerQuestion(benchmark::State& state, int count) {
  state.counters["per_question"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadTest(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  kv::TFastMemoryStream stream;
  Fill(stream, TestRecord(count));
  for (auto _ : state) benchmark::DoNotOptimize(LoadTest(stream));
  PerQuestion(state, count);

  const size_t before = mallinfo2().uordblks;
  const auto kept = LoadTest(stream);
  const size_t after = mallinfo2().uordblks;
  state.counters["bytes_per_question"] =
      static_cast<double>(after - before) / static_cast<double>(count);
}
BENCHMARK(BM_LoadTest)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ModifiedCopyAndRebuild(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  kv::TFastMemoryStream stream;
  Fill(stream, TestRecord(count));
  const auto test = LoadTest(stream);
  kv::TkvSection& root = test->Section();
  for (auto _ : state) {
    for (int q = 0; q < root.QuestionCount(); ++q) {
      kv::TQuestion& question = root.Questions(q);
      kv::TkvAlterantList alterants;
      const auto planned = question.MakeModifiedCopy(alterants);
      const auto rebuilt = question.Clone();
      alterants.ApplyAll(*rebuilt);
      benchmark::DoNotOptimize(planned.get());
      benchmark::DoNotOptimize(rebuilt.get());
    }
  }
  PerQuestion(state, count);
}
BENCHMARK(BM_ModifiedCopyAndRebuild)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
