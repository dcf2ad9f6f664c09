#include "model/kvTestProfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/ProfileClasses.h"
#include "model/kvTestProfileCollection.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ClassRegistry.h"
#include "persist/Exception.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"

namespace kv {
namespace {

std::string Record(const TObject& object) {
  TFastMemoryStream stream;
  SaveObject(object, stream, false);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

void Load(const std::string& record, TObject& object) {
  TFastMemoryStream stream;
  stream.WriteBuffer(record.data(), static_cast<int32_t>(record.size()));
  stream.SetPosition(0);
  LoadObject(stream, stream.Size(), object);
}

void Customise(TkvTestProfile& profile) {
  profile.SetTitle("\xCA\xEE\xED\xF2\xF0\xEE\xEB\xFC");  // "Контроль"
  profile.Configuration().SetQuestionsPerSection(2);
  profile.Configuration().SetTimeLimitMinutes(30);
  profile.Configuration().EditableAnswers = true;
  profile.Configuration().LabelExpression().SetText("A | B");
  profile.ResultPolicy().ResultsAvailable = true;
  profile.ResultPolicy().TotalMarkAvailable = true;
  profile.MarkScale().SetItems({{"2", 0}, {"5", 0.9f}});
}

TEST(TestProfileTest, ADefaultProfileAsksForNothing) {
  TkvTestProfile profile;
  EXPECT_EQ("", profile.Title());
  EXPECT_EQ(0, profile.Configuration().QuestionsPerSection());
  EXPECT_EQ(0, profile.Configuration().TimeLimitMinutes());
  EXPECT_FALSE(profile.Configuration().ShuffleQuestions);
  EXPECT_FALSE(profile.Configuration().UseLabelExpression);
  EXPECT_EQ(0, profile.ModifierList().Count());
  EXPECT_FALSE(profile.ResultPolicy().ResultsAvailable);
  EXPECT_TRUE(profile.MarkScale().IsEmpty());
  EXPECT_EQ("", profile.MarkScale().MarkFor(1.0f));
}

TEST(TestProfileTest, RoundTripAssignAndReset) {
  TkvTestProfile profile;
  Customise(profile);
  TkvTestProfile copy;
  Load(Record(profile), copy);
  EXPECT_EQ(Record(profile), Record(copy));
  EXPECT_EQ(30, copy.Configuration().TimeLimitMinutes());
  EXPECT_EQ("5", copy.MarkScale().MarkFor(0.95f));

  TkvTestProfile assigned;
  assigned.Assign(profile);
  EXPECT_EQ(Record(profile), Record(assigned));
  assigned.Reset();
  EXPECT_EQ(Record(TkvTestProfile()), Record(assigned));
}

TEST(TestProfileTest, NewerFormatsAreRejected) {
  TFastMemoryStream stream;
  {
    TBagWriter writer(stream, "kvTestProfile");
    writer.WriteFormat(2);
    writer.Commit();
  }
  stream.SetPosition(0);
  TkvTestProfile profile;
  try {
    LoadObject(stream, stream.Size(), profile);
    FAIL() << "a format-2 profile loaded";
  } catch (const Exception& e) {
    EXPECT_STREQ(
        "Неизвестный формат данных. Для работы с этим файлом нужно установить обновленную "
        "версию программы.",
        e.what());
  }
}

TEST(TestProfileTest, CollectionHoldsProfilesInOrderAndIsRegistered) {
  TClassRegistry registry;
  RegisterProfileClasses(registry);
  EXPECT_EQ(&ClassOf<TkvTestProfileCollection>(), &registry.GetClass("kvTestProfileCollection"));

  TkvTestProfileCollection collection;
  for (const char* title : {"first", "second"}) {
    auto profile = std::make_unique<TkvTestProfile>();
    Customise(*profile);
    profile->SetTitle(title);
    collection.Add(std::move(profile));
  }
  TkvTestProfileCollection copy;
  Load(Record(collection), copy);
  ASSERT_EQ(2, copy.Count());
  EXPECT_EQ("second", copy.Profiles(1).Title());
  EXPECT_EQ(Record(collection), Record(copy));
  try {
    copy.Profiles(2);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ("Bad profile index 2 (count=2).", e.what());
  }
}

}  // namespace
}  // namespace kv
