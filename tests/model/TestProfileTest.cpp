/*
 * Checks that a test profile starts out blank, survives saving, loading and assignment unchanged,
 * and refuses a record of a newer format. Copies are compared by their records, so one string
 * comparison covers whatever a profile stores. Customise supplies the filled-in profile for these
 * comparisons. The last test repeats the round trip for a collection of profiles and looks its
 * class up by name in a registry.
 */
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
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using testutil::LoadRecord;
using testutil::RecordOf;

// A field lost on the way shows up in the comparisons only if it differs from its default, so a
// newly stored field needs a non-default value here.
void Customise(TkvTestProfile& profile) {
  profile.SetTitle("\xCA\xEE\xED\xF2\xF0\xEE\xEB\xFC");  // "Контроль"
  profile.Configuration().SetQuestionsPerSection(2);
  profile.Configuration().SetTimeLimitMinutes(30);
  profile.Configuration().EditableAnswers = true;
  profile.Configuration().LabelExpression().SetText("A | B");
  profile.ResultPolicy().ResultsAvailable = true;
  profile.ResultPolicy().TotalMarkAvailable = true;
  // The number is the share from which a mark is given: 0.95 has passed 0.9, so MarkFor(0.95f)
  // below gives "5".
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
  LoadRecord(RecordOf(profile), copy);
  EXPECT_EQ(RecordOf(profile), RecordOf(copy));
  EXPECT_EQ(30, copy.Configuration().TimeLimitMinutes());
  EXPECT_EQ("5", copy.MarkScale().MarkFor(0.95f));

  TkvTestProfile assigned;
  assigned.Assign(profile);
  EXPECT_EQ(RecordOf(profile), RecordOf(assigned));
  assigned.Reset();
  // Comparing with a fresh profile catches a setting that Reset leaves behind.
  EXPECT_EQ(RecordOf(TkvTestProfile()), RecordOf(assigned));
}

TEST(TestProfileTest, NewerFormatsAreRejected) {
  TFastMemoryStream stream;
  {
    // The record holds a format number and no fields, so loading has to stop at the number. The
    // block ends the writer before the stream is rewound and read.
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
    // Replaces the title set by Customise; without different titles the order of the two profiles
    // could not be checked.
    profile->SetTitle(title);
    collection.Add(std::move(profile));
  }
  TkvTestProfileCollection copy;
  LoadRecord(RecordOf(collection), copy);
  ASSERT_EQ(2, copy.Count());
  EXPECT_EQ("second", copy.Profiles(1).Title());
  EXPECT_EQ(RecordOf(collection), RecordOf(copy));
  try {
    copy.Profiles(2);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ("Bad profile index 2 (count=2).", e.what());
  }
}

}  // namespace
}  // namespace kv
