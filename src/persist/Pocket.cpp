/*
 * Stickers are encoded once, when added, and kept back to back in encoded_, with starts_ marking
 * where each begins. Indexing decodes a single sticker from its start, while WriteTo sends the
 * whole buffer after a signature and count. Add and operator[] must therefore agree on field
 * order: kind, optional strings, position.
 */
#include "persist/Pocket.h"

#include <cstring>

#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/Stream.h"
#include "persist/StreamIO.h"

namespace kv {

namespace {

template <typename T>
void Append(std::string& bytes, T value) {
  char raw[sizeof value];
  std::memcpy(raw, &value, sizeof value);  // little-endian, as StreamIO checks at build time
  bytes.append(raw, sizeof value);
}

// Moves `at` past the value, so successive calls must ask for types in the order they were
// appended.
template <typename T>
T Take(const std::string& bytes, size_t& at) {
  KV_ASSERT(at + sizeof(T) <= bytes.size());
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  at += sizeof value;
  return value;
}

}  // namespace

bool TSticker::KindHasStrings(uint32_t kind) { return (kind >> 24) != kStickerNoStrings; }

void TPocket::Add(uint32_t kind, int32_t position,
                  std::initializer_list<std::string_view> strings) {
  // Recorded before appending, so it is the sticker's first byte. A first sticker with the one
  // string "FMT" takes 4 + 4 + 4 + 3 + 4 = 19 bytes, and the next starts at 19.
  starts_.push_back(encoded_.size());
  Append(encoded_, kind);
  if (TSticker::KindHasStrings(kind)) {
    Append(encoded_, static_cast<int32_t>(strings.size()));
    for (std::string_view text : strings) {
      KV_ASSERT(text.size() <= INT32_MAX);
      Append(encoded_, static_cast<int32_t>(text.size()));
      encoded_.append(text);
    }
  }
  Append(encoded_, position);
}

void TPocket::Clear() {
  encoded_.clear();
  starts_.clear();
}

TSticker TPocket::operator[](int32_t index) const {
  KV_ASSERT(index >= 0 && index < Count());
  size_t at = starts_[static_cast<size_t>(index)];
  const auto kind = Take<uint32_t>(encoded_, at);
  TStrings strings;
  if (TSticker::KindHasStrings(kind)) {
    const auto count = Take<int32_t>(encoded_, at);
    for (int32_t i = 0; i < count; ++i) {
      const auto length = static_cast<size_t>(Take<int32_t>(encoded_, at));
      KV_ASSERT(at + length <= encoded_.size());
      strings.emplace_back(encoded_, at, length);
      at += length;
    }
  }
  const auto position = Take<int32_t>(encoded_, at);
  return TSticker(kind, position, std::move(strings));
}

void TPocket::WriteTo(TStream& stream) const {
  // WriteBuffer takes a 32-bit count; checking first means an oversized pocket fails before its
  // signature is written.
  KV_ASSERT(encoded_.size() <= INT32_MAX);
  WriteUInt32(stream, kPocketSignature);
  WriteInt32(stream, Count());
  stream.WriteBuffer(encoded_.data(), static_cast<int32_t>(encoded_.size()));
}

}  // namespace kv
