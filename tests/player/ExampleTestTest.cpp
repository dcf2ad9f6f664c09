#include "ExampleTest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/Question.h"
#include "model/kvSection.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"
#include "persist/StreamIO.h"
#include "player/SessionLaunch.h"
#include "questions/TestQuestion.h"
#include "support/ProgramClasses.h"

namespace kv {
namespace {

// The example that ./run.sh starts must survive the container's records and plan every question.
TEST(ExampleTestTest, LoadsFromItsRecordsAndPlansEveryQuestion) {
  testutil::EnsureProgramClassesRegistered();
  const auto test = MakeExampleTest();
  const auto profile = MakeExampleProfile();
  EXPECT_GE(test->Section().SectionCount(), 3);

  TFastMemoryStream payload;
  for (const TObject* object :
       {static_cast<const TObject*>(test.get()), static_cast<const TObject*>(profile.get())}) {
    TFastMemoryStream record;
    SaveObject(*object, record, true);
    WriteInt32(payload, static_cast<int32_t>(record.Size()));
    record.SetPosition(0);
    CopyRest(record, payload);
  }
  payload.SetPosition(0);
  const auto connector = ReadSession(payload, ExampleTitle(), nullptr);
  EXPECT_EQ(test->Section().FlatQuestionCount(), connector->Plan().Count());
  EXPECT_TRUE(connector->Profile().ResultPolicy().ResultsAvailable);
  EXPECT_EQ(30, connector->Profile().Configuration().TimeLimitMinutes());

  // The scripted question shows drawn numbers, not its placeholders.
  std::vector<std::unique_ptr<TQuestion>> questions;
  connector->GetQuestions(questions);
  ASSERT_EQ(static_cast<size_t>(connector->Plan().Count()), questions.size());
  for (const auto& question : questions)
    EXPECT_EQ(std::string::npos, question->GetText().find("$(")) << question->GetText();

  // Every kind of question the player shows is there: single and multiple choice, typed
  // answers, ordering, matching and classification.
  std::set<std::string> kinds;
  for (const auto& question : questions) {
    const AnsiString view = question->ViewerClassName();
    const auto* choice = dynamic_cast<const TTestQuestion*>(question.get());
    kinds.insert(choice ? (choice->SingleChoice() ? "single" : "multiple") : view);
  }
  EXPECT_EQ(
      (std::set<std::string>{"single", "multiple", "SimpleQuestionForm", "SequenceQuestionForm",
                             "BindQuestionForm", "ArrangeQuestionForm"}),
      kinds);
}

}  // namespace
}  // namespace kv
