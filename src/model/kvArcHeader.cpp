/*
 * Keeps the session-wide part of an archive and brings older records up to the current profile
 * layout. Load reads the common fields, then either converts the old options or, after the two
 * header lists, reads the profile directly. Parents are given as positions in the section list, so
 * full names can be worked out only when that list is complete, which is why Load does it last.
 */
#include "model/kvArcHeader.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "model/ArcListItem.h"
#include "model/WorkOptions.h"
#include "model/kvSection.h"
#include "persist/BagArrays.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"

namespace kv {

namespace {

constexpr uint16_t kFormat = 2;

// "No limit" and "every question" were -1 in the options and are 0 in the profile.
int32_t MinusOneAsZero(int32_t value) { return value == -1 ? 0 : value; }

// Replaces the list's contents. The count comes first and bounds the loop; zero or less leaves the
// list empty. An item joins the list only after its record has been read, so a failure keeps just
// the items before it.
template <typename Item>
void ReadList(TBagReader& reader, std::vector<std::unique_ptr<Item>>& items) {
  items.clear();
  const int32_t count = reader.ReadInteger();
  for (int32_t i = 0; i < count; ++i) {
    auto item = std::make_unique<Item>();
    reader.ReadObject(*item);
    items.push_back(std::move(item));
  }
}

// Writes the count ahead of the items because ReadList needs it before the first record.
template <typename Item>
void WriteList(TBagWriter& writer, const std::vector<std::unique_ptr<Item>>& items,
               const char* countName, const char* itemName) {
  writer.WriteInteger(static_cast<int32_t>(items.size()), countName);
  for (size_t i = 0; i < items.size(); ++i)
    writer.WriteObject(*items[i], ElementName(writer, itemName, i));
}

}  // namespace

TkvArcHeader::TkvArcHeader() = default;

TkvArcHeader::~TkvArcHeader() = default;

// The method is const but the header it returns can be changed: constness covers the list, not the
// objects its pointers own.
TkvArcSectionHeader& TkvArcHeader::SectionHeaders(int index) const {
  return ArcListItem(section_headers_, index, "section header");
}

// Full names are not refreshed here, since a parent may be added after its child. Call
// UpdateSectionFullNames once the list is complete.
void TkvArcHeader::AddSectionHeader(std::unique_ptr<TkvArcSectionHeader>&& header) {
  section_headers_.push_back(std::move(header));
}

TkvArcQuestionHeader& TkvArcHeader::QuestionHeaders(int index) const {
  return ArcListItem(question_headers_, index, "question header");
}

void TkvArcHeader::AddQuestionHeader(std::unique_ptr<TkvArcQuestionHeader>&& header) {
  question_headers_.push_back(std::move(header));
}

// Works in two passes: the first builds every name in a local list and may throw, the second
// stores them.
void TkvArcHeader::UpdateSectionFullNames() {
  const int count = SectionHeaderCount();
  std::vector<AnsiString> names(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    AnsiString name = TkvSection::DisplayName(section_headers_[static_cast<size_t>(i)]->Name);
    // A chain longer than the list has entered a loop, and `section` is inside it.
    int steps = 0;
    // `from` trails one step behind `section`, so an error can name the header that holds the bad
    // index. In the step expression `from` must be set first, while `section` still has its old
    // value.
    for (int from = i, section = section_headers_[static_cast<size_t>(i)]->ParentSection;
         section != -1;
         from = section, section = section_headers_[static_cast<size_t>(section)]->ParentSection) {
      // This must precede any use of `section` as an index. The loop has already ended on -1, so
      // -2 is refused here, as is 3 in a list of 3.
      if (section < 0 || section >= count)
        throw Exception(fmt::sprintf("Bad parent section %d of section header %d (count=%d).",
                                     section, from, count));
      // A sound chain has at most count - 1 ancestors. With two headers that are each other's
      // parent, the walk from 0 visits 1, 0, 1, and the third step exceeds 2.
      if (++steps > count)
        throw Exception(fmt::sprintf("Section header %d is its own ancestor.", section));
      name += " - ";
      name += TkvSection::DisplayName(section_headers_[static_cast<size_t>(section)]->Name);
    }
    names[static_cast<size_t>(i)] = std::move(name);
  }
  for (int i = 0; i < count; ++i)
    section_headers_[static_cast<size_t>(i)]->SetFullName(names[static_cast<size_t>(i)]);
}

void TkvArcHeader::Save(TBagWriter& writer) const {
  writer.WriteFormat(kFormat);
  writer.WriteDateTime(LaunchDate, "LaunchDate");
  writer.WriteDateTime(ArchiveDate, "ArchiveDate");
  writer.WriteOID(TestID, "TestID");
  writer.WriteString(TestName, "TestName");
  WriteList(writer, section_headers_, "SectionHeaderCount", "SectionHeaders");
  WriteList(writer, question_headers_, "QuestionHeaderCount", "QuestionHeaders");
  writer.WriteObject(profile_, "Profile");
  WriteSIDs(writer, Respondents, "Respondents");
  WriteSIDs(writer, Instructors, "Instructors");
}

void TkvArcHeader::Load(TBagReader& reader) {
  const uint16_t format = reader.ReadFormat();
  CheckFormat(format <= kFormat);
  LaunchDate = reader.ReadDateTime();
  ArchiveDate = reader.ReadDateTime();
  TestID = reader.ReadOID();
  TestName = reader.ReadString();
  if (format < 2) {
    TkvWorkOptions options;
    reader.ReadObject(options);
    // Must run before the next two reads: it resets the whole profile and would wipe a mark scale
    // and modifier list already loaded.
    ConvertWorkOptions(options);
    reader.ReadObject(profile_.MarkScale());
    reader.ReadObject(profile_.ModifierList());
  }
  ReadList(reader, section_headers_);
  ReadList(reader, question_headers_);
  if (format >= 2) {
    reader.ReadObject(profile_);
    // Older formats have set both id lists from the options by now, so these are read only where
    // the record holds them.
    ReadSIDs(reader, Respondents);
    ReadSIDs(reader, Instructors);
  }
  UpdateSectionFullNames();
}

// StrictOrder, HideQuestionInfo, ClientFullScreen, ClientShowDiagram and the two exclusion lists
// are not carried over.
void TkvArcHeader::ConvertWorkOptions(const TkvWorkOptions& options) {
  profile_.Reset();
  profile_.ResultPolicy().Assign(options.ResultPolicy());
  Respondents = options.Respondents;
  Instructors = options.Instructors;
  TkvWorkConfiguration& configuration = profile_.Configuration();
  // The setter refuses negatives, so -1 has to become 0 first. A stored 45 stays 45, while -2
  // passes through unchanged and makes the setter throw.
  configuration.SetTimeLimitMinutes(MinusOneAsZero(options.TimeLimitMinutes));
  configuration.SetQuestionsPerSection(MinusOneAsZero(options.SamplesPerSection));
  configuration.EditableAnswers = options.EditableAnswers;
  configuration.ShuffleQuestions = options.ShuffleQuestions;
  configuration.WeightsAvailable = options.WeightsAvailable;
  configuration.ClientBrowsableQuestions = options.TitlesAvailable;
  configuration.InstantQuestionResults = options.InstantMarks;
  configuration.InstantOverallPercent = options.InstantOverallMark;
}

}  // namespace kv
