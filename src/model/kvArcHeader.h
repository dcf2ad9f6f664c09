// TkvArcHeader: what an archive of a finished networked session knows about the session as a
// whole — when it ran and was archived, which test it was (identifier, name, its section tree and
// question list as headers), the testing profile it ran under and who took part.
//
// Bag record "kvArcHeader", format 2 (formats 0 to 2 are read):
//   "FMT" 2; "DTM" "LaunchDate"; "DTM" "ArchiveDate"; "OID" "TestID"; "STR" "TestName";
//   "INT" "SectionHeaderCount" S;  "OBJ" "SectionHeaders[%d]" S records ("kvArcSectionHeader");
//   "INT" "QuestionHeaderCount" Q; "OBJ" "QuestionHeaders[%d]" Q records ("kvArcQuestionHeader");
//   "OBJ" "Profile" ("kvTestProfile"); SID arrays "Respondents" and "Instructors" (BagArrays.h).
// Formats 0 and 1 predate the profile: right after "TestName" they hold a "kvWorkOptions" record,
// a mark scale record and a modifier list record, then the section and question headers, and no
// profile or SID arrays. Reading one resets the profile and fills it from those three records
// (ConvertWorkOptions below).
//
// After reading, every section header gets its full name (UpdateSectionFullNames).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/kvArcQuestionHeader.h"
#include "model/kvArcSectionHeader.h"
#include "model/kvTestProfile.h"
#include "persist/AnsiString.h"
#include "persist/Interfaces.h"

namespace kv {

class TkvWorkOptions;

class TkvArcHeader : public TSolidInterfacedObject, public IBagStorable {
  KV_CLASS(TkvArcHeader, TSolidInterfacedObject)

 public:
  TkvArcHeader();
  ~TkvArcHeader() override;
  TkvArcHeader(const TkvArcHeader&) = delete;
  TkvArcHeader& operator=(const TkvArcHeader&) = delete;

  double LaunchDate = 0;   // TDateTime
  double ArchiveDate = 0;  // TDateTime
  int64_t TestID = 0;
  AnsiString TestName;
  std::vector<int64_t> Respondents;  // security ids
  std::vector<int64_t> Instructors;

  int SectionHeaderCount() const { return static_cast<int>(section_headers_.size()); }
  // Fails with "Bad section header index %d (count=%d)." outside 0 .. SectionHeaderCount() - 1.
  TkvArcSectionHeader& SectionHeaders(int index) const;
  // Takes the header over and appends it.
  void AddSectionHeader(std::unique_ptr<TkvArcSectionHeader>&& header);

  int QuestionHeaderCount() const { return static_cast<int>(question_headers_.size()); }
  // Fails with "Bad question header index %d (count=%d)." outside 0 .. QuestionHeaderCount() - 1.
  TkvArcQuestionHeader& QuestionHeaders(int index) const;
  void AddQuestionHeader(std::unique_ptr<TkvArcQuestionHeader>&& header);

  TkvTestProfile& Profile() { return profile_; }
  const TkvTestProfile& Profile() const { return profile_; }

  // Gives every section header its full name: its display name (the name, or "<безымянный>" when
  // empty), then " - " and the display name of each ancestor reached through ParentSection up to
  // -1 (child - parent - root). A parent index that names no section header fails with
  // "Bad parent section %d of section header %d (count=%d)."; a chain that comes back to a section
  // it passed fails with "Section header %d is its own ancestor." (names are then left as they
  // were), so that a damaged archive cannot send the walk round for ever.
  void UpdateSectionFullNames();

  void Save(TBagWriter& writer) const override;
  // Empties both header lists and reads them anew; see above for the older formats. Fails with
  // the parts' own errors and with UpdateSectionFullNames'.
  void Load(TBagReader& reader) override;

 private:
  // The profile that a format 0 or 1 header's options, mark scale and modifier list stand for.
  void ConvertWorkOptions(const TkvWorkOptions& options);

  std::vector<std::unique_ptr<TkvArcSectionHeader>> section_headers_;
  std::vector<std::unique_ptr<TkvArcQuestionHeader>> question_headers_;
  TkvTestProfile profile_;
};

}  // namespace kv
