// The ordering question at 10, 100 and 1,000 items (four fifths right items, of which three
// quarters are used, and one fifth distractors, of which half are offered): drawing a variant
// from the secure random source, rebuilding the session copy from the test's question and the
// stored alterant (Clone, then the alterant list), and grading a student's answer under both
// models. Each reports its time per item ("per_item") and the fitted growth (BigO), which should
// be no worse than n log n.
//
//   ordering_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "model/AlterantList.h"
#include "model/EvaluationModel.h"
#include "model/TestModelClasses.h"
#include "paper/Paper.h"
#include "persist/ListUtils.h"
#include "persist/SecureRandom.h"
#include "questions/OrderingClasses.h"
#include "questions/SequenceQuestion.h"
#include "questions/kvaltSpawnSequenceQuestion.h"

namespace {

void RegisterClassesOnce() {
  static const bool registered = [] {
    kv::RegisterTestModelClasses();
    kv::RegisterOrderingClasses();
    return true;
  }();
  (void)registered;
}

const kv::TRandomBelow kSecureSource = [](int32_t n) { return kv::RandomBelow(n); };

// A test question of `items` items, built once per size.
const kv::TSequenceQuestion& Question(int items) {
  static std::map<int, std::unique_ptr<kv::TSequenceQuestion>> questions;
  auto& question = questions[items];
  if (question != nullptr) return *question;
  RegisterClassesOnce();
  question = std::make_unique<kv::TSequenceQuestion>();
  const int right = items * 4 / 5;
  for (int i = 0; i < items; ++i) {
    kv::TContentPackage& package = i < right ? question->Sequence() : question->Trash();
    package.Add(std::make_unique<kv::TContentItem>())
        .Content()
        .AppendText(fmt::format("Item {} of the ordering question", i));
  }
  question->SetSequenceItemsUsed(right * 3 / 4);
  question->SetTrashItemsUsed((items - right + 1) / 2);
  return *question;
}

void PerItem(benchmark::State& state, int items) {
  state.SetComplexityN(items);
  state.counters["per_item"] = benchmark::Counter(
      items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_DrawVariant(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const kv::TSequenceQuestion& question = Question(items);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        kv::TkvaltSpawnSequenceQuestion::DrawPlacement(question, kSecureSource));
  }
  PerItem(state, items);
}
BENCHMARK(BM_DrawVariant)->RangeMultiplier(10)->Range(10, 1000)->Complexity();

void BM_RebuildSessionCopy(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const kv::TSequenceQuestion& question = Question(items);
  kv::TkvAlterantList alterants;
  alterants.Add(std::make_unique<kv::TkvaltSpawnSequenceQuestion>(
      kv::TkvaltSpawnSequenceQuestion::DrawPlacement(question, kSecureSource)));
  for (auto _ : state) {
    const std::unique_ptr<kv::TQuestion> rebuilt = question.Clone();
    alterants.ApplyAll(*rebuilt);
    benchmark::DoNotOptimize(rebuilt.get());
  }
  PerItem(state, items);
}
BENCHMARK(BM_RebuildSessionCopy)->RangeMultiplier(10)->Range(10, 1000)->Complexity();

// A session copy and a student's answer: a random order of the offered items over the places,
// one place in ten left empty, so that the lax grading meets right items, distractors and gaps.
template <typename Model>
void BM_Grade(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const kv::TSequenceQuestion& question = Question(items);
  const std::unique_ptr<kv::TQuestion> owned = question.Clone();
  auto& copy = static_cast<kv::TSequenceQuestion&>(*owned);
  kv::TkvaltSpawnSequenceQuestion(
      kv::TkvaltSpawnSequenceQuestion::DrawPlacement(copy, kSecureSource))
      .Apply(copy);
  copy.SetEvaluationModel(std::make_unique<Model>());
  const size_t places = copy.State().Answer().size();
  std::vector<int32_t> offered = kv::RandomPermutation(copy.Sequence().Count(), kSecureSource);
  std::vector<int32_t> answer(offered.begin(),
                              offered.begin() + static_cast<std::ptrdiff_t>(places));
  for (size_t k = 0; k < places; k += 10) answer[k] = kv::TSequenceQuestionState::kEmptyPlace;
  kv::TSequenceQuestionState student;
  student.SetAnswer(answer);
  for (auto _ : state) benchmark::DoNotOptimize(copy.Evaluate(student));
  PerItem(state, items);
}
BENCHMARK_TEMPLATE(BM_Grade, kv::TevmLax)->RangeMultiplier(10)->Range(10, 1000)->Complexity();
BENCHMARK_TEMPLATE(BM_Grade, kv::TevmDichotomic)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Complexity();

}  // namespace
