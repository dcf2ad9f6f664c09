// Large tests: a generator of tests of 1,000 / 10,000 / 100,000 questions of every kind (multiple
// choice, text input with a basic and a regexp pattern, ordering, matching, classification; a
// picture in every tenth question), and what the player does with one before the testing window
// can show the first question: read the test and profile records (ReadSession), build the plan
// in the local connector's constructor, and make the student copies (the first GetQuestions).
// Drawing the window itself is not measured here.
//
// Counters: record_KB_per_q (the test record's size per question), payload_MB (the records as
// the bench holds them in memory), rss_MB (resident memory of the process with the session
// alive, after the run), peak_MB (the high-water mark from the end of the generator on: the
// player's own, plus the payload), per-question time from items_per_second (compare 1,000 with
// 100,000). The real player holds no such payload: it decompresses the container from its file
// as it reads, so its peak is peak_MB less payload_MB. For the peak of one size run it alone:
//   cmake --build build-release --target largetest_bench
//   build-release/bench/largetest_bench --benchmark_filter='UpToTheFirstQuestion/questions:1000$'
//   build-release/bench/largetest_bench --benchmark_filter='UpToTheFirstQuestion/questions:100000'
//   build-release/bench/largetest_bench --benchmark_filter='HeldPerQuestion'
//
// Figures of the third round (2026-12-31, Release build `build-release`, 15-core machine, idle;
// the tree before, ca7a4e7, built beside it in a worktree, the two binaries run alternately,
// twice each, medians; for the tree before: `git worktree add /tmp/before ca7a4e7`, the same
// cmake lines there). Earlier rounds took the 100,000 questions from 5.3 s (a loaded machine) to
// 2.82 s: class lookup by a hash, copies through one reused record stream, aspects without
// dynamic_cast, the plan's copies kept for the student, text-only items cloned directly. "After":
// records written and read through the memory stream's open window (inline copies of the small
// values, the position without a call), element names formatted only for pockets, nested readers on
// the stack, reserved lists, listener lists without an allocation, the spawning alterants moving
// the copy's items instead of cloning them.
//
//   | questions, stage            | before   | after    | per question after |
//   | 1,000 up to the first one   | 22 ms    | 13.0 ms  | 13.0 us            |
//   | 10,000 up to the first one  | 233 ms   | 137 ms   | 13.7 us            |
//   | 10,000 read                 | 65 ms    | 41 ms    | 4.1 us             |
//   | 10,000 connector (plan)     | 133 ms   | 82 ms    | 8.2 us             |
//   | 100,000 up to the first one | 2.74 s   | 1.82 s   | 18.2 us            |
//   | 100,000 peak (peak_MB)      | 1,068 MB | 1,003 MB | 303 MB of it payload |
//
// The 2 s target for 100,000 questions is met.
//
// Figures of the fourth round (2026-12-31, same machine and method; the tree before is 2f83c92,
// and its bench was given this file to count BM_HeldPerQuestion). "After": versioned objects and
// papers 40 bytes smaller (the listener list in two pointers, the first aspect in place, no
// pointer to the main aspect, a paper's change handler only when set), a paper's one object kept
// in place, papers held in place by items, answers and questions, a paper's update flag in the
// word of its update count, modifier lists only for questions that have modifiers, the storage of
// the labels a student copy loses freed, picture bytes interned (one block per content).
//
//   | questions, what                         | before   | after   |                      |
//   | 1,000 up to the first one               | 12.2 ms  | 11.5 ms |                      |
//   | 100,000 up to the first one             | 1.75 s   | 1.45 s  |                      |
//   | 100,000 peak (peak_MB)                  | 1,003 MB | 737 MB  | 303 MB of it payload |
//   | held by the test (test_KB_per_q)        | 3.45 KB  | 2.23 KB | per question         |
//   | held by the plan (plan_KB_per_q)        | 0.42 KB  | 0.32 KB | its alterants alone  |
//   | held by the session (session_KB_per_q)  | 3.66 KB  | 2.14 KB | plan, student copies |
//   | held in all at 100,000 (held_MB)        | 694 MB   | 427 MB  |                      |
//
// Per question, 100,000 cost 1.26x of 1,000 (14.5 against 11.5 us). The 300 MB target (3 KB a
// question) is not met: the player holds about 430 MB, the test's questions and the student's
// copies of them side by side, each a graph of model objects (a question with its state and
// evaluation model; each option, item or category with its paper and text run) at about 2 KB a
// question, nearly all of it the objects' own bookkeeping rather than their texts. A student copy
// holds the same texts as the test's question, but through objects of its own: sharing them
// would need content objects that are immutable and shared (today they have owners, listeners and
// back pointers, and scripts change the copies' texts), or the test's questions kept as their
// records once the plan is made (1.0 KB a question, 0.5 KB compressed), which changes what the
// session connector's test offers.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/kvSection.h"
#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "paper/GPO.h"
#include "paper/Paper.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"
#include "persist/StreamIO.h"
#include "player/SessionLaunch.h"
#include "questions/ArrangeCategory.h"
#include "questions/ArrangeQuestion.h"
#include "questions/BasicTextPattern.h"
#include "questions/BindQuestion.h"
#include "questions/RegExpTextPattern.h"
#include "questions/SequenceQuestion.h"
#include "questions/SimpleQuestion.h"
#include "questions/TestAnswer.h"
#include "questions/TestQuestion.h"
#include "session/kvLocalTestSessionConnector.h"
#include "session/kvPlan.h"

