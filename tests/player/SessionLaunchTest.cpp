/*
 * Checks how ReadSession turns the payload that follows the title into a planned session, and
 * which message each kind of bad payload gives. TestRecord and RecordOf make the two records, and
 * Payload joins them with length prefixes, one of which can be made wrong on purpose. LaunchError
 * runs the result and returns the error text, or a fixed word on success, for comparison.
 */
#include "player/SessionLaunch.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/kvSection.h"
#include "paper/Paper.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"
#include "persist/StreamIO.h"
#include "questions/TestAnswer.h"
#include "questions/TestQuestion.h"
#include "questions/TestQuestionState.h"
#include "support/ProgramClasses.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using testutil::RecordOf;

std::string TestRecord(int questions, bool disabled = false) {
  // Registration happens here because each test in this file builds a test record before it calls
  // ReadSession, so the classes are known by the time records are read.
  testutil::EnsureProgramClassesRegistered();
  TkvTest test;
  for (int q = 0; q < questions; ++q) {
    auto question = std::make_unique<TTestQuestion>();
    question->Question().SetPlainText("Q");
    question->CreateAnswer().Paper().SetPlainText("A");
    question->CreateAnswer().Paper().SetPlainText("B");
    question->State().Add(1);
    // Disabling the questions gives a record that loads without error but leaves nothing to plan
    // from.
    question->SetDisabled(disabled);
    test.Section().AddQuestion(std::move(question));
  }
  return RecordOf(test, true);
}

// The payload after the title: length-prefixed test and profile records, as the container holds.
std::string Payload(const std::string& test, const std::string& profile, int32_t testLength = -1) {
  TFastMemoryStream stream;
  // A testLength of zero or more replaces the true size in the prefix only; the record's bytes are
  // still written in full. The default -1 means the true size.
  WriteInt32(stream, testLength >= 0 ? testLength : static_cast<int32_t>(test.size()));
  stream.WriteBuffer(test.data(), static_cast<int32_t>(test.size()));
  WriteInt32(stream, static_cast<int32_t>(profile.size()));
  stream.WriteBuffer(profile.data(), static_cast<int32_t>(profile.size()));
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

std::string LaunchError(const std::string& payload) {
  TFastMemoryStream stream;
  stream.WriteBuffer(payload.data(), static_cast<int32_t>(payload.size()));
  // Writing leaves the position at the end, so without this step even a good payload would look
  // empty.
  stream.SetPosition(0);
  try {
    ReadSession(stream, "T", nullptr);
    return "(launched)";
  } catch (const std::exception& e) {
    return e.what();
  }
}

TEST(SessionLaunchTest, ReadsTheTestAndTheProfileAndPlansTheSession) {
  const std::string payload = Payload(TestRecord(3), RecordOf(TkvTestProfile(), true));
  TFastMemoryStream stream;
  stream.WriteBuffer(payload.data(), static_cast<int32_t>(payload.size()));
  stream.SetPosition(0);
  const auto connector = ReadSession(stream, "\xD2\xE5\xF1\xF2", nullptr);
  EXPECT_EQ(3, connector->Plan().Count());
  EXPECT_EQ("\xD2\xE5\xF1\xF2", connector->Test().Title());
  EXPECT_EQ("", connector->GetStudentName());
}

TEST(SessionLaunchTest, ALengthFieldLargerThanTheRecordStillLoads) {
  const std::string test = TestRecord(1);
  // The reader is bounded by the length but ends at the record's own end, where the profile's
  // length field follows.
  EXPECT_EQ("(launched)", LaunchError(Payload(test, RecordOf(TkvTestProfile(), true),
                                              static_cast<int32_t>(test.size()) + 1000)));
}

TEST(SessionLaunchTest, LaunchErrors) {
  const std::string test = TestRecord(1);
  const std::string profile = RecordOf(TkvTestProfile(), true);
  std::string newerProfile = profile;
  // The profile's first value is its format word, right after the 12-byte header and the name.
  const size_t formatAt = 4 + 4 + std::string("kvTestProfile").size() + 8;
  newerProfile[formatAt] = 2;
  std::string damagedTest = test;
  damagedTest[0] = 'X';
  // In the first case the expected numbers are the record's size less 12 header bytes and the 6
  // letters of kvTest. For a 200-byte record with a prefix of 199, the message would say that 182
  // is greater than 181.
  const struct {
    const char* what;
    std::string payload;
    std::string error;
  } cases[] = {
      {"a length smaller than the record",
       Payload(test, profile, static_cast<int32_t>(test.size()) - 1),
       "Read error: bad total size " + std::to_string(test.size() - 12 - 6) + " (greater than " +
           std::to_string(test.size() - 12 - 6 - 1) + ")."},
      {"a newer profile format", Payload(test, newerProfile),
       "Неизвестный формат данных. Для работы с этим файлом нужно установить обновленную версию "
       "программы."},
      {"a damaged test record", Payload(damagedTest, profile), "Incorrect object data block."},
      {"no usable question", Payload(TestRecord(2, true), profile),
       "Тест не содержит доступных для использования вопросов."},
      {"an empty payload", "", "Stream read error"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error, LaunchError(c.payload)) << c.what;
}

}  // namespace
}  // namespace kv
