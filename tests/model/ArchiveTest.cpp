/*
 * Holds the archive classes to a byte layout written out by hand, and checks how they convert
 * older headers and refuse damaged or unknown records. The small writers at the top build one
 * record part each and are combined: the header, users and items form an inner record, which is
 * compressed and stored as the ArcData of the outer one. The tests load such records, compare the
 * fields, and write the objects back to compare bytes. The layout is sequential, so the order of
 * the calls in each writer is the format itself. The fixture registers the classes before each
 * test, because nested objects are looked up by class name.
 */
#include "model/kvArcTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ModelFixture.h"
#include "model/MarkScale.h"
#include "model/ModifierList.h"
#include "model/WorkOptions.h"
#include "model/kvTest.h"
#include "model/kvmodSetWeight.h"
#include "persist/FastMemoryStream.h"
#include "persist/StreamIO.h"
#include "persist/ZlibStream.h"

namespace kv::modeltest {
namespace {

using testutil::Contents;
using testutil::Fill;

// --- Records written by hand in the archive's layout, so that the classes' readers and writers
// are both held against it rather than against each other.

template <typename Write>
void WriteNested(TBagWriter& writer, std::string_view type, std::string_view name, Write&& write) {
  // The type is the class name without its leading T, as in kvArcUser for TkvArcUser. The fields
  // go to the child writer, which is committed after the last of them.
  const std::unique_ptr<TBagWriter> child = writer.BeginObject(type, name);
  write(*child);
  child->Commit();
}

void WriteSIDArray(TBagWriter& writer, const std::vector<int64_t>& sids, const std::string& name) {
  // The count comes before the elements, so an empty list is just a zero.
  writer.WriteInteger(static_cast<int32_t>(sids.size()), "Length(" + name + ")");
  for (size_t i = 0; i < sids.size(); ++i)
    writer.WriteSID(sids[i], name + "[" + std::to_string(i) + "]");
}

// User `n` (1, 2, ...): every field set, and set differently for each user.
void WriteUser(TBagWriter& w, int n) {
  w.WriteFormat(1);
  // The users get 1001 and 1002, the same numbers that WriteHeader lists as respondents.
  w.WriteSID(1000 + n, "SID");
  w.WriteString(Ansi("Иванов-") + std::to_string(n), "LastName");
  w.WriteString(Ansi("Пётр"), "FirstName");
  w.WriteString(Ansi("Сергеевич"), "MiddleName");
  w.WriteSID(-77, "GroupSID");
  w.WriteString(Ansi("11 «А»"), "GroupName");
  w.WriteBoolean(true, "Finished");
  // True for the second user alone, so a test can tell that the two records were not mixed up.
  w.WriteBoolean(n == 2, "Banned");
  // The top bit is set, so an address handled as a signed number would show up in the comparisons.
  // LastIP below does the same.
  w.WriteCardinal(0xC0A80000u + static_cast<uint32_t>(n), "RegIP");
  w.WriteWord(static_cast<uint16_t>(50000 + n), "RegPort");
  w.WriteDateTime(46022.25, "RegDate");
  w.WriteCardinal(0xFFFFFFFEu, "LastIP");
  w.WriteWord(6001, "LastPort");
  w.WriteDateTime(46022.5, "LastDate");
  w.WriteDateTime(46022.75, "Deadline");
  w.WriteInteger(-3, "QuestionOrdinal");
  w.WriteInteger(16764057, "Color");
  w.WriteString("late", "Comment");
  w.WriteInteger(10, "QuestionsTotal");
  w.WriteInteger(9, "QuestionsDone");
  w.WriteInteger(40, "WeightTotal");
  w.WriteInteger(36, "WeightDone");
  // 0.625 has an exact binary form, as do the fractions of the dates above, so the tests can
  // compare with plain equality.
  w.WriteSingle(0.625f, "WeightRight");
  w.WriteString("4+", "Mark");
}

// Item `n`: one weight alterant, and an answer when `answered`.
void WriteItem(TBagWriter& w, int n, bool answered) {
  w.WriteFormat(1);
  w.WriteSID(1000 + n, "SID");
  w.WriteInteger(n, "Ordinal");
  w.WriteInteger(10 + n, "BaseIndex");
  TkvAlterantList alterants;
  auto weight = std::make_unique<TkvaltSetWeight>();
  // Items 1, 2 and 3 get the weights 8, 9 and 10.
  weight->SetNewWeight(7 + n);
  alterants.Add(std::move(weight));
  w.WriteObject(alterants, "Alterants");
  // The flag tells the reader whether an answer object follows. When it is false nothing is
  // written in its place and PartRight comes next.
  w.WriteBoolean(answered, "AnswerPresent");
  if (answered) {
    TSimpleQuestionState answer;
    answer.SetAnswer(Ansi("ответ ") + std::to_string(n));
    w.WriteObject(answer, "Answer");
  }
  w.WriteSingle(0.5f, "PartRight");
  w.WriteInteger(4, "Weight");
  w.WriteString(Ansi("Вопрос ") + std::to_string(n), "Title");
}

void WriteSectionHeader(TBagWriter& w, const AnsiString& name, int32_t parent) {
  w.WriteFormat(1);
  w.WriteString(name, "Name");
  // The parent is an index into the same list of section headers, or -1 for a section at the top.
  w.WriteInteger(parent, "ParentSection");
}

void WriteQuestionHeader(TBagWriter& w, int64_t tag, const AnsiString& className, int32_t section) {
  w.WriteFormat(1);
  w.WriteInt64(tag, "Tag");
  w.WriteString(className, "QuestionClassName");
  w.WriteInteger(section, "SectionIndex");
}

using Sections = std::vector<std::pair<AnsiString, int32_t>>;

// A three-level tree: A; B under A; an unnamed section under B; C under A.
Sections ThreeLevels() { return {{"A", -1}, {"B", 0}, {"", 1}, {"C", 0}}; }

// A section's place in this list is its index, which is what the parent numbers of other sections
// and the section numbers of questions refer to.
void WriteSectionHeaders(TBagWriter& w, const Sections& sections) {
  w.WriteInteger(static_cast<int32_t>(sections.size()), "SectionHeaderCount");
  for (size_t i = 0; i < sections.size(); ++i)
    WriteNested(
        w, "kvArcSectionHeader", "SectionHeaders[" + std::to_string(i) + "]",
        [&](TBagWriter& s) { WriteSectionHeader(s, sections[i].first, sections[i].second); });
}

void WriteQuestionHeaders(TBagWriter& w) {
  w.WriteInteger(2, "QuestionHeaderCount");
  WriteNested(w, "kvArcQuestionHeader", "QuestionHeaders[0]",
              [](TBagWriter& q) { WriteQuestionHeader(q, 5, "TestQuestion", 2); });
  // The tag needs more than 32 bits, so a reader that cut it down would fail the comparison.
  WriteNested(w, "kvArcQuestionHeader", "QuestionHeaders[1]",
              [](TBagWriter& q) { WriteQuestionHeader(q, 0x7FFFFFFFFFFFLL, "SimpleQuestion", 3); });
}

// Gives a profile values that differ from the defaults. WriteHeader uses it to show that the
// profile is really read, and the first-format test to show that old values are cleared.
void Customise(TkvTestProfile& profile) {
  profile.SetTitle(Ansi("Контроль"));
  profile.Configuration().SetTimeLimitMinutes(30);
  profile.ResultPolicy().ResultsAvailable = true;
  profile.MarkScale().SetItems({{"2", 0}, {"5", 0.9f}});
}

void WriteHeader(TBagWriter& w, const Sections& sections) {
  // In format 2 the profile follows the section and question headers, and the two SID lists close
  // the record. Format 1 has another order, written out in FirstFormatHeader.
  w.WriteFormat(2);
  w.WriteDateTime(46022.125, "LaunchDate");
  w.WriteDateTime(46023.5, "ArchiveDate");
  w.WriteOID(123456789012345LL, "TestID");
  w.WriteString(Ansi("Алгебра"), "TestName");
  WriteSectionHeaders(w, sections);
  WriteQuestionHeaders(w);
  TkvTestProfile profile;
  Customise(profile);
  w.WriteObject(profile, "Profile");
  WriteSIDArray(w, {1001, 1002}, "Respondents");
  WriteSIDArray(w, {-9}, "Instructors");
}

// The inner record of ArcData: the header, two users, three items (the middle one unanswered).
std::string InnerRecord(int32_t userCount = 2) {
  return BuildRecord("", [&](TBagWriter& w) {
    WriteNested(w, "kvArcHeader", "Header", [](TBagWriter& h) { WriteHeader(h, ThreeLevels()); });
    // The parameter changes this number alone: two users are written whatever it says. With 5 the
    // reader looks for a third user where the item count stands.
    w.WriteInteger(userCount, "UserCount");
    for (int n = 1; n <= 2; ++n)
      WriteNested(w, "kvArcUser", "Users[" + std::to_string(n - 1) + "]",
                  [&](TBagWriter& u) { WriteUser(u, n); });
    w.WriteInteger(3, "ItemCount");
    // The item names count from 0 while n counts from 1. Item 2 is the one without an answer.
    for (int n = 1; n <= 3; ++n)
      WriteNested(w, "kvArcItem", "Items[" + std::to_string(n - 1) + "]",
                  [&](TBagWriter& i) { WriteItem(i, n, n != 2); });
  });
}

std::string Deflate(std::string_view bytes) {
  TFastMemoryStream compressed;
  // These settings must give the same bytes as the archive class's own compression, because the
  // round trip of the whole archive compares the compressed data too.
  TCompressionStream compressor(3, false, false, compressed);
  compressor.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  // The compressor may still hold data back, so it has to be finished before the output is read.
  compressor.Finish();
  return Contents(compressed);
}

std::string ArchiveRecord(std::string_view arcData) {
  return BuildRecord("kvArcTest", [&](TBagWriter& w) {
    w.WriteFormat(2);  // TStoredObject
    // Two format words in a row: the first belongs to the base class and this one to the archive
    // class itself.
    w.WriteFormat(1);
    TFastMemoryStream data;
    Fill(data, arcData);
    w.WriteBinary(data, "ArcData");
  });
}

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureClassesRegistered(); }
};

