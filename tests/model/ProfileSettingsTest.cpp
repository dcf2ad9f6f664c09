/*
 * Checks the settings of a test profile: the scale that turns a share of right answers into a
 * mark, the work configuration, and the flags for what a student may see. Valid values go through
 * setters and a record round trip. Bad ones are tried both through setters and through hand-built
 * records, since loading must enforce the same rules. A refused scale has to leave the previous
 * items in place. Older configuration records are written field by field, to show which values
 * fall back to defaults.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/MarkScale.h"
#include "model/StudentResultPolicy.h"
#include "model/WorkConfiguration.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"
#include "support/ErrorCapture.h"
#include "support/RecordTestUtil.h"

namespace kv {
namespace {

using testutil::BuildRecord;
using testutil::ErrorOf;
using testutil::kUnknownFormat;
using testutil::LoadRecord;
using testutil::RecordOf;

constexpr const char* kInvalidScale = "Ошибочная шкала оценивания.";
// Lets the tests write a scale as pairs of mark and lower bound. It checks nothing, so broken
// scales can be built with it too.
std::vector<TMarkScaleItem> Scale(std::initializer_list<std::pair<const char*, float>> items) {
  std::vector<TMarkScaleItem> scale;
  for (const auto& [mark, bound] : items) scale.push_back({mark, bound});
  return scale;
}

TEST(MarkScaleTest, LooksUpTheLastItemNotAboveTheShare) {
  TkvMarkScale scale;
  // With no items there is no mark to give: the index is -1 and the mark is empty.
  EXPECT_EQ(-1, scale.MarkIndexFor(0.5f));
  EXPECT_EQ("", scale.MarkFor(0.5f));

  scale.SetItems(Scale({{"2", 0}, {"3", 0.5f}, {"4", 0.7f}, {"5", 0.9f}}));
  // A bound belongs to its own mark, so 0.5 gives "3" while 0.49 still gives "2". A share of 0.89
  // lies between 0.7 and 0.9 and gives "4". Below the first bound, as with -0.5, the first mark is
  // used.
  const struct {
    float share;
    const char* mark;
  } cases[] = {{-0.5f, "2"}, {0, "2"},    {0.49f, "2"}, {0.5f, "3"},
               {0.89f, "4"}, {0.9f, "5"}, {1.0f, "5"}};
  for (const auto& c : cases) EXPECT_EQ(c.mark, scale.MarkFor(c.share)) << c.share;

  scale.SetItems(Scale({{"A", 0}, {"B", 0.6f}, {"C", 0.6f}}));
  EXPECT_EQ("C", scale.MarkFor(0.6f)) << "of equal bounds the last one wins";
  EXPECT_EQ("A", scale.MarkFor(0.59f));
}

TEST(MarkScaleTest, RejectsBrokenScalesAndKeepsTheOldItems) {
  std::vector<TMarkScaleItem> tooMany;
  // The first bound is 0 and the rest are 0.5, which is valid apart from the length, so the 21
  // items themselves are what gets refused.
  for (int i = 0; i < 21; ++i) tooMany.push_back({std::to_string(i), i == 0 ? 0.f : 0.5f});
  // Each entry breaks one rule: too many items, a first bound other than 0, a bound lower than the
  // one before it, a bound above 1, and a bound that is not a number. NaN needs its own case
  // because ordinary comparisons with it are false.
  const std::vector<std::vector<TMarkScaleItem>> broken = {
      tooMany,
      Scale({{"a", 0.1f}, {"b", 0.5f}}),
      Scale({{"a", 0}, {"b", 0.5f}, {"c", 0.4f}}),
      Scale({{"a", 0}, {"b", 1.5f}}),
      Scale({{"a", 0}, {"b", std::numeric_limits<float>::quiet_NaN()}}),
  };
  TkvMarkScale scale;
  // A last bound of exactly 1 is still allowed.
  const auto good = Scale({{"x", 0}, {"y", 1}});
  scale.SetItems(good);
  for (const auto& items : broken) {
    EXPECT_EQ(kInvalidScale, ErrorOf([&] { scale.SetItems(items); })) << items.size();
    EXPECT_EQ(good, scale.Items());
  }
  tooMany.pop_back();
  EXPECT_EQ("", ErrorOf([&] { scale.SetItems(tooMany); })) << "20 items are fine";
}

TEST(MarkScaleTest, RecordRoundTripAndBadRecords) {
  TkvMarkScale scale;
  scale.SetItems(Scale({{"\xEF\xEB\xEE\xF5\xEE", 0}, {"\xF5\xEE\xF0\xEE\xF8\xEE", 0.75f}}));
  TkvMarkScale copy;
  LoadRecord(RecordOf(scale), copy);
  EXPECT_EQ(scale.Items(), copy.Items());
  EXPECT_EQ(RecordOf(scale), RecordOf(copy));

  // The count is passed apart from the items, so a record can claim a count such as -1 that no
  // real list has.
  const auto withItems = [](uint16_t format, int32_t count, std::vector<TMarkScaleItem> items) {
    return BuildRecord("kvMarkScale", [&](TBagWriter& w) {
      w.WriteFormat(format);
      w.WriteInteger(count, "ItemCount");
      for (const auto& item : items) {
        w.WriteString(item.mark, "Marks");
        w.WriteSingle(item.bound, "Bounds");
      }
    });
  };
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(withItems(2, 0, {}), copy); }));
  EXPECT_EQ(kInvalidScale, ErrorOf([&] {
              LoadRecord(withItems(1, 2, Scale({{"a", 0.5f}, {"b", 1}})), copy);
            }));
  EXPECT_EQ(kInvalidScale, ErrorOf([&] { LoadRecord(withItems(1, -1, {}), copy); }));
  EXPECT_EQ(scale.Items(), copy.Items()) << "a failed load keeps the items";
  // The failed loads above must not leave the object locked for modification.
  EXPECT_EQ(0, copy.ModifyLockCount());
}

TEST(WorkConfigurationTest, DefaultsAndSetterChecks) {
  TkvWorkConfiguration configuration;
  EXPECT_EQ(0, configuration.QuestionsPerSection());
  EXPECT_EQ(0, configuration.TimeLimitMinutes());
  EXPECT_FALSE(configuration.ShuffleQuestions || configuration.UseLabelExpression);
  EXPECT_EQ("kvWorkConfiguration.SetQuestionsPerSection: Invalid argument: -1.",
            ErrorOf([&] { configuration.SetQuestionsPerSection(-1); }));
  EXPECT_EQ("kvWorkConfiguration.SetTimeLimitMinutes: Invalid argument: -5.",
            ErrorOf([&] { configuration.SetTimeLimitMinutes(-5); }));
  configuration.SetTimeLimitMinutes(100000);  // no upper limit
  EXPECT_EQ(100000, configuration.TimeLimitMinutes());
}

TEST(WorkConfigurationTest, RecordVersions) {
  TkvWorkConfiguration stored;
  stored.SetQuestionsPerSection(3);
  stored.SetTimeLimitMinutes(45);
  stored.ShuffleQuestions = true;
  stored.InstantOverallPercent = true;
  stored.ClientBrowsableQuestions = true;
  stored.LabelExpression().SetText("ALG*");
  stored.UseLabelExpression = true;
  TkvWorkConfiguration copy;
  LoadRecord(RecordOf(stored), copy);
  EXPECT_EQ(RecordOf(stored), RecordOf(copy));
  EXPECT_EQ("ALG*", copy.LabelExpression().Text());

  // Writes the two older layouts. Format 1 has one more flag before ClientBrowsableQuestions than
  // format 2, and neither holds a label expression.
  const auto old = [](uint16_t format, bool extraFlag, int32_t perSection) {
    return BuildRecord("kvWorkConfiguration", [&](TBagWriter& w) {
      w.WriteFormat(format);
      w.WriteInteger(perSection, "QuestionsPerSection");
      w.WriteInteger(10, "TimeLimitMinutes");
      for (int i = 0; i < 5; ++i) w.WriteBoolean(false, "Flag");
      if (extraFlag) w.WriteBoolean(true, "Dropped");
      w.WriteBoolean(true, "ClientBrowsableQuestions");
    });
  };
  for (const auto& [format, extra] :
       {std::pair{uint16_t{1}, true}, std::pair{uint16_t{2}, false}}) {
    TkvWorkConfiguration loaded;
    // Set before loading, so the checks below show that an old record clears the expression and
    // does not just leave it untouched.
    loaded.LabelExpression().SetText("X");
    loaded.UseLabelExpression = true;
    LoadRecord(old(format, extra, 2), loaded);
    EXPECT_TRUE(loaded.ClientBrowsableQuestions) << "format " << format;
    EXPECT_EQ("", loaded.LabelExpression().Text()) << "format " << format;
    EXPECT_FALSE(loaded.UseLabelExpression) << "format " << format;
    EXPECT_EQ(10, loaded.TimeLimitMinutes());
  }
  TkvWorkConfiguration loaded;
  // The message names the setter, so a loaded value goes through the same check as one set in
  // code.
  EXPECT_EQ("kvWorkConfiguration.SetQuestionsPerSection: Invalid argument: -3.",
            ErrorOf([&] { LoadRecord(old(2, false, -3), loaded); }));
  EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(old(4, false, 0), loaded); }));
}

TEST(StudentResultPolicyTest, FlagsKeepTheirPlacesInTheRecord) {
  // Setting each flag alone must change exactly its own byte of the record, in table order.
  TkvStudentResultPolicy none;
  const std::string base = RecordOf(none);
  // Pointers to members let one loop set and test each flag. Their order here has to match the
  // order of the bytes in the record.
  std::vector<bool TkvStudentResultPolicy::*> flags = {
      &TkvStudentResultPolicy::ResultsAvailable,
      &TkvStudentResultPolicy::TotalPartRightAvailable,
      &TkvStudentResultPolicy::TotalWeightRightAvailable,
      &TkvStudentResultPolicy::TotalMarkAvailable,
      &TkvStudentResultPolicy::QuestionResultsAvailable,
      &TkvStudentResultPolicy::QuestionPartRightAvailable,
      &TkvStudentResultPolicy::QuestionWeightAvailable,
      &TkvStudentResultPolicy::QuestionRightAnswerAvailable,
      &TkvStudentResultPolicy::SectionResultsAvailable,
      &TkvStudentResultPolicy::SectionPartRightAvailable,
      &TkvStudentResultPolicy::SectionWeightRightAvailable,
      &TkvStudentResultPolicy::SectionQuestionCountAvailable,
      &TkvStudentResultPolicy::SectionQuestionsAvailable};
  // Header: signature, name "kvStudentResultPolicy" (21), two sizes; data: FMT (2), 13 flags.
  const size_t firstFlag = 4 + 4 + 21 + 8 + 2;
  // firstFlag comes to 39, so flag i is expected at byte 39 + i, and the thirteenth at byte 51.
  for (size_t i = 0; i < flags.size(); ++i) {
    TkvStudentResultPolicy one;
    one.*flags[i] = true;
    const std::string record = RecordOf(one);
    ASSERT_EQ(base.size(), record.size());
    for (size_t at = 0; at < 13; ++at)
      EXPECT_EQ(at == i ? 1 : 0, record[firstFlag + at]) << "flag " << i << " byte " << at;
    TkvStudentResultPolicy copy;
    copy.Assign(one);
    EXPECT_TRUE(copy.*flags[i]);
    // Reset must bring back the defaults, which the base record holds with every flag off.
    copy.Reset();
    EXPECT_EQ(base, RecordOf(copy));
  }
}

}  // namespace
}  // namespace kv
