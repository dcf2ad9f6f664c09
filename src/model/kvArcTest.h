// TkvArcTest: the archive of a finished networked testing session — its header (the test, the
// profile, the participants' ids), the participants and every question each of them got.
//
// Bag record "kvArcTest", after the TStoredObject elements: "FMT" 1 (formats 0 and 1 are read);
// "BIN" "ArcData". ArcData is one complete bag record with an empty type name, written with its
// pocket and compressed in the zlib format at zlib level 9:
//   "OBJ" "Header"    the header ("kvArcHeader")
//   "INT" "UserCount" U;  "OBJ" "Users[%d]" U records ("kvArcUser")
//   "INT" "ItemCount" I;  "OBJ" "Items[%d]" I records ("kvArcItem")
// The whole archive is one compressed block so that the store keeps it small; it is inflated in
// memory before the inner record is read, which bounds every size the record claims by the bytes
// that are really there.
#pragma once

#include <memory>
#include <vector>

#include "model/kvArcHeader.h"
#include "model/kvArcItem.h"
#include "model/kvArcUser.h"
#include "persist/StoredObject.h"

namespace kv {

class TkvArcTest : public TStoredObject {
  KV_CLASS(TkvArcTest, TStoredObject)

 public:
  TkvArcTest();
  ~TkvArcTest() override;

  TkvArcHeader& Header() { return *header_; }
  const TkvArcHeader& Header() const { return *header_; }

  int UserCount() const { return static_cast<int>(users_.size()); }
  // Fails with "Bad user index %d (count=%d)." outside 0 .. UserCount() - 1.
  TkvArcUser& Users(int index) const;
  // Takes the user over and appends it.
  void AddUser(std::unique_ptr<TkvArcUser>&& user);

  int ItemCount() const { return static_cast<int>(items_.size()); }
  // Fails with "Bad item index %d (count=%d)." outside 0 .. ItemCount() - 1.
  TkvArcItem& Items(int index) const;
  void AddItem(std::unique_ptr<TkvArcItem>&& item);

  void SaveToBag(TBagWriter& writer) const override;
  // Reads the header into the existing header and replaces the users and items by the ones read.
  // A damaged ArcData block fails with the decompression stream's "Decompression error."; a
  // damaged inner record with the bag reader's errors or those of the parts. The users and items
  // are only replaced once everything has been read.
  void LoadFromBag(TBagReader& reader) override;

 private:
  std::unique_ptr<TkvArcHeader> header_;
  std::vector<std::unique_ptr<TkvArcUser>> users_;
  std::vector<std::unique_ptr<TkvArcItem>> items_;
};

}  // namespace kv
