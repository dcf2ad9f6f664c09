#include "ExampleTest.h"

#include <gtest/gtest.h>

#include "model/Question.h"
#include "model/kvSection.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"
#include "persist/StreamIO.h"
#include "player/SessionLaunch.h"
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
  EXPECT_EQ(20, connector->Profile().Configuration().TimeLimitMinutes());

  // The scripted question shows drawn numbers, not its placeholders.
  std::vector<std::unique_ptr<TQuestion>> questions;
  connector->GetQuestions(questions);
  ASSERT_EQ(static_cast<size_t>(connector->Plan().Count()), questions.size());
  for (const auto& question : questions)
    EXPECT_EQ(std::string::npos, question->GetText().find("$(")) << question->GetText();
}

}  // namespace
}  // namespace kv