// --- Every record read and written back gives the same bytes.

struct LayoutCase {
  const char* name;
  // Returns a new object at each call, so that the one loaded and the one left at its defaults are
  // separate.
  std::function<std::unique_ptr<TObject>()> make;
  // A function instead of a finished string: the table is built before the tests run, while the
  // record is built inside the test, after the classes are registered.
  std::function<std::string()> record;
};

template <typename T>
std::unique_ptr<TObject> Make() {
  return std::make_unique<T>();
}

template <typename Write>
std::function<std::string()> Record(const char* type, Write write) {
  // Captures by value, because the returned function is called long after the parameters of Record
  // are gone.
  return [=] { return BuildRecord(type, write); };
}

// User 2 is taken since it has the banned flag set. Items appear with and without an answer,
// because the two differ in layout and not just in values.
const LayoutCase kLayouts[] = {
    {"user", Make<TkvArcUser>, Record("kvArcUser", [](TBagWriter& w) { WriteUser(w, 2); })},
    {"answered item", Make<TkvArcItem>,
     Record("kvArcItem", [](TBagWriter& w) { WriteItem(w, 1, true); })},
    {"unanswered item", Make<TkvArcItem>,
     Record("kvArcItem", [](TBagWriter& w) { WriteItem(w, 2, false); })},
    {"section header", Make<TkvArcSectionHeader>,
     Record("kvArcSectionHeader", [](TBagWriter& w) { WriteSectionHeader(w, Ansi("Дроби"), 3); })},
    {"question header", Make<TkvArcQuestionHeader>,
     Record("kvArcQuestionHeader",
            [](TBagWriter& w) { WriteQuestionHeader(w, -4, "BindQuestion", 1); })},
    {"header", Make<TkvArcHeader>,
     Record("kvArcHeader", [](TBagWriter& w) { WriteHeader(w, ThreeLevels()); })},
    {"work options", Make<TkvWorkOptions>,
     Record("kvWorkOptions",
            [](TBagWriter& w) {
              w.WriteFormat(2);
              w.WriteInteger(-1, "TimeLimitMinutes");
              WriteSIDArray(w, {1, 2}, "Respondents");
              WriteSIDArray(w, {}, "ExcludeRespondents");
              WriteSIDArray(w, {3}, "Instructors");
              WriteSIDArray(w, {4, 5, 6}, "ExcludeInstructors");
              w.WriteInteger(5, "SamplesPerSection");
              int i = 0;
              // The flags at places 0, 3, 6 and 9 are true: StrictOrder, WeightsAvailable,
              // InstantOverallMark and ClientShowDiagram. With this mix, reading them one place
              // off changes the bytes written back.
              for (const char* flag :
                   {"StrictOrder", "EditableAnswers", "ShuffleQuestions", "WeightsAvailable",
                    "TitlesAvailable", "InstantMarks", "InstantOverallMark", "HideQuestionInfo",
                    "ClientFullScreen", "ClientShowDiagram"})
                w.WriteBoolean(i++ % 3 == 0, flag);
              TkvStudentResultPolicy policy;
              policy.SectionQuestionsAvailable = true;
              w.WriteObject(policy, "ResultPolicy");
            })},
    {"archive", Make<TkvArcTest>, [] { return ArchiveRecord(Deflate(InnerRecord())); }},
};

