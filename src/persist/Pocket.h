// TPocket and TSticker: the block of stickers a bag writer puts after a record's data area, one
// sticker per value naming its kind and position (layout in BagFormat.h). The pocket is the only
// part of a record that is held in memory while the record is written.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "persist/AnsiString.h"

namespace kv {

class TStream;

// One value's entry: its kind (kStickerValue, kStickerObject), its offset from the start of the
// data area, and its strings ({tag, name}, {"FMT"} or {name}).
class TSticker {
 public:
  TSticker(uint32_t kind, int32_t position, TStrings strings)
      : kind_(kind), position_(position), strings_(std::move(strings)) {}

  uint32_t Kind() const { return kind_; }
  int32_t Position() const { return position_; }
  const TStrings& Strings() const { return strings_; }

  // False for kinds whose most significant byte is 0x7E: their strings are not written.
  static bool KindHasStrings(uint32_t kind);
  bool HasStrings() const { return KindHasStrings(kind_); }

 private:
  uint32_t kind_;
  int32_t position_;
  TStrings strings_;
};

// The stickers of one record, in the order the values were written. A record may have a
// sticker per value, millions of them, so they are kept already encoded in one buffer rather
// than as an object each; operator[] decodes one on demand.
class TPocket {
 public:
  TPocket() = default;
  virtual ~TPocket() = default;
  TPocket(const TPocket&) = delete;
  TPocket& operator=(const TPocket&) = delete;

  // Appends a sticker. The strings are dropped for kinds that carry none.
  void Add(uint32_t kind, int32_t position, std::initializer_list<std::string_view> strings);
  virtual void Clear();

  int32_t Count() const { return static_cast<int32_t>(starts_.size()); }
  // A copy of sticker `index` (0 <= index < Count(), else an internal error).
  TSticker operator[](int32_t index) const;

  // Signature, count and every sticker: the bytes WriteTo produces.
  int64_t ByteSize() const { return 8 + static_cast<int64_t>(encoded_.size()); }
  // Writes the pocket at the stream's position; fails only as the stream's writes fail.
  void WriteTo(TStream& stream) const;

 private:
  std::string encoded_;         // the stickers as they are written
  std::vector<size_t> starts_;  // where each sticker begins in encoded_
};

}  // namespace kv