namespace kv {
namespace {

void RegisterOnce() {
  static std::once_flag once;
  std::call_once(once, [] { RegisterProgramClasses(); });
}

// ---- The generator

std::unique_ptr<TGPO> Picture(int n) {
  auto picture = std::make_unique<TGPO>();
  TFastMemoryStream image;
  std::string bytes(2000, '\0');
  unsigned seed = static_cast<unsigned>(n) * 2654435761u;
  for (char& b : bytes) b = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
  image.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  image.Seek(0, TSeekOrigin::Beginning);
  picture->SetImage("PngObject", image);
  return picture;
}

void AddItem(TContentPackage& package, const std::string& text) {
  package.Add(std::make_unique<TContentItem>()).Content().AppendText(text);
}

std::unique_ptr<TQuestion> Question(int n) {
  const std::string text = "Question " + std::to_string(n) + ": what follows from the premises?";
  std::unique_ptr<TPaperQuestion> question;
  switch (n % 5) {
    case 0: {
      auto choice = std::make_unique<TTestQuestion>();
      for (int i = 0; i < 5; ++i)
        choice->CreateAnswer().Paper().SetPlainText("Option " + std::to_string(i));
      choice->State().Add(n % 5);
      question = std::move(choice);
      break;
    }
    case 1: {
      auto input = std::make_unique<TSimpleQuestion>();
      auto basic = std::make_unique<TBasicTextPattern>();
      basic->SetDefaults();
      basic->SetCriterionText("answer" + std::to_string(n));
      input->RightAnswer().Add(std::move(basic));
      auto regexp = std::make_unique<TRegExpTextPattern>();
      regexp->SetDefaults();
      regexp->SetQuality(0.5f);
      regexp->SetRegExp("(the\\s+)?answer\\s*" + std::to_string(n));
      input->RightAnswer().Add(std::move(regexp));
      question = std::move(input);
      break;
    }
    case 2: {
      auto ordering = std::make_unique<TSequenceQuestion>();
      for (int i = 0; i < 4; ++i) AddItem(ordering->Sequence(), "Step " + std::to_string(i));
      AddItem(ordering->Trash(), "Not a step");
      question = std::move(ordering);
      break;
    }
    case 3: {
      auto matching = std::make_unique<TBindQuestion>();
      for (int i = 0; i < 3; ++i) AddItem(matching->Left(), "Term " + std::to_string(i));
      for (int i = 0; i < 4; ++i) AddItem(matching->Right(), "Meaning " + std::to_string(i));
      question = std::move(matching);
      break;
    }
    default: {
      auto classification = std::make_unique<TArrangeQuestion>();
      for (int c = 0; c < 2; ++c) {
        TArrangeCategory& category =
            classification->AddCategory(std::make_unique<TArrangeCategory>());
        category.Title().Content().AppendText("Kind " + std::to_string(c));
        for (int k = 0; k < 2; ++k)
          AddItem(category.Data(), "Item " + std::to_string(c) + std::to_string(k));
      }
      question = std::move(classification);
    }
  }
  question->Question().SetPlainText(text);
  if (n % 10 == 0) question->Question().Add(Picture(n));
  question->SetLabels({n % 3 == 0 ? "HARD" : "EASY", "ALGEBRA"});
  return question;
}

// `questions` questions in sections of 100.
std::unique_ptr<TkvTest> MakeTest(int questions) {
  RegisterOnce();
  auto test = std::make_unique<TkvTest>();
  for (int start = 0; start < questions; start += 100) {
    auto section = std::make_unique<TkvSection>();
    for (int q = start; q < std::min(questions, start + 100); ++q)
      section->AddQuestion(Question(q));
    test->Section().AddSection(std::move(section));
  }
  return test;
}

// The payload as the container carries it (uncompressed): length and record of the test, then
// of the profile.
void AppendRecord(TFastMemoryStream& payload, const TObject& object) {
  TFastMemoryStream record;
  SaveObject(object, record, false);
  WriteInt32(payload, static_cast<int32_t>(record.Size()));
  record.SetPosition(0);
  CopyRest(record, payload);
}

double ResidentMiB() {
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// Forgets the process's peak so far and gives the generator's freed memory back to the system,
// so that the peak read after the run is the player's own, with the payload it reads.
void ForgetPeak() {
  malloc_trim(0);
  if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", clear);
    std::fclose(clear);
  }
}

// The high-water mark of the resident memory (VmHWM, which ForgetPeak resets).
double PeakMiB() {
  double kib = 0;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr)
      if (std::sscanf(line, "VmHWM: %lf", &kib) == 1) break;
    std::fclose(status);
  }
  return kib / 1024.0;
}