TEST_F(ArchiveTest, EveryRecordReadsAndWritesBackByteForByte) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    const std::string record = c.record();
    const std::unique_ptr<TObject> object = c.make();
    // Without a successful load the comparisons below mean nothing, so a throw ends the test, and
    // the rows after this one are not run.
    ASSERT_NO_THROW(LoadRecord(record, *object));
    EXPECT_EQ(record, RecordOf(*object));
    // A reader that skipped the values would write defaults back.
    EXPECT_NE(RecordOf(*c.make()), record);
  }
}

TEST_F(ArchiveTest, AnArchiveWithTwoUsersThreeItemsAndAProfileLoads) {
  TkvArcTest archive;
  archive.AddUser(std::make_unique<TkvArcUser>());  // replaced by the ones read
  LoadRecord(ArchiveRecord(Deflate(InnerRecord())), archive);

  const TkvArcHeader& header = archive.Header();
  EXPECT_EQ(46022.125, header.LaunchDate);
  EXPECT_EQ(46023.5, header.ArchiveDate);
  EXPECT_EQ(123456789012345LL, header.TestID);
  EXPECT_EQ(Ansi("Алгебра"), header.TestName);
  EXPECT_EQ(Ansi("Контроль"), header.Profile().Title());
  EXPECT_EQ(30, header.Profile().Configuration().TimeLimitMinutes());
  // The scale gives 2 from 0 and 5 from 0.9, so 0.95 earns the 5.
  EXPECT_EQ("5", header.Profile().MarkScale().MarkFor(0.95f));
  EXPECT_EQ((std::vector<int64_t>{1001, 1002}), header.Respondents);
  EXPECT_EQ((std::vector<int64_t>{-9}), header.Instructors);
  ASSERT_EQ(2, header.QuestionHeaderCount());
  EXPECT_EQ(0x7FFFFFFFFFFFLL, header.QuestionHeaders(1).Tag);
  EXPECT_EQ("SimpleQuestion", header.QuestionHeaders(1).QuestionClassName);
  EXPECT_EQ(3, header.QuestionHeaders(1).SectionIndex);

  ASSERT_EQ(4, header.SectionHeaderCount());
  // A full name runs from the section up to the root. The unnamed section 2 has the parent 1 and
  // that one the parent 0, which gives three parts. Section 3 hangs directly under A, so B is not
  // in its name.
  const char* const fullNames[] = {"A", "B - A", "<безымянный> - B - A", "C - A"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Ansi(fullNames[i]), header.SectionHeaders(i).FullName());

  ASSERT_EQ(2, archive.UserCount());
  const TkvArcUser& second = archive.Users(1);
  EXPECT_EQ(1002, second.SID);
  EXPECT_EQ(Ansi("Иванов-2"), second.LastName);
  EXPECT_EQ(Ansi("11 «А»"), second.GroupName);
  EXPECT_TRUE(second.Banned);
  EXPECT_FALSE(archive.Users(0).Banned);
  EXPECT_EQ(0xC0A80002u, second.RegIP);
  EXPECT_EQ(50002, second.RegPort);
  EXPECT_EQ(0xFFFFFFFEu, second.LastIP);
  EXPECT_EQ(46022.75, second.Deadline);
  EXPECT_EQ(16764057, second.Color);
  EXPECT_EQ(0.625f, second.WeightRight);
  EXPECT_EQ("4+", second.Mark);

  ASSERT_EQ(3, archive.ItemCount());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TkvArcItem& item = archive.Items(i);
    EXPECT_EQ(i + 1, item.Ordinal);
    ASSERT_EQ(1, item.Alterants().Count());
    // Item i was written with n = i + 1 and the weight 7 + n, hence 8 + i.
    EXPECT_EQ(8 + i, static_cast<TkvaltSetWeight&>(item.Alterants().Items(0)).NewWeight());
  }
  ASSERT_NE(nullptr, archive.Items(0).Answer());
  EXPECT_EQ(Ansi("ответ 1"),
            static_cast<const TSimpleQuestionState&>(*archive.Items(0).Answer()).Answer());
  // An absent answer is a null pointer, not an empty state, so callers have to check before they
  // use it.
  EXPECT_EQ(nullptr, archive.Items(1).Answer());
  EXPECT_NE(nullptr, archive.Items(2).Answer());
  EXPECT_EQ(Ansi("Вопрос 3"), archive.Items(2).Title);

  // The valid indices are 0 and 1, so the count itself is already out of range. The next check
  // does the same for a negative index.
  EXPECT_EQ("Bad user index 2 (count=2).", ErrorOf([&] { archive.Users(2); }));
  EXPECT_EQ("Bad item index -1 (count=3).", ErrorOf([&] { archive.Items(-1); }));
}

