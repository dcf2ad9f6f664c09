/*
 * Packs a whole session archive into one compressed binary element and unpacks it again. Save
 * builds an inner bag record in memory, compresses it and writes the result; Load runs the same
 * steps backwards. Adding a user or an item also reports a change to the stored object.
 */
#include "model/kvArcTest.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "model/ArcListItem.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"
#include "persist/FastMemoryStream.h"
#include "persist/StreamIO.h"
#include "persist/ZlibStream.h"

namespace kv {

namespace {

constexpr int kBestCompression = 3;  // TCompressionStream's index of zlib level 9
constexpr int32_t kInflateBlock = 65536;

// Returns a new list instead of filling a member, so the caller can hold it back until all reading
// has succeeded.
template <typename Item>
std::vector<std::unique_ptr<Item>> ReadList(TBagReader& reader) {
  std::vector<std::unique_ptr<Item>> items;
  const int32_t count = reader.ReadInteger();
  for (int32_t i = 0; i < count; ++i) {
    auto item = std::make_unique<Item>();
    reader.ReadObject(*item);
    items.push_back(std::move(item));
  }
  return items;
}

// Inflates the zlib data of `source` from its start into `target`. More output than a memory
// stream can hold is taken for damaged data rather than cut off silently.
void Inflate(TStream& source, TFastMemoryStream& target) {
  source.SetPosition(0);
  TDecompressionStream decompressor(source, false);
  std::unique_ptr<char[]> block(new char[kInflateBlock]);
  for (;;) {
    const int32_t done = decompressor.Read(block.get(), kInflateBlock);
    if (done <= 0) break;
    // Tested before the write, so the block that takes the total over the limit is not stored.
    if (decompressor.TotalUncompressed() > TFastMemoryStream::kMaxSize)
      throw EDecompressionError("Decompression error.");
    target.WriteBuffer(block.get(), done);
  }
  target.SetPosition(0);
}

}  // namespace

// The header exists from construction on; Header(), saving and loading all dereference it without
// a null check.
TkvArcTest::TkvArcTest() : header_(std::make_unique<TkvArcHeader>()) {}

TkvArcTest::~TkvArcTest() = default;

TkvArcUser& TkvArcTest::Users(int index) const { return ArcListItem(users_, index, "user"); }

void TkvArcTest::AddUser(std::unique_ptr<TkvArcUser>&& user) {
  users_.push_back(std::move(user));
  Changed();
}

TkvArcItem& TkvArcTest::Items(int index) const { return ArcListItem(items_, index, "item"); }

void TkvArcTest::AddItem(std::unique_ptr<TkvArcItem>&& item) {
  items_.push_back(std::move(item));
  Changed();
}

void TkvArcTest::SaveToBag(TBagWriter& writer) const {
  TStoredObject::SaveToBag(writer);
  writer.WriteFormat(1);

  // The bag writer goes back to fill in sizes, so the inner record is built in memory first.
  TFastMemoryStream plain;
  {
    TBagWriter inner(plain, "");
    inner.WriteObject(*header_, "Header");
    inner.WriteInteger(UserCount(), "UserCount");
    for (size_t i = 0; i < users_.size(); ++i)
      inner.WriteObject(*users_[i], ElementName(inner, "Users", i));
    inner.WriteInteger(ItemCount(), "ItemCount");
    for (size_t i = 0; i < items_.size(); ++i)
      inner.WriteObject(*items_[i], ElementName(inner, "Items", i));
    // The inner record must be complete before its bytes are copied below.
    inner.Commit();
  }
  TFastMemoryStream compressed;
  {
    TCompressionStream compressor(kBestCompression, false, false, compressed);
    // Building the record moved the stream's position, and compression has to start at the first
    // byte.
    plain.SetPosition(0);
    CopyRest(plain, compressor);
    // Ends the compressed data; without it the block written below could lack its tail.
    compressor.Finish();
  }
  writer.WriteBinary(compressed, "ArcData");
}

void TkvArcTest::LoadFromBag(TBagReader& reader) {
  TStoredObject::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);

  TFastMemoryStream compressed;
  reader.ReadBinary(compressed);
  TFastMemoryStream plain;
  Inflate(compressed, plain);

  TBagReader inner(plain, plain.Size());
  inner.ReadObject(*header_);
  // Users precede items in the record, so these two reads cannot be swapped.
  auto users = ReadList<TkvArcUser>(inner);
  auto items = ReadList<TkvArcItem>(inner);
  inner.Commit();
  // Only moves remain here, so both lists change together. They bypass AddUser and AddItem, and so
  // the Changed() calls made there.
  users_ = std::move(users);
  items_ = std::move(items);
}

}  // namespace kv
