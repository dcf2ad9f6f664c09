#include "player/SessionLaunch.h"

#include "model/ProfileClasses.h"
#include "model/ScriptEngineClasses.h"
#include "model/TestModelClasses.h"
#include "persist/Assert.h"
#include "persist/ObjectStreaming.h"
#include "persist/StreamIO.h"
#include "questions/ClassificationClasses.h"
#include "questions/MatchingClasses.h"
#include "questions/MultipleChoiceClasses.h"
#include "questions/OrderingClasses.h"
#include "questions/TextInputClasses.h"

namespace kv {

namespace {

// One record of the payload: its length, then the record, which the reader leaves at its own end
// (a length field larger than the record is harmless; a smaller one fails the record's header).
void ReadRecord(TStream& payload, TObject& object) {
  const int32_t length = ReadInt32(payload);
  KV_ASSERT_MSG(length >= 0, "Negative record length in the test container");
  LoadObject(payload, length, object);
}

}  // namespace

std::unique_ptr<TkvLocalTestSessionConnector> ReadSession(
    TStream& payload, const AnsiString& title, IResultsPresenter* presenter,
    const std::function<void(const AnsiString&)>& titleSet) {
  auto test = std::make_unique<TkvTest>();
  ReadRecord(payload, *test);
  test->SetTitle(title);
  if (titleSet) titleSet(title);
  auto profile = std::make_unique<TkvTestProfile>();
  ReadRecord(payload, *profile);
  return std::make_unique<TkvLocalTestSessionConnector>(std::move(test), std::move(profile), true,
                                                        true, TkvStudentData{}, presenter);
}

void RegisterProgramClasses() {
  RegisterProfileClasses();
  RegisterTestModelClasses();
  RegisterClassificationClasses();
  RegisterMatchingClasses();
  RegisterOrderingClasses();
  RegisterTextInputClasses();
  RegisterMultipleChoiceClasses();
  // The views' group comes here.
  RegisterScriptEngineClasses();
}

}  // namespace kv