TEST_F(ArchiveTest, AnArchiveMadeInCodeRoundTrips) {
  TkvArcTest archive;
  archive.Header().TestName = "T";
  auto section = std::make_unique<TkvArcSectionHeader>();
  section->Name = "S";
  // The header takes ownership here, so the pointer must not be used afterwards. The user, the
  // answer and the item are handed over in the same way.
  archive.Header().AddSectionHeader(std::move(section));
  auto user = std::make_unique<TkvArcUser>();
  user->LastName = "L";
  archive.AddUser(std::move(user));
  auto item = std::make_unique<TkvArcItem>();
  auto answer = std::make_unique<TSimpleQuestionState>();
  answer->SetAnswer("x");
  item->SetAnswer(std::move(answer));
  archive.AddItem(std::move(item));

  TkvArcTest copy;
  LoadRecord(RecordOf(archive), copy);
  // The two archives are compared through their written records, which covers the fields that are
  // not checked one by one below.
  EXPECT_EQ(RecordOf(archive), RecordOf(copy));
  EXPECT_EQ("L", copy.Users(0).LastName);
  // The parent was not set, and the full name is the bare name: a new section header stands at the
  // top by default.
  EXPECT_EQ("S", copy.Header().SectionHeaders(0).FullName());
  ASSERT_NE(nullptr, copy.Items(0).Answer());
}

