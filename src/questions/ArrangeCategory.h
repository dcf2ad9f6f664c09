// TArrangeCategory: one category of a classification question — its title as rich content and
// the items that belong to it. Title and Data report their changes to the category, and the
// category tells its own listeners (the question that holds it). In a session copy, after the
// spawn alterant, Data is empty: the copy keeps only the titles, and nothing but the copy's State
// tells which offered item belongs where.
//
// Bag record "ArrangeCategory":
//   "FMT"          1 (formats 0 and 1 are read; they have the same layout)
//   "OBJ" "Title"  the title ("ContentItem")
//   "OBJ" "Data"   the items ("ContentPackage")
// Both are read into the category's own objects. A newer format fails with the unknown-format
// error (resource string 65264). The class is not registered: categories are only ever read
// into objects that their question creates.
#pragma once

#include <memory>

#include "model/ContentItem.h"
#include "model/ContentPackage.h"
#include "persist/AnsiString.h"
#include "persist/Interfaces.h"
#include "persist/VersionedObject.h"

namespace kv {

class TArrangeCategory : public TVersionedObjectEx, public IBagStorable, public IChangeListener {
  KV_CLASS(TArrangeCategory, TVersionedObjectEx)

 public:
  // An empty title and no items.
  TArrangeCategory();
  ~TArrangeCategory() override;
  TArrangeCategory(const TArrangeCategory&) = delete;
  TArrangeCategory& operator=(const TArrangeCategory&) = delete;

  TContentItem& Title() { return *title_; }
  const TContentItem& Title() const { return *title_; }
  TContentPackage& Data() { return *data_; }
  const TContentPackage& Data() const { return *data_; }

  // The replacements in the title and in the items, made inside the category's modify bracket
  // so that its listeners hear of them once.
  int ReplaceText(const AnsiString& oldText, const AnsiString& newText);
  // The title's and the items' StripEditorData, inside the modify bracket.
  void StripEditorData();

  void SaveToBag(TBagWriter& writer) const;
  // Fails with the unknown-format error for a newer format and with the title's and package's
  // own errors.
  void LoadFromBag(TBagReader& reader);
  void Save(TBagWriter& writer) const override { SaveToBag(writer); }
  void Load(TBagReader& reader) override;

  // The title or the items changed: the category changed.
  void ObjectChanged(TObject& sender) override;

 private:
  std::unique_ptr<TContentItem> title_;
  std::unique_ptr<TContentPackage> data_;
};

}  // namespace kv
