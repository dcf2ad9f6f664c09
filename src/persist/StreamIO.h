// Binary primitives on streams. All integers are little-endian; reals are IEEE 754; a "string"
// is a signed 32-bit byte count followed by that many Windows-1251 bytes. Every fixed-size read
// fails with EReadError "Stream read error" when fewer bytes are there.
#pragma once

#include <bit>
#include <cstdint>

#include "persist/AnsiString.h"
#include "persist/Stream.h"

namespace kv {

static_assert(std::endian::native == std::endian::little,
              "the record formats are little-endian; a big-endian build needs byte swapping here");

// Inline, so that with the stream's window open a value is a single copy.
namespace stream_io_detail {
template <typename T>
inline void WriteRaw(TStream& stream, T value) {
  stream.WriteBuffer(&value, sizeof value);
}
template <typename T>
inline T ReadRaw(TStream& stream) {
  T value;
  stream.ReadBuffer(&value, sizeof value);
  return value;
}
}  // namespace stream_io_detail

inline void WriteInt32(TStream& stream, int32_t value) {
  stream_io_detail::WriteRaw(stream, value);
}
inline void WriteUInt32(TStream& stream, uint32_t value) {
  stream_io_detail::WriteRaw(stream, value);
}
inline void WriteUInt16(TStream& stream, uint16_t value) {
  stream_io_detail::WriteRaw(stream, value);
}
inline void WriteByte8(TStream& stream, uint8_t value) {
  stream_io_detail::WriteRaw(stream, value);
}
inline void WriteInt64(TStream& stream, int64_t value) {
  stream_io_detail::WriteRaw(stream, value);
}
inline void WriteReal64(TStream& stream, double value) {
  stream_io_detail::WriteRaw(stream, value);
}
inline void WriteReal32(TStream& stream, float value) { stream_io_detail::WriteRaw(stream, value); }

inline int32_t ReadInt32(TStream& stream) { return stream_io_detail::ReadRaw<int32_t>(stream); }
inline uint32_t ReadUInt32(TStream& stream) { return stream_io_detail::ReadRaw<uint32_t>(stream); }
inline uint16_t ReadUInt16(TStream& stream) { return stream_io_detail::ReadRaw<uint16_t>(stream); }
inline uint8_t ReadByte8(TStream& stream) { return stream_io_detail::ReadRaw<uint8_t>(stream); }
// Any non-zero byte is true.
inline bool ReadBool8(TStream& stream) { return stream_io_detail::ReadRaw<uint8_t>(stream) != 0; }
inline int64_t ReadInt64(TStream& stream) { return stream_io_detail::ReadRaw<int64_t>(stream); }
inline double ReadReal64(TStream& stream) { return stream_io_detail::ReadRaw<double>(stream); }
inline float ReadReal32(TStream& stream) { return stream_io_detail::ReadRaw<float>(stream); }

// Length, then the bytes; an empty text is length 0.
void WriteLString(TStream& stream, const AnsiString& text);

// Fails with "String size %d is out of range 0...%d." (the length and `limit`) when the stored
// length is negative or above `limit`; nothing is allocated before the length has been checked.
AnsiString ReadLString(TStream& stream, int32_t limit);

// Count, then each string.
void WriteStringList(TStream& stream, const TStrings& list);

// Exactly `count` bytes. Reads in bounded pieces, so a huge count on a short stream fails with
// the read error without first allocating `count` bytes.
std::string ReadBytes(TStream& stream, int32_t count);

// Everything from the position to the end.
std::string ReadRest(TStream& stream);

// Copies from `source` to `target` in blocks of 4096 bytes until a read returns 0 bytes.
// Returns the number of bytes copied.
int64_t CopyRest(TStream& source, TStream& target);

}  // namespace kv