// --- Damaged archives fail with the stream's or the record's message, and leave the users and
// items as they were.

struct DamageCase {
  const char* name;
  std::string arcData;
  std::string error;
};

std::vector<DamageCase> DamagedArcData() {
  const std::string inner = InnerRecord();
  const std::string deflated = Deflate(inner);
  std::string changed = deflated;
  // XOR with a value other than zero is certain to change the byte.
  changed[changed.size() / 2] ^= 0x55;
  // The inner record's TotalSize counts what follows its own field: signature, the empty type
  // name's length and the field itself come before.
  const size_t totalSize = inner.size() - 12;
  // The rows fail at different depths. The first four already fail while inflating. The next
  // inflates well but is no record. The one cut by 100 bytes keeps its old size field, so the
  // message gives the full size against one that is 100 smaller. In the last row the record is
  // whole but its user count is too high.
  return {
      {"not compressed data", inner, "Decompression error."},
      {"empty", "", "Decompression error."},
      {"cut short", deflated.substr(0, deflated.size() / 2), "Decompression error."},
      {"a byte changed", changed, "Decompression error."},
      {"inflates to no record", Deflate("not a record at all"), "Incorrect object data block."},
      {"inner record cut short", Deflate(inner.substr(0, inner.size() - 100)),
       "Read error: bad total size " + std::to_string(totalSize) + " (greater than " +
           std::to_string(totalSize - 100) + ")."},
      {"more users than the record holds", Deflate(InnerRecord(5)), "Incorrect object data block."},
  };
}

