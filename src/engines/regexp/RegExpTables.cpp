/*
 * Fills one flat byte array with the four parts of a PCRE2 table set, in a single pass over the
 * 256 codes. Case comes from Cp1251 and covers the whole page, while the class tests know ASCII
 * only, so codes from 0x80 up get no class bit and a type of 0. Cp1251RegExpTables builds the
 * array on its first call and hands out the same pointer ever after.
 */
#include "engines/regexp/RegExpTables.h"

#include <array>

#include "persist/Cp1251.h"

namespace kv {

namespace {

constexpr std::size_t kLowerCaseOffset = 0;
constexpr std::size_t kFlipCaseOffset = 256;
constexpr std::size_t kClassBitsOffset = 512;
// The ten bitmaps of 32 bytes take 320, so the types start at 832 and end at 1088.
constexpr std::size_t kCharTypesOffset = kClassBitsOffset + 320;
static_assert(kCharTypesOffset + 256 == kRegExpTablesLength);

// Each value is the byte offset of a bitmap within the class part, hence the steps of 32.
enum TClassBitmap : std::size_t {
  kSpace = 0,
  kHexDigit = 32,
  kDigit = 64,
  kUpper = 96,
  kLower = 128,
  kWord = 160,
  kGraph = 192,
  kPrint = 224,
  kPunct = 256,
  kControl = 288,
};

enum TCharType : std::uint8_t {
  kTypeSpace = 0x01,
  kTypeLetter = 0x02,
  kTypeLowerLetter = 0x04,
  kTypeDigit = 0x08,
  kTypeWord = 0x10,
};

bool IsAsciiUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLower(int c) { return c >= 'a' && c <= 'z'; }
bool IsAsciiDigit(int c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(int c) { return IsAsciiUpper(c) || IsAsciiLower(c); }
bool IsHexDigit(int c) {
  return IsAsciiDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool IsWordChar(int c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_'; }
bool IsSpaceChar(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsGraphChar(int c) { return c > 0x20 && c < 0x7F; }
bool IsControlChar(int c) { return c < 0x20 || c == 0x7F; }

std::array<std::uint8_t, kRegExpTablesLength> BuildTables() {
  std::array<std::uint8_t, kRegExpTablesLength> tables{};
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<unsigned char>(c);
    const unsigned char lower = Cp1251::LowerChar(code);
    const unsigned char upper = Cp1251::UpperChar(code);
    tables[kLowerCaseOffset + c] = lower;
    // A lower-case or caseless code is its own lower case, so it takes its upper case, which for a
    // caseless one is itself: 65 gives 97 and 97 gives 65.
    tables[kFlipCaseOffset + c] = lower != code ? lower : upper;

    auto mark = [&](TClassBitmap bitmap) {
      // One bit per code: "0" is 48, so it sets bit 0 of byte 6 in its bitmap, at 512 + 64 + 6 =
      // 582 for kDigit.
      tables[kClassBitsOffset + bitmap + c / 8] |= static_cast<std::uint8_t>(1u << (c % 8));
    };
    if (IsSpaceChar(c)) mark(kSpace);
    if (IsHexDigit(c)) mark(kHexDigit);
    if (IsAsciiDigit(c)) mark(kDigit);
    if (IsAsciiUpper(c)) mark(kUpper);
    if (IsAsciiLower(c)) mark(kLower);
    if (IsWordChar(c)) mark(kWord);
    if (IsGraphChar(c)) mark(kGraph);
    if (IsGraphChar(c) || c == ' ') mark(kPrint);
    // The underscore counts as punctuation here although it is a word character too.
    if (IsGraphChar(c) && !IsAsciiLetter(c) && !IsAsciiDigit(c)) mark(kPunct);
    if (IsControlChar(c)) mark(kControl);

    // The flags add up: "a" gets 0x16 (letter, lower-case, word), "7" gets 0x18 and "_" only 0x10.
    std::uint8_t type = 0;
    if (IsSpaceChar(c)) type |= kTypeSpace;
    if (IsAsciiLetter(c)) type |= kTypeLetter;
    if (IsAsciiLower(c)) type |= kTypeLowerLetter;
    if (IsAsciiDigit(c)) type |= kTypeDigit;
    if (IsWordChar(c)) type |= kTypeWord;
    tables[kCharTypesOffset + c] = type;
  }
  return tables;
}

}  // namespace

const std::uint8_t* Cp1251RegExpTables() {
  static const std::array<std::uint8_t, kRegExpTablesLength> tables = BuildTables();
  return tables.data();
}

}  // namespace kv
