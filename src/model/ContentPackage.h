// TContentPackage: an ordered owning list of content items, the working part in which the
// ordering, matching and classification questions keep their items (the items in their right
// order, the distractors, the two columns, the members of a category). Every item has the package
// as its change listener, and the package tells its own listeners (the question that holds it),
// so an edit of any item's paper reaches the question.
//
// Bag record "ContentPackage":
//   "FMT"               1 (formats 0 and 1 are read; a newer one fails with the unknown-format
//                       error, resource string 65264)
//   "INT" "Count"       N
//   "OBJ" "Items[%d]"   N "ContentItem" records in list order (0-based names)
// The class is not registered: packages are only ever read into objects that their question
// creates.
#pragma once

#include <memory>
#include <vector>

#include "model/ContentItem.h"
#include "persist/AnsiString.h"
#include "persist/Interfaces.h"
#include "persist/VersionedObject.h"

namespace kv {

class TContentPackage : public TVersionedObjectEx, public IBagStorable, public IChangeListener {
  KV_CLASS(TContentPackage, TVersionedObjectEx)

 public:
  TContentPackage();
  ~TContentPackage() override;
  TContentPackage(const TContentPackage&) = delete;
  TContentPackage& operator=(const TContentPackage&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // Fails with "ContentPackage: Bad item index %d (count = %d)." for an index outside
  // 0 .. Count() - 1.
  TContentItem& Items(int index);
  const TContentItem& Items(int index) const;

  // Takes the item over (the caller's pointer is cleared), makes the package its change
  // listener, appends it and raises Changed; returns the item now in the list. When that fails
  // the item is freed and the error passes on. A null item is an internal error.
  TContentItem& Add(std::unique_ptr<TContentItem>&& item);
  // Frees every item and raises Changed (also when the package was empty).
  void Clear();
  // As Clear, but hands the items, in their order, to the caller instead of freeing them; the
  // package no longer listens to them.
  std::vector<std::unique_ptr<TContentItem>> TakeItems();

  // The package becomes a copy of `source` through its record (AssignObject). Listeners hear of
  // it once.
  void Assign(const TContentPackage& source);

  // StripEditorData of every item, inside the package's modify bracket.
  void StripEditorData();
  // The sum of every item's ReplaceText, inside the package's modify bracket.
  int ReplaceText(const AnsiString& oldText, const AnsiString& newText);

  void SaveToBag(TBagWriter& writer) const;
  // Inside the modify bracket: checks the format, empties the list, reads the count and each
  // item record into a new item, which is added (and freed when its record fails). Fails with
  // the unknown-format error for a newer format, "ContentPackage: Invalid item count: %d." for a
  // negative count, and with the items' own errors; the package then holds the items read so
  // far.
  void LoadFromBag(TBagReader& reader);
  void Save(TBagWriter& writer) const override { SaveToBag(writer); }
  void Load(TBagReader& reader) override;

  // An item changed: the package changed.
  void ObjectChanged(TObject& sender) override;

 private:
  std::vector<std::unique_ptr<TContentItem>> items_;
};

}  // namespace kv
