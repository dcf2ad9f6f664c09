// Hand-built bytes for the bag record tests. Encodes little-endian values byte by byte, so that
// expected records do not share code with the writer they check.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "persist/FastMemoryStream.h"

namespace kv::bagtest {

class Bytes {
 public:
  Bytes& Raw(std::string_view bytes) {
    text_.append(bytes);
    return *this;
  }
  Bytes& U8(uint8_t value) { return Little(value, 1); }
  Bytes& U16(uint16_t value) { return Little(value, 2); }
  Bytes& I32(int64_t value) { return Little(static_cast<uint64_t>(value), 4); }
  Bytes& I64(int64_t value) { return Little(static_cast<uint64_t>(value), 8); }
  Bytes& F64(double value) { return Little(std::bit_cast<uint64_t>(value), 8); }
  Bytes& F32(float value) { return Little(std::bit_cast<uint32_t>(value), 4); }
  Bytes& Str(std::string_view text) { return I32(static_cast<int64_t>(text.size())).Raw(text); }
  // A sticker of a plain value or format word ("ELEM") or of a nested record ("OBJ ").
  Bytes& Sticker(std::string_view kind, std::initializer_list<std::string_view> strings,
                 int32_t position) {
    Raw(kind).I32(static_cast<int64_t>(strings.size()));
    for (std::string_view text : strings) Str(text);
    return I32(position);
  }

  operator std::string() const { return text_; }
  operator std::string_view() const { return text_; }
  const std::string& str() const { return text_; }

 private:
  Bytes& Little(uint64_t value, int count) {
    for (int i = 0; i < count; ++i) text_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return *this;
  }
  std::string text_;
};

// A complete record: header, data area and pocket as given.
inline std::string Record(std::string_view typeName, std::string_view data,
                          std::string_view pocket = {}) {
  return Bytes()
      .Raw("BAG\x1A")
      .Str(typeName)
      .I32(static_cast<int64_t>(4 + data.size() + pocket.size()))
      .I32(static_cast<int64_t>(data.size()))
      .Raw(data)
      .Raw(pocket);
}

// A pocket holding `count` stickers already encoded in `stickers`.
inline std::string Pocket(int32_t count, std::string_view stickers) {
  return Bytes().Raw("PCK\x1A").I32(count).Raw(stickers);
}

inline void Load(TFastMemoryStream& stream, std::string_view bytes) {
  stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.SetPosition(0);
}

inline std::string Contents(TStream& stream) {
  const int64_t position = stream.Position();
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.SetPosition(position);
  return bytes;
}

}  // namespace kv::bagtest
