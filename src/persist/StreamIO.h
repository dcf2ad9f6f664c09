// Binary primitives on streams. All integers are little-endian; reals are IEEE 754; a "string"
// is a signed 32-bit byte count followed by that many Windows-1251 bytes. Every fixed-size read
// fails with EReadError "Stream read error" when fewer bytes are there.
#pragma once

#include <cstdint>

#include "persist/AnsiString.h"
#include "persist/Stream.h"

namespace kv {

void WriteInt32(TStream& stream, int32_t value);
void WriteUInt32(TStream& stream, uint32_t value);
void WriteUInt16(TStream& stream, uint16_t value);
void WriteByte8(TStream& stream, uint8_t value);
void WriteInt64(TStream& stream, int64_t value);
void WriteReal64(TStream& stream, double value);
void WriteReal32(TStream& stream, float value);

int32_t ReadInt32(TStream& stream);
uint32_t ReadUInt32(TStream& stream);
uint16_t ReadUInt16(TStream& stream);
uint8_t ReadByte8(TStream& stream);
bool ReadBool8(TStream& stream);  // any non-zero byte is true
int64_t ReadInt64(TStream& stream);
double ReadReal64(TStream& stream);
float ReadReal32(TStream& stream);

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
