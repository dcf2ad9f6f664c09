// The bag record format: the error class of every bag failure, the signatures and sticker kinds,
// and the format-version check that every class level makes after reading its "FMT" word.
//
// A record (all integers little-endian; "string" = signed 32-bit byte count + Windows-1251 bytes):
//
//   offset       size        field
//   0            4           signature "BAG" 0x1A (kBagSignature)
//   4            4 + n       type name, a string: the stored class name ("kvTest", "Paper")
//   8 + n        4           TotalSize, signed: 4 + data area + pocket. It counts the DataSize
//                            field and not itself, so a reader that knows only the header can
//                            jump to the end of the record from just after TotalSize.
//   12 + n       4           DataSize, signed: length of the data area
//   16 + n       DataSize    data area: the values, in the order written, with no tags
//   16 + n + DataSize        pocket (TotalSize - 4 - DataSize bytes; none when omitted)
//
// The data area is positional: a reader reads exactly what its class wrote. Names and kinds of
// the values live only in the pocket, which no reader consults; it exists so that a record can be
// inspected and so that records written the same way compare byte for byte.
//
// Pocket: signature "PCK" 0x1A (kPocketSignature), a 32-bit sticker count, then the stickers in
// the order the values were written. Sticker: 32-bit kind, a string list (32-bit count, then the
// strings) unless the kind's top byte is 0x7E, and the 32-bit offset of the value's first byte
// from the start of the data area. The strings are {tag, name} for a plain value, {"FMT"} for a
// format word and {name} for a nested record.
#pragma once

#include <cstdint>

#include "persist/Exception.h"

namespace kv {

// Every failure the bag writer and reader detect themselves. Failures of the stream underneath
// (EReadError "Stream read error", ...) and of the bounded header input ("Insufficient data: %d
// byte(s) needed, %d available.", "Invalid string size: %d.", both EReadError) pass unchanged.
class EBagError : public Exception {
  using Exception::Exception;
};

inline constexpr uint32_t kBagSignature = 0x1A474142;     // "BAG" 0x1A
inline constexpr uint32_t kPocketSignature = 0x1A4B4350;  // "PCK" 0x1A
inline constexpr uint32_t kStickerValue = 0x4D454C45;     // "ELEM": a plain value or format word
inline constexpr uint32_t kStickerObject = 0x204A424F;    // "OBJ ": a nested record
// Sticker kinds whose most significant byte is this carry no strings.
inline constexpr uint8_t kStickerNoStrings = 0x7E;
// The fewest bytes a nested record takes (an empty type name, no data, no pocket): what bounds the
// room worth reserving for a list of them whose count a record states.
inline constexpr int32_t kSmallestRecord = 16;

// Fails with EBagError carrying resource string 65264 ("Неизвестный формат данных. ...") when
// `supported` is false. Every class level calls it right after ReadFormat(), with "the version
// read is at most the newest this class knows" (or a narrower condition of its own).
void CheckFormat(bool supported);

}  // namespace kv
