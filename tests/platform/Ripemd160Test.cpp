/*
 * Checks RIPEMD-160 against one table of known digests, once through the one-shot function and
 * once through a hasher fed in pieces. Both paths compare lowercase hex text, so a mismatch prints
 * readably.
 */
#include "platform/Ripemd160.h"

#include <gtest/gtest.h>

#include <string>

namespace kv {
namespace {

// Writes the high nibble first, so byte 0x9c becomes "9c" and the text is twice as long as the
// digest.
std::string Hex(const TRipemd160Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const uint8_t b : digest) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

struct Vector {
  std::string message;
  const char* digest;
};

// The published test vectors of RIPEMD-160.
const Vector kVectors[] = {
    {"", "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
    {"a", "0bdc9d2d256b3ee9daae347be6f4dc835a467ffe"},
    {"abc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
    {"message digest", "5d0689ef49d2fae572b881b123a85ffa21595f36"},
    {"abcdefghijklmnopqrstuvwxyz", "f71c27109c692c1b56bbdceb5b9d2865b3708dbc"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "12a053384a9c0c88e405a06c27dcf49ada62eb2b"},
    {std::string(1000000, 'a'), "52783243c1697bdbe16d37f97f68f08325dc1528"},
};

TEST(Ripemd160Test, OneShotDigestsMatchThePublishedVectors) {
  for (const Vector& v : kVectors) {
    SCOPED_TRACE(v.message.substr(0, 30));
    EXPECT_EQ(v.digest, Hex(Ripemd160(v.message)));
  }
}

TEST(Ripemd160Test, IncrementalDigestsMatchAndFinalStartsAfresh) {
  // Piece sizes that do not divide the 64-byte block, so pieces straddle block boundaries.
  TRipemd160 hasher;
  for (const Vector& v : kVectors) {
    SCOPED_TRACE(v.message.substr(0, 30));
    size_t piece = 1;
    // Pieces run 1, 14, 27 and so on up to 105, then 21; substr shortens the last one.
    for (size_t at = 0; at < v.message.size(); at += piece, piece = piece % 97 + 13)
      hasher.Update(std::string_view(v.message).substr(at, piece));
    // An empty update with a null pointer must leave the digest unchanged.
    hasher.Update(nullptr, 0);
    EXPECT_EQ(v.digest, Hex(hasher.Final()));  // the same hasher serves the next vector
  }
  hasher.Update("abc");
  hasher.Reset();
  EXPECT_EQ(kVectors[0].digest, Hex(hasher.Final()));
}

}  // namespace
}  // namespace kv