TEST_F(ArchiveTest, DamagedArcDataFailsWithAClearMessage) {
  for (const DamageCase& c : DamagedArcData()) {
    SCOPED_TRACE(c.name);
    TkvArcTest archive;
    // One user is there beforehand, so the checks below can tell a list left alone from one that
    // was cleared.
    archive.AddUser(std::make_unique<TkvArcUser>());
    EXPECT_EQ(c.error, ErrorOf([&] { LoadRecord(ArchiveRecord(c.arcData), archive); }));
    // The old user has to survive even when the failure comes after some users were read, as in
    // the row with too many users. New lists may replace the old ones only once the whole inner
    // record has been read.
    EXPECT_EQ(1, archive.UserCount());
    EXPECT_EQ(0, archive.ItemCount());
  }
}

// --- Section full names.

TEST_F(ArchiveTest, BrokenSectionTreesFailTheHeaderInsteadOfLooping) {
  // With two sections the parents may be 0 or 1, so 2 is refused, and -1 is the one negative
  // number allowed. In the last row A is not on the loop itself but leads into that of B and C, so
  // a walk that waited to come back to its starting section would not end.
  struct Case {
    Sections sections;
    const char* error;
  } const cases[] = {
      {{{"A", -1}, {"B", 2}}, "Bad parent section 2 of section header 1 (count=2)."},
      {{{"A", -2}}, "Bad parent section -2 of section header 0 (count=1)."},
      {{{"A", -1}, {"B", 0}, {"C", 7}}, "Bad parent section 7 of section header 2 (count=3)."},
      {{{"A", 0}}, "Section header 0 is its own ancestor."},
      {{{"A", 1}, {"B", 2}, {"C", 1}}, "Section header 2 is its own ancestor."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    TkvArcHeader header;
    // The rest of the header is well formed, so the section tree is the one thing that can make
    // the load fail.
    EXPECT_EQ(c.error, ErrorOf([&] {
                LoadRecord(
                    BuildRecord("kvArcHeader", [&](TBagWriter& w) { WriteHeader(w, c.sections); }),
                    header);
              }));
  }
}

// --- The header of the first format, with work options in place of the profile.

// A format-1 header whose options are `options`, with a mark scale and one modifier.
std::string FirstFormatHeader(const TkvWorkOptions& options) {
  return BuildRecord("kvArcHeader", [&](TBagWriter& w) {
    // Format 1 puts the options, the mark scale and the modifiers before the section headers. It
    // has no SID lists of its own: respondents and instructors come from the options.
    w.WriteFormat(1);
    w.WriteDateTime(46000.5, "LaunchDate");
    w.WriteDateTime(46001.5, "ArchiveDate");
    w.WriteOID(42, "TestID");
    w.WriteString("Old", "TestName");
    w.WriteObject(options, "Options");
    TkvMarkScale scale;
    scale.SetItems({{"3", 0}, {"4", 0.6f}});
    w.WriteObject(scale, "MarkScale");
    TkvModifierList modifiers;
    modifiers.Add(std::make_unique<TkvmodSetWeight>());
    w.WriteObject(modifiers, "Modifiers");
    WriteSectionHeaders(w, {{"Root", -1}, {"Sub", 0}});
    WriteQuestionHeaders(w);
  });
}

TEST_F(ArchiveTest, AFirstFormatHeaderConvertsItsOptionsIntoTheProfile) {
  struct Case {
    int32_t timeLimit, samples;
    // The options mark an unset number with -1 and the profile with 0, so -1 becomes 0 in both
    // fields. Other numbers, 0 included, are carried over as they are.
    int32_t expectedTimeLimit, expectedQuestionsPerSection;
  } const cases[] = {{-1, 5, 0, 5}, {45, -1, 45, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeLimit);
    TkvWorkOptions options;
    options.TimeLimitMinutes = c.timeLimit;
    options.SamplesPerSection = c.samples;
    options.Respondents = {11, 12};
    options.ExcludeRespondents = {13};
    options.Instructors = {14};
    options.ResultPolicy().TotalMarkAvailable = true;

    TkvArcHeader header;
    Customise(header.Profile());  // a format-1 header starts from a reset profile
    // An old entry that must be replaced: if the load appended to the list, 99 would still be in
    // it.
    header.Respondents = {99};
    LoadRecord(FirstFormatHeader(options), header);

    const TkvTestProfile& profile = header.Profile();
    // Customise had set a title. The options have none, so an empty one proves the reset.
    EXPECT_EQ("", profile.Title());
    EXPECT_EQ(c.expectedTimeLimit, profile.Configuration().TimeLimitMinutes());
    EXPECT_EQ(c.expectedQuestionsPerSection, profile.Configuration().QuestionsPerSection());
    EXPECT_TRUE(profile.ResultPolicy().TotalMarkAvailable);
    // Customise had turned this on. The policy of the options replaces the whole policy instead of
    // being merged into it.
    EXPECT_FALSE(profile.ResultPolicy().ResultsAvailable);
    // 0.7 lies above the 0.6 that the 4 starts from. With the scale left by Customise the answer
    // would be 2.
    EXPECT_EQ("4", profile.MarkScale().MarkFor(0.7f));
    EXPECT_EQ(1, profile.ModifierList().Count());
    EXPECT_EQ((std::vector<int64_t>{11, 12}), header.Respondents);
    EXPECT_EQ((std::vector<int64_t>{14}), header.Instructors);
    EXPECT_EQ("Old", header.TestName);
    EXPECT_EQ("Sub - Root", header.SectionHeaders(1).FullName());
    EXPECT_EQ(2, header.QuestionHeaderCount());
  }
}

TEST_F(ArchiveTest, EachOptionsFlagBecomesItsConfigurationFlag) {
  using Flag = bool TkvWorkOptions::*;
  using Setting = bool TkvWorkConfiguration::*;
  // Pointers to members pair each old flag with the new one. The last three pairs have different
  // names on the two sides.
  const std::pair<Flag, Setting> mapping[] = {
      {&TkvWorkOptions::EditableAnswers, &TkvWorkConfiguration::EditableAnswers},
      {&TkvWorkOptions::ShuffleQuestions, &TkvWorkConfiguration::ShuffleQuestions},
      {&TkvWorkOptions::WeightsAvailable, &TkvWorkConfiguration::WeightsAvailable},
      {&TkvWorkOptions::TitlesAvailable, &TkvWorkConfiguration::ClientBrowsableQuestions},
      {&TkvWorkOptions::InstantMarks, &TkvWorkConfiguration::InstantQuestionResults},
      {&TkvWorkOptions::InstantOverallMark, &TkvWorkConfiguration::InstantOverallPercent},
  };
  // One more setting than the mapping has: no option leads to UseLabelExpression, so it must stay
  // false throughout.
  const Setting settings[] = {
      &TkvWorkConfiguration::ShuffleQuestions,      &TkvWorkConfiguration::EditableAnswers,
      &TkvWorkConfiguration::WeightsAvailable,      &TkvWorkConfiguration::InstantQuestionResults,
      &TkvWorkConfiguration::InstantOverallPercent, &TkvWorkConfiguration::ClientBrowsableQuestions,
      &TkvWorkConfiguration::UseLabelExpression,
  };
  for (size_t i = 0; i < std::size(mapping); ++i) {
    SCOPED_TRACE(i);
    TkvWorkOptions options;
    // The index and .first bind tighter than the .* operator, so this sets the flag that the
    // pair's first pointer selects. The other mapped flags have to be false in new options, or the
    // check below would find more than one setting on.
    options.*mapping[i].first = true;
    // The options' own flags that the profile has no place for change nothing.
    options.StrictOrder = options.HideQuestionInfo = options.ClientFullScreen =
        options.ClientShowDiagram = true;
    TkvArcHeader header;
    LoadRecord(FirstFormatHeader(options), header);
    // Checks the settings that must stay off as well as the one that must be on, so a flag that
    // reached two settings would fail.
    for (const Setting setting : settings)
      EXPECT_EQ(setting == mapping[i].second, header.Profile().Configuration().*setting);
  }
}

TEST_F(ArchiveTest, FirstFormatOptionsHaveNoResultPolicy) {
  const std::string record = BuildRecord("kvWorkOptions", [](TBagWriter& w) {
    w.WriteFormat(1);
    w.WriteInteger(20, "TimeLimitMinutes");
    for (const char* name :
         {"Respondents", "ExcludeRespondents", "Instructors", "ExcludeInstructors"})
      WriteSIDArray(w, {7}, name);
    w.WriteInteger(3, "SamplesPerSection");
    // Ten flags in the order of format 2, with the last one alone true: ClientShowDiagram is on,
    // and HideQuestionInfo, the eighth, is off. The shared name does no harm, as the reader goes
    // by position.
    for (int i = 0; i < 10; ++i) w.WriteBoolean(i == 9, "Flag");
  });
  TkvWorkOptions options;
  // Set beforehand to show that loading a record without a policy resets the policy instead of
  // leaving the old one.
  options.ResultPolicy().ResultsAvailable = true;
  LoadRecord(record, options);
  EXPECT_FALSE(options.ResultPolicy().ResultsAvailable);
  EXPECT_EQ(20, options.TimeLimitMinutes);
  EXPECT_EQ((std::vector<int64_t>{7}), options.ExcludeInstructors);
  EXPECT_EQ(3, options.SamplesPerSection);
  EXPECT_FALSE(options.HideQuestionInfo);
  EXPECT_TRUE(options.ClientShowDiagram);
}

// --- Formats and classes that the readers refuse.

TEST_F(ArchiveTest, NewerFormatsAreRejected) {
  struct Case {
    const char* type;
    std::function<std::unique_ptr<TObject>()> make;
    std::vector<uint16_t> formats;  // the record's leading format words
  } const cases[] = {
      {"kvArcTest", Make<TkvArcTest>, {2, 2}},
      {"kvArcHeader", Make<TkvArcHeader>, {3}},
      {"kvArcSectionHeader", Make<TkvArcSectionHeader>, {2}},
      {"kvArcQuestionHeader", Make<TkvArcQuestionHeader>, {2}},
      {"kvArcUser", Make<TkvArcUser>, {2}},
      {"kvArcItem", Make<TkvArcItem>, {2}},
      {"kvWorkOptions", Make<TkvWorkOptions>, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The record ends after its format words, so a reader has to check the format before it reads
    // a field. Otherwise the message would be about missing data.
    const std::string record = BuildRecord(c.type, [&](TBagWriter& w) {
      for (uint16_t format : c.formats) w.WriteFormat(format);
    });
    EXPECT_EQ(kUnknownFormat, ErrorOf([&] { LoadRecord(record, *c.make()); }));
  }
}

TEST_F(ArchiveTest, AnItemsAnswerMustBeAQuestionStateOfAKnownClass) {
  // Builds an item that is correct up to its answer, which may be an object of any class.
  const auto itemWithAnswer = [](const TObject& answer) {
    return BuildRecord("kvArcItem", [&](TBagWriter& w) {
      w.WriteFormat(1);
      w.WriteSID(1, "SID");
      w.WriteInteger(0, "Ordinal");
      w.WriteInteger(0, "BaseIndex");
      w.WriteObject(TkvAlterantList(), "Alterants");
      w.WriteBoolean(true, "AnswerPresent");
      w.WriteObject(answer, "Answer");
    });
  };
  // Has a class name, so it can be written, but is not registered, so the reader cannot create it
  // from that name.
  class TNoSuchState : public TQuestionState {
    KV_CLASS(TNoSuchState, TQuestionState)
  };
  TkvArcItem item;
  // kvTest is a known class but not a question state, so this fails at the conversion and not at
  // the lookup of the name.
  EXPECT_EQ("Can't convert class \"kvTest\" to \"QuestionState\".",
            ErrorOf([&] { LoadRecord(itemWithAnswer(TkvTest()), item); }));
  EXPECT_EQ("Can't find class \"NoSuchState\".",
            ErrorOf([&] { LoadRecord(itemWithAnswer(TNoSuchState()), item); }));
}

}  // namespace
}  // namespace kv::modeltest
