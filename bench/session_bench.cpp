// The session's costs: building the plan of a large test (per-section draws, the plan shuffle, a
// weight modifier on every section and a label filter), grading one answer through the local
// connector, and finishing a session of 10,000 answered questions.
//
// Plan building must grow linearly with the number of questions: compare the per-question figures
// (items_per_second) of the 10,000 and 100,000 runs.
#include <benchmark/benchmark.h>

#include <mutex>

#include "model/ModifierList.h"
#include "model/ProfileClasses.h"
#include "model/TestModelClasses.h"
#include "model/kvSection.h"
#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "model/kvmodSetWeight.h"
#include "paper/Paper.h"
#include "questions/MultipleChoiceClasses.h"
#include "questions/TestAnswer.h"
#include "questions/TestQuestion.h"
#include "questions/TestQuestionState.h"
#include "session/kvLocalTestSessionConnector.h"
#include "session/kvPlan.h"

namespace {

using namespace kv;

void Register() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterProfileClasses();
    RegisterTestModelClasses();
    RegisterMultipleChoiceClasses();
  });
}

std::unique_ptr<TTestQuestion> Question(int n) {
  auto question = std::make_unique<TTestQuestion>();
  question->Question().SetPlainText("Question " + std::to_string(n));
  for (int i = 0; i < 5; ++i) question->CreateAnswer().Paper().SetPlainText("Option");
  question->State().Add(n % 5);
  question->SetLabels({n % 3 == 0 ? "HARD" : "EASY", "ALGEBRA"});
  return question;
}

// `questions` questions in sections of 100, each section with a weight modifier.
std::unique_ptr<TkvTest> Test(int questions) {
  Register();
  auto test = std::make_unique<TkvTest>();
  for (int start = 0; start < questions; start += 100) {
    auto section = std::make_unique<TkvSection>();
    for (int q = start; q < std::min(questions, start + 100); ++q)
      section->AddQuestion(Question(q));
    auto weight = std::make_unique<TkvmodSetWeight>();
    weight->SetNewWeight(2);
    section->Modifiers().Add(std::move(weight));
    test->Section().AddSection(std::move(section));
  }
  return test;
}

std::unique_ptr<TkvTestProfile> Profile(int perSection) {
  auto profile = std::make_unique<TkvTestProfile>();
  profile->Configuration().SetQuestionsPerSection(perSection);
  profile->Configuration().ShuffleQuestions = true;
  profile->Configuration().UseLabelExpression = true;
  profile->Configuration().LabelExpression().SetText("ALG* -HARD | HARD");
  return profile;
}

void BM_BuildPlan(benchmark::State& state) {
  const auto test = Test(static_cast<int>(state.range(0)));
  const auto profile = Profile(50);
  for (auto _ : state) benchmark::DoNotOptimize(TkvPlan::Build(*test, *profile));
  // Every section contributes 50 planned questions.
  state.SetItemsProcessed(state.iterations() * state.range(0) / 2);
}
BENCHMARK(BM_BuildPlan)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SubmitAnswer(benchmark::State& state) {
  TkvLocalTestSessionConnector connector(Test(1), Profile(0), false, true, {}, nullptr);
  TTestQuestionState answer;
  answer.Add(0);
  for (auto _ : state) connector.SubmitAnswer(0, answer);
}
BENCHMARK(BM_SubmitAnswer)->Unit(benchmark::kMicrosecond);

void BM_FinishTenThousandAnswers(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TkvLocalTestSessionConnector connector(Test(10000), Profile(0), false, true, {}, nullptr);
    TTestQuestionState answer;
    answer.Add(1);
    for (int i = 0; i < connector.Plan().Count(); ++i) connector.SubmitAnswer(i, answer);
    state.ResumeTiming();
    benchmark::DoNotOptimize(connector.Finish(false, {}));
  }
}
BENCHMARK(BM_FinishTenThousandAnswers)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
