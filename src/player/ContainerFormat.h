// The test container that the exporter appends to a copy of the player executable.
//
// With N the file size and L the payload length (all integers little-endian):
//
//   offset           size        field
//   0                N - 24 - L  the player executable exactly as built; never interpreted
//   N - 24 - L       16          payload marker (kPayloadMarker)
//   N - 8 - L        L - 16      one zlib stream (RFC 1950: header, deflate data, Adler-32)
//   N - 24           4           PayloadLength, unsigned: L = 16 + the zlib stream's length
//   N - 20           20          RIPEMD-160 digest of bytes 0 .. N - 21, the image included
//
// The digest covers the executable too, so a player whose own code was altered refuses to run
// its test. The decompressed payload holds, in order:
//   title           signed 32-bit length n (0..100), then n Windows-1251 bytes
//   test record     signed 32-bit length, then one bag record "kvTest" (without pockets)
//   profile record  signed 32-bit length, then one bag record "kvTestProfile" (without pockets)
#pragma once

#include <array>
#include <cstdint>

namespace kv {

inline constexpr std::array<uint8_t, 16> kPayloadMarker = {
    0xDF, 0xE5, 0x30, 0x48, 0x6D, 0x62, 0x79, 0x32, 0xD7, 0xD3, 0x9D, 0x95, 0x0E, 0x25, 0x03, 0xA2};

inline constexpr int kContainerDigestSize = 20;
// PayloadLength and the digest, after the payload.
inline constexpr int kContainerTrailerSize = 4 + kContainerDigestSize;
inline constexpr int kMaxContainerTitleLength = 100;

inline constexpr const char* kTestRecordType = "kvTest";
inline constexpr const char* kProfileRecordType = "kvTestProfile";

}  // namespace kv
