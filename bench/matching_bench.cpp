// The matching and classification questions at 10, 100 and 1,000 items: drawing a variant from
// the secure random source, rebuilding the session copy from the test's question and the stored
// alterant (Clone, then the alterant list), and grading a student's answer under both models.
//   matching:       four fifths of the items are left items with their matches, three quarters
//                   of them used; the other fifth are extra right items, half of them offered;
//   classification: five categories sharing the items evenly, three quarters of the items
//                   offered with at least a twentieth of them from each category.
// Each reports its time per item ("per_item") and the fitted growth (BigO), which should be no
// worse than n log n.
//
//   matching_bench --benchmark_counters_tabular=true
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
#include "questions/ArrangeQuestion.h"
#include "questions/BindQuestion.h"
#include "questions/ClassificationClasses.h"
#include "questions/MatchingClasses.h"
#include "questions/kvaltSpawnArrangeQuestion.h"
#include "questions/kvaltSpawnBindQuestion.h"

namespace {

void RegisterClassesOnce() {
  static const bool registered = [] {
    kv::RegisterTestModelClasses();
    kv::RegisterClassificationClasses();
    kv::RegisterMatchingClasses();
    return true;
  }();
  (void)registered;
}

const kv::TRandomBelow kSecureSource = [](int32_t n) { return kv::RandomBelow(n); };

void AddItem(kv::TContentPackage& package, int i) {
  package.Add(std::make_unique<kv::TContentItem>())
      .Content()
      .AppendText(fmt::format("Item {} of the question", i));
}

// The test questions, built once per size.
const kv::TBindQuestion& BindQuestion(int items) {
  static std::map<int, std::unique_ptr<kv::TBindQuestion>> questions;
  auto& question = questions[items];
  if (question != nullptr) return *question;
  RegisterClassesOnce();
  question = std::make_unique<kv::TBindQuestion>();
  const int left = items * 4 / 5;
  for (int i = 0; i < left; ++i) AddItem(question->Left(), i);
  for (int i = 0; i < items; ++i) AddItem(question->Right(), i);
  question->SetLeftItemsUsed(left * 3 / 4);
  question->SetRightExtraItemsUsed((items - left + 1) / 2);
  return *question;
}

const kv::TArrangeQuestion& ArrangeQuestion(int items) {
  static std::map<int, std::unique_ptr<kv::TArrangeQuestion>> questions;
  auto& question = questions[items];
  if (question != nullptr) return *question;
  RegisterClassesOnce();
  question = std::make_unique<kv::TArrangeQuestion>();
  constexpr int kCategories = 5;
  for (int c = 0; c < kCategories; ++c) {
    kv::TArrangeCategory& category =
        question->AddCategory(std::make_unique<kv::TArrangeCategory>());
    category.Title().Content().AppendText(fmt::format("Category {}", c));
  }
  for (int i = 0; i < items; ++i) AddItem(question->Category(i % kCategories).Data(), i);
  question->SetItemsUsed(items * 3 / 4);
  question->SetMinItemsPerCategoryUsed(items / 20);
  return *question;
}

void PerItem(benchmark::State& state, int items) {
  state.SetComplexityN(items);
  state.counters["per_item"] = benchmark::Counter(
      items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// --- Matching.

void BM_BindDrawVariant(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const kv::TBindQuestion& question = BindQuestion(items);
  for (auto _ : state)
    benchmark::DoNotOptimize(kv::TkvaltSpawnBindQuestion::Draw(question, kSecureSource));
  PerItem(state, items);
}
BENCHMARK(BM_BindDrawVariant)->RangeMultiplier(10)->Range(10, 1000)->Complexity();

void BM_BindRebuildSessionCopy(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const kv::TBindQuestion& question = BindQuestion(items);
  kv::TkvAlterantList alterants;
  alterants.Add(kv::TkvaltSpawnBindQuestion::Draw(question, kSecureSource));
  for (auto _ : state) {
    const std::unique_ptr<kv::TQuestion> rebuilt = question.Clone();
    alterants.ApplyAll(*rebuilt);
    benchmark::DoNotOptimize(rebuilt.get());
  }
  PerItem(state, items);
}
BENCHMARK(BM_BindRebuildSessionCopy)->RangeMultiplier(10)->Range(10, 1000)->Complexity();

// A session copy and a student's answer: the offered right items in a random order next to the
// left items, one left item in ten left alone, so that the lax grading meets right pairings,
// wrong ones and gaps.
template <typename Model>
void BM_BindGrade(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const std::unique_ptr<kv::TQuestion> owned = BindQuestion(items).Clone();
  auto& copy = static_cast<kv::TBindQuestion&>(*owned);
  kv::TkvaltSpawnBindQuestion::Draw(copy, kSecureSource)->Apply(copy);
  copy.SetEvaluationModel(std::make_unique<Model>());
  const size_t shown = copy.State().Answer().size();
  const std::vector<int32_t> offered = kv::RandomPermutation(copy.Right().Count(), kSecureSource);
  std::vector<int32_t> answer(offered.begin(),
                              offered.begin() + static_cast<std::ptrdiff_t>(shown));
  for (size_t i = 0; i < shown; i += 10) answer[i] = kv::TBindQuestionState::kUnmatched;
  kv::TBindQuestionState student;
  student.SetAnswer(answer);
  for (auto _ : state) benchmark::DoNotOptimize(copy.Evaluate(student));
  PerItem(state, items);
}
BENCHMARK_TEMPLATE(BM_BindGrade, kv::TevmLax)->RangeMultiplier(10)->Range(10, 1000)->Complexity();
BENCHMARK_TEMPLATE(BM_BindGrade, kv::TevmDichotomic)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Complexity();

// --- Classification.

void BM_ArrangeDrawVariant(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const kv::TArrangeQuestion& question = ArrangeQuestion(items);
  for (auto _ : state)
    benchmark::DoNotOptimize(kv::TkvaltSpawnArrangeQuestion::Draw(question, kSecureSource));
  PerItem(state, items);
}
BENCHMARK(BM_ArrangeDrawVariant)->RangeMultiplier(10)->Range(10, 1000)->Complexity();

void BM_ArrangeRebuildSessionCopy(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const kv::TArrangeQuestion& question = ArrangeQuestion(items);
  kv::TkvAlterantList alterants;
  alterants.Add(kv::TkvaltSpawnArrangeQuestion::Draw(question, kSecureSource));
  for (auto _ : state) {
    const std::unique_ptr<kv::TQuestion> rebuilt = question.Clone();
    alterants.ApplyAll(*rebuilt);
    benchmark::DoNotOptimize(rebuilt.get());
  }
  PerItem(state, items);
}
BENCHMARK(BM_ArrangeRebuildSessionCopy)->RangeMultiplier(10)->Range(10, 1000)->Complexity();

// A session copy and a student's answer: every offered item in a random category, one in ten
// left unplaced.
template <typename Model>
void BM_ArrangeGrade(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const std::unique_ptr<kv::TQuestion> owned = ArrangeQuestion(items).Clone();
  auto& copy = static_cast<kv::TArrangeQuestion&>(*owned);
  kv::TkvaltSpawnArrangeQuestion::Draw(copy, kSecureSource)->Apply(copy);
  copy.SetEvaluationModel(std::make_unique<Model>());
  std::vector<int32_t> answer(copy.State().Answer().size());
  for (size_t i = 0; i < answer.size(); ++i)
    answer[i] =
        i % 10 == 0 ? kv::TArrangeQuestionState::kUnplaced : kSecureSource(copy.CategoryCount());
  kv::TArrangeQuestionState student;
  student.SetAnswer(answer);
  for (auto _ : state) benchmark::DoNotOptimize(copy.Evaluate(student));
  PerItem(state, items);
}
BENCHMARK_TEMPLATE(BM_ArrangeGrade, kv::TevmLax)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Complexity();
BENCHMARK_TEMPLATE(BM_ArrangeGrade, kv::TevmDichotomic)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Complexity();

}  // namespace
