// TStoredObject: the base of the top-level documents (the test, the profile collection, ...).
#pragma once

#include <cstdint>

#include "persist/AnsiString.h"
#include "persist/Interfaces.h"
#include "persist/VersionedObject.h"

namespace kv {

class TStoredObject : public TVersionedObjectEx, public IBagStorable {
  KV_CLASS(TStoredObject, TVersionedObjectEx)

 public:
  // The document's identifier and display title live in memory only, never in the record.
  int64_t Id() const { return id_; }
  void SetId(int64_t id) { id_ = id; }
  const AnsiString& Title() const { return title_; }
  void SetTitle(const AnsiString& title) { title_ = title; }

  // Record of this level: "FMT" 2. Formats 0, 1 and 2 are read; format 1 carries a list of
  // 64-bit values that nothing uses any more, which is read and dropped.
  virtual void SaveToBag(TBagWriter& writer) const;
  virtual void LoadFromBag(TBagReader& reader);

  void Save(TBagWriter& writer) const override { SaveToBag(writer); }
  void Load(TBagReader& reader) override {
    LoadInModifyBracket([&] { LoadFromBag(reader); });
  }

 private:
  int64_t id_ = 0;
  AnsiString title_;
};

}  // namespace kv
