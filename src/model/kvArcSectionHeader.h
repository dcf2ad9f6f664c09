// TkvArcSectionHeader: one section of the tested tree as an archive remembers it — its name and
// the index of its parent among the header's section headers. The full name ("child - parent -
// root") is not stored; the archive header computes it after reading (kvArcHeader.h).
//
// Bag record "kvArcSectionHeader": "FMT" 1 (formats 0 and 1 are read); "STR" "Name";
// "INT" "ParentSection" (-1: none).
#pragma once

#include <cstdint>

#include "persist/AnsiString.h"
#include "persist/Interfaces.h"

namespace kv {

class TkvArcSectionHeader : public TSolidInterfacedObject, public IBagStorable {
  KV_CLASS(TkvArcSectionHeader, TSolidInterfacedObject)

 public:
  AnsiString Name;
  int32_t ParentSection = -1;

  // Set by the owning header (TkvArcHeader::UpdateSectionFullNames); empty until then.
  const AnsiString& FullName() const { return full_name_; }
  void SetFullName(const AnsiString& fullName) { full_name_ = fullName; }

  void Save(TBagWriter& writer) const override;
  void Load(TBagReader& reader) override;

 private:
  AnsiString full_name_;
};

}  // namespace kv