// The bytes the heap holds for the program, mapped blocks (large arrays, the record) included.
double HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// ---- Up to the first question

void BM_UpToTheFirstQuestion(benchmark::State& state) {
  const int questions = static_cast<int>(state.range(0));
  TFastMemoryStream payload;
  {
    const auto test = MakeTest(questions);
    AppendRecord(payload, *test);
    TkvTestProfile profile;
    profile.Configuration().ShuffleQuestions = true;
    AppendRecord(payload, profile);
  }
  const double recordBytes = static_cast<double>(payload.Size());
  ForgetPeak();
  double resident = 0;
  for (auto _ : state) {
    payload.SetPosition(0);
    auto connector = ReadSession(payload, "Large test", nullptr);
    std::vector<std::unique_ptr<TQuestion>> copies;
    connector->GetQuestions(copies);
    benchmark::DoNotOptimize(copies.data());
    state.PauseTiming();  // the window would keep them; freeing them is not on the way
    resident = ResidentMiB();
    copies.clear();
    connector.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * questions);
  state.counters["record_KB_per_q"] = recordBytes / 1024.0 / questions;
  state.counters["rss_MB"] = resident;
  state.counters["peak_MB"] = PeakMiB();
  state.counters["payload_MB"] = recordBytes / 1048576.0;
}
BENCHMARK(BM_UpToTheFirstQuestion)
    ->ArgName("questions")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Where the memory goes, per question, measured as what the heap holds before and after each
// step (one run; a run of 100,000 is as telling as a timed one): the test as read, the plan with
// only its alterants (a plan built without keeping copies, then freed), and the session as the
// connector and the first GetQuestions leave it (the plan, its alterants and the student copies).
void BM_HeldPerQuestion(benchmark::State& state) {
  const int questions = static_cast<int>(state.range(0));
  TFastMemoryStream record;
  SaveObject(*MakeTest(questions), record, false);
  for (auto _ : state) {
    const double before = HeapBytes();
    auto test = std::make_unique<TkvTest>();
    record.SetPosition(0);
    LoadObject(record, record.Size(), *test);
    const double withTest = HeapBytes();
    auto profile = std::make_unique<TkvTestProfile>();
    profile->Configuration().ShuffleQuestions = true;
    double planOnly = HeapBytes();
    {
      const auto alone = TkvPlan::Build(*test, *profile);
      planOnly = HeapBytes() - planOnly;
    }
    auto connector = std::make_unique<TkvLocalTestSessionConnector>(
        std::move(test), std::move(profile), true, true, TkvStudentData{}, nullptr);
    std::vector<std::unique_ptr<TQuestion>> copies;
    connector->GetQuestions(copies);
    const double withSession = HeapBytes();
    benchmark::DoNotOptimize(copies.data());
    state.counters["test_KB_per_q"] = (withTest - before) / 1024.0 / questions;
    state.counters["plan_KB_per_q"] = planOnly / 1024.0 / questions;
    state.counters["session_KB_per_q"] = (withSession - withTest) / 1024.0 / questions;
    state.counters["held_MB"] = (withSession - before) / 1048576.0;
  }
}
BENCHMARK(BM_HeldPerQuestion)
    ->ArgName("questions")
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same road in its three stages: reading the test record, the connector (the plan and its
// session copies), the first GetQuestions (the student copies).
enum TStage { kRead, kConnector, kStudentCopies };

void BM_Stage(benchmark::State& state) {
  const int questions = static_cast<int>(state.range(1));
  const auto stage = static_cast<TStage>(state.range(0));
  TFastMemoryStream record;
  SaveObject(*MakeTest(questions), record, false);
  for (auto _ : state) {
    if (stage != kRead) state.PauseTiming();
    auto test = std::make_unique<TkvTest>();
    record.SetPosition(0);
    LoadObject(record, record.Size(), *test);
    if (stage == kRead) state.PauseTiming();
    if (stage == kConnector) state.ResumeTiming();
    auto profile = std::make_unique<TkvTestProfile>();
    profile->Configuration().ShuffleQuestions = true;
    auto connector = std::make_unique<TkvLocalTestSessionConnector>(
        std::move(test), std::move(profile), true, true, TkvStudentData{}, nullptr);
    if (stage == kConnector) state.PauseTiming();
    if (stage == kStudentCopies) state.ResumeTiming();
    std::vector<std::unique_ptr<TQuestion>> copies;
    connector->GetQuestions(copies);
    if (stage == kStudentCopies) state.PauseTiming();
    copies.clear();
    connector.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * questions);
}
BENCHMARK(BM_Stage)
    ->ArgNames({"stage", "questions"})
    ->ArgsProduct({{kRead, kConnector, kStudentCopies}, {1000, 10000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv
