/*
 * Checks the conversion between bytes of the Windows-1251 page, Unicode characters and UTF-8 text,
 * and the letter-case rules built on that page. Readable UTF-8 literals are turned into page bytes
 * by one helper, and single codes into one-byte strings by another. Refused input is checked down
 * to the error text and byte offset. The case tests build their operands through the same
 * conversion, so a fault in it can fail them too.
 */
#include "persist/Cp1251.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kv {
namespace {

// FromUtf8 throws for a character the page lacks, so a bad literal stops the test with an
// exception instead of comparing wrong bytes.
AnsiString Ansi(std::string_view utf8) { return Cp1251::FromUtf8(utf8); }

// Built from a count and a character, not from a C string, so that code 0 gives a string of length
// one instead of an empty one.
std::string Byte(int code) { return std::string(1, static_cast<char>(code)); }

// Every byte value comes back unchanged through UTF-8, alone and inside one long string (which
// also carries the zero byte through).
TEST(Cp1251Test, EveryCodeSurvivesARoundTripThroughUtf8) {
  std::string all;
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<unsigned char>(code);
    EXPECT_EQ(Byte(code), Cp1251::FromUtf8(Cp1251::ToUtf8(Byte(code)))) << "code " << code;
    EXPECT_EQ(c, Cp1251::FromUnicode(Cp1251::ToUnicode(c))) << "code " << code;
    all += Byte(code);
  }
  const std::string utf8 = Cp1251::ToUtf8(all);
  EXPECT_EQ(all, Cp1251::FromUtf8(utf8));
  EXPECT_EQ(all, Cp1251::TryFromUtf8(utf8));
}

TEST(Cp1251Test, KnownCharacters) {
  struct Case {
    int code;
    char32_t character;
    std::string_view utf8;
  };
  const Case cases[] = {
      {0x00, U'\0', std::string_view("\0", 1)},
      {0x41, U'A', "A"},
      {0x7F, 0x7F, "\x7F"},
      {0x80, 0x0402, "Ђ"},
      {0x88, 0x20AC, "€"},
      {0x98, 0x0098, "\xC2\x98"},  // the unassigned code keeps its own value
      {0xA0, 0x00A0, "\xC2\xA0"},
      {0xA8, 0x0401, "Ё"},
      {0xB5, 0x00B5, "µ"},
      {0xB8, 0x0451, "ё"},
      {0xB9, 0x2116, "№"},
      {0xC0, 0x0410, "А"},
      {0xDF, 0x042F, "Я"},
      {0xE0, 0x0430, "а"},
      {0xFF, 0x044F, "я"},
  };
  for (const Case& c : cases) {
    const auto code = static_cast<unsigned char>(c.code);
    EXPECT_EQ(c.character, Cp1251::ToUnicode(code)) << "code " << c.code;
    EXPECT_EQ(c.utf8, Cp1251::ToUtf8(Byte(c.code))) << "code " << c.code;
    EXPECT_EQ(Byte(c.code), Cp1251::FromUtf8(c.utf8)) << "code " << c.code;
  }
}

// The way back accepts exactly the 256 characters of the page and nothing else, so that no
// character outside it is silently written as some other letter.
TEST(Cp1251Test, FromUnicodeAcceptsOnlyThePagesCharacters) {
  std::set<unsigned char> codes;
  // Runs through the surrogate range 0xD800 to 0xDFFF as well, which must be refused like other
  // values outside the page.
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (const auto code = Cp1251::FromUnicode(c)) {
      EXPECT_EQ(c, Cp1251::ToUnicode(*code));
      codes.insert(*code);
    }
  }
  // Each accepted character was checked to convert back to itself, so two characters cannot share
  // a code; 256 distinct codes therefore mean 256 accepted characters, one for each byte value.
  EXPECT_EQ(256u, codes.size());
  // Values that look like page codes or sit next to accepted characters. 0xB8 is the code of ё,
  // whose character is 0x0451, so passing it through unchanged would be wrong; 0x98 is left out
  // because that code does stand for itself.
  for (const char32_t outside : {0x80, 0x97, 0x99, 0xB8, 0x0400, 0x0450, 0x4E2D, 0xFFFD})
    EXPECT_FALSE(Cp1251::FromUnicode(outside).has_value())
        << std::hex << static_cast<unsigned>(outside);
}

TEST(Cp1251Test, FromUtf8RejectsWhatThePageOrUtf8CannotHold) {
  struct Case {
    std::string_view utf8;
    const char* message;
  };
  // The offset in a message counts UTF-8 bytes from zero and points at the start of the offending
  // sequence: Ж takes two bytes, so é is reported at byte 2, and E2 82 41 is reported at byte 0
  // although its third byte is the wrong one.
  const Case cases[] = {
      {"abc中", "Character U+4E2D at byte 3 cannot be written in Windows-1251."},
      {"Жé", "Character U+00E9 at byte 2 cannot be written in Windows-1251."},
      {"\xC2\x80", "Character U+0080 at byte 0 cannot be written in Windows-1251."},
      {"x😀", "Character U+1F600 at byte 1 cannot be written in Windows-1251."},
      // The smallest and largest values of each sequence length are valid UTF-8.
      {"\xE0\xA0\x80", "Character U+0800 at byte 0 cannot be written in Windows-1251."},
      {"\xED\x9F\xBF", "Character U+D7FF at byte 0 cannot be written in Windows-1251."},
      {"\xEF\xBF\xBF", "Character U+FFFF at byte 0 cannot be written in Windows-1251."},
      {"\xF0\x90\x80\x80", "Character U+10000 at byte 0 cannot be written in Windows-1251."},
      {"\xF4\x8F\xBF\xBF", "Character U+10FFFF at byte 0 cannot be written in Windows-1251."},
      // A stray continuation byte, bytes that never occur, a continuation that is not one.
      {"hello\x80", "Invalid UTF-8 at byte 5."},
      {"\xFF", "Invalid UTF-8 at byte 0."},
      {"a\xF5\x80\x80\x80", "Invalid UTF-8 at byte 1."},
      {"\xD0\x41", "Invalid UTF-8 at byte 0."},
      {"\xE2\x82\x41", "Invalid UTF-8 at byte 0."},
      // Truncated at the end.
      {"ab\xD0", "Invalid UTF-8 at byte 2."},
      {"ab\xE2\x82", "Invalid UTF-8 at byte 2."},
      {"Ё\xF0\x9F\x98", "Invalid UTF-8 at byte 2."},
      // The text ends inside a sequence even though the memory after it would complete it.
      {std::string_view("ab\xD0\x96", 3), "Invalid UTF-8 at byte 2."},
      // Overlong forms.
      {"\xC0\xAF", "Invalid UTF-8 at byte 0."},
      {"\xC1\xBF", "Invalid UTF-8 at byte 0."},
      {"\xE0\x9F\xBF", "Invalid UTF-8 at byte 0."},
      {"\xF0\x8F\xBF\xBF", "Invalid UTF-8 at byte 0."},
      // Surrogates and values beyond U+10FFFF.
      {"\xED\xA0\x80", "Invalid UTF-8 at byte 0."},
      {"\xED\xBF\xBF", "Invalid UTF-8 at byte 0."},
      {"\xF4\x90\x80\x80", "Invalid UTF-8 at byte 0."},
  };
  for (const Case& c : cases) {
    try {
      Cp1251::FromUtf8(c.utf8);
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "no error for: " << c.message;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(c.message, e.what());
    }
    EXPECT_FALSE(Cp1251::TryFromUtf8(c.utf8).has_value()) << c.message;
  }
}

TEST(Cp1251Test, CasePairsOfThePage) {
  // The UTF-8 forms are filled in only for the irregular pairs listed by hand; they stay empty for
  // the two regular ranges added by loops.
  struct Pair {
    int upper;
    int lower;
    std::string_view upperUtf8;
    std::string_view lowerUtf8;
  };
  std::vector<Pair> pairs = {
      {0xA8, 0xB8, "Ё", "ё"}, {0x80, 0x90, "Ђ", "ђ"}, {0x81, 0x83, "Ѓ", "ѓ"},
      {0x8A, 0x9A, "Љ", "љ"}, {0x8C, 0x9C, "Њ", "њ"}, {0x8D, 0x9D, "Ќ", "ќ"},
      {0x8E, 0x9E, "Ћ", "ћ"}, {0x8F, 0x9F, "Џ", "џ"}, {0xA1, 0xA2, "Ў", "ў"},
      {0xA3, 0xBC, "Ј", "ј"}, {0xA5, 0xB4, "Ґ", "ґ"}, {0xAA, 0xBA, "Є", "є"},
      {0xB2, 0xB3, "І", "і"}, {0xAF, 0xBF, "Ї", "ї"}, {0xBD, 0xBE, "Ѕ", "ѕ"},
  };
  for (int upper = 'A'; upper <= 'Z'; ++upper) pairs.push_back({upper, upper + 0x20, {}, {}});
  // Adding 0x20 maps 0xC0..0xDF onto 0xE0..0xFF, so the last pair is 0xDF and 0xFF and still fits
  // in a byte.
  for (int upper = 0xC0; upper <= 0xDF; ++upper) pairs.push_back({upper, upper + 0x20, {}, {}});

  std::set<int> letters;
  for (const Pair& p : pairs) {
    const auto up = static_cast<unsigned char>(p.upper);
    const auto low = static_cast<unsigned char>(p.lower);
    EXPECT_EQ(up, Cp1251::UpperChar(low)) << "code " << p.lower;
    EXPECT_EQ(up, Cp1251::UpperChar(up)) << "code " << p.upper;
    EXPECT_EQ(low, Cp1251::LowerChar(up)) << "code " << p.upper;
    EXPECT_EQ(low, Cp1251::LowerChar(low)) << "code " << p.lower;
    EXPECT_TRUE(Cp1251::IsLetter(up) && Cp1251::IsLetter(low)) << "code " << p.upper;
    if (!p.upperUtf8.empty()) {
      EXPECT_EQ(Byte(p.upper), Ansi(p.upperUtf8));
      EXPECT_EQ(Byte(p.lower), Ansi(p.lowerUtf8));
    }
    letters.insert({p.upper, p.lower});
  }
  // 26 Latin, 32 regular and 15 listed pairs give 146 codes. The set drops duplicates, so a code
  // entered twice makes the count fall short; the other 110 codes are checked below.
  EXPECT_EQ(2 * (26 + 32 + 15), static_cast<int>(letters.size()));

  // Everything else keeps its code: digits, signs, the micro sign 0xB5, the numero sign 0xB9.
  for (int code = 0; code < 256; ++code) {
    if (letters.count(code)) continue;
    const auto c = static_cast<unsigned char>(code);
    EXPECT_EQ(c, Cp1251::UpperChar(c)) << "code " << code;
    EXPECT_EQ(c, Cp1251::LowerChar(c)) << "code " << code;
    EXPECT_FALSE(Cp1251::IsLetter(c)) << "code " << code;
  }
}

TEST(Cp1251Test, UpperAndLowerCaseOfText) {
  EXPECT_EQ(Ansi("ЁЖИК ЇЖАК µ №5 ABC_Z"), Cp1251::UpperCase(Ansi("Ёжик їжак µ №5 abc_z")));
  EXPECT_EQ(Ansi("ёжик їжак µ №5 abc_z"), Cp1251::LowerCase(Ansi("ЁЖИК ЇЖАК µ №5 ABC_Z")));
  EXPECT_EQ("", Cp1251::UpperCase(""));
}

TEST(Cp1251Test, SameTextIgnoresCaseOnly) {
  EXPECT_TRUE(Cp1251::SameText(Ansi("Ёжик"), Ansi("ёЖИК")));
  EXPECT_TRUE(Cp1251::SameText(Ansi("Ґанок Їжак"), Ansi("ґАНОК їЖАК")));
  EXPECT_TRUE(Cp1251::SameText("", ""));
  // Ё and Е stay different letters: their upper-case codes are 0xA8 and 0xC5.
  EXPECT_FALSE(Cp1251::SameText(Ansi("ёж"), Ansi("еж")));
  EXPECT_FALSE(Cp1251::SameText("abc", "abcd"));
  EXPECT_FALSE(Cp1251::SameText("abcd", "abc"));
}

TEST(Cp1251Test, CompareTextOrdersByUpperCaseCodesThenLength) {
  struct Case {
    std::string_view a;
    std::string_view b;
    int sign;
  };
  // я upper-cases to 0xDF, or 223, and z to 0x5A, or 90, so я is greater; read as a signed char
  // 0xDF would be -33 and the order would flip.
  const Case cases[] = {
      {"", "", 0},       {"Ёжик", "ёЖИК", 0}, {"abc", "ABD", -1},
      {"ab", "abc", -1}, {"", "a", -1},       {"я", "z", 1},  // codes compare as unsigned bytes
      {"_", "a", 1},   // 0x5F against upper-case A (0x41), not lower-case a (0x61)
      {"Ё", "А", -1},  // code order, not the alphabet
      {"abc", "abC", 0},
  };
  // Reduces a result to -1, 0 or 1, since the test fixes only the sign of CompareText and not its
  // size.
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const Case& c : cases) {
    const AnsiString a = Ansi(c.a);
    const AnsiString b = Ansi(c.b);
    EXPECT_EQ(c.sign, sign(Cp1251::CompareText(a, b))) << c.a << " / " << c.b;
    EXPECT_EQ(-c.sign, sign(Cp1251::CompareText(b, a))) << c.b << " / " << c.a;
  }
}

}  // namespace
}  // namespace kv
