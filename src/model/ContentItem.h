// TContentItem: one rich-content item of an ordering, matching or classification question — an
// item to put in order, an entry of a column, a member of a category. It holds one paper, created
// with the item and owned by it; every change of the paper is a change of the item, and the item
// tells its own listeners (normally the package that holds it).
//
// Bag record "ContentItem":
//   "FMT"            1 (formats 0 and 1 are read; a newer one fails with the unknown-format
//                    error, resource string 65264)
//   "OBJ" "Content"  the paper
// The class is not registered: items are only ever read into objects that their package creates.
#pragma once

#include <memory>

#include "paper/Paper.h"
#include "persist/AnsiString.h"
#include "persist/Interfaces.h"
#include "persist/VersionedObject.h"

namespace kv {

class TContentItem : public TVersionedObjectEx, public IBagStorable, public IChangeListener {
  KV_CLASS(TContentItem, TVersionedObjectEx)

 public:
  // An item with an empty paper that reports to the item.
  TContentItem();
  ~TContentItem() override;
  TContentItem(const TContentItem&) = delete;
  TContentItem& operator=(const TContentItem&) = delete;

  // The item's content; never null.
  TPaper& Content() { return content_; }
  const TPaper& Content() const { return content_; }

  // The item becomes a copy of `source` through its record (CopyObject). Listeners hear of it
  // once.
  void Assign(const TContentItem& source);
  // A new item with the same content.
  std::unique_ptr<TContentItem> Clone() const;

  // Drops what only an editor needs from the paper (pictures' sources).
  void StripEditorData();
  // Replaces `oldText` by `newText` in the paper (letters matching in either case) and returns
  // the number of replacements.
  int ReplaceText(const AnsiString& oldText, const AnsiString& newText);

  void SaveToBag(TBagWriter& writer) const;
  // Reads the paper inside the item's modify bracket; fails with the unknown-format error for a
  // newer format and with the paper's own errors.
  void LoadFromBag(TBagReader& reader);
  void Save(TBagWriter& writer) const override { SaveToBag(writer); }
  void Load(TBagReader& reader) override;

  // The paper changed: the item changed.
  void ObjectChanged(TObject& sender) override;

 private:
  TPaper content_;  // in place: a test holds several per question
};

}  // namespace kv
