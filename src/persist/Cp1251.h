// The Windows-1251 code page: exact conversion to and from Unicode for all 256 codes, and the
// letter case rules of the Russian Windows ANSI functions (Latin, Cyrillic with Ё/ё, and the
// other Cyrillic letters of the code page). Nothing here depends on the process locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "persist/AnsiString.h"
#include "persist/Exception.h"

namespace kv {

// FromUtf8 met a character that Windows-1251 cannot hold, or text that is not valid UTF-8.
class EConvertError : public Exception {
  using Exception::Exception;
};

namespace Cp1251 {

// The Unicode character of a 1251 code. Code 0x98, the one code the page leaves unassigned, maps
// to U+0098 (as the Windows conversion does), so every byte string survives a round trip.
char32_t ToUnicode(unsigned char code);

// The 1251 code of a Unicode character, or nothing when the code page has no such character.
std::optional<unsigned char> FromUnicode(char32_t character);

std::string ToUtf8(std::string_view ansi);

// Fails with EConvertError naming the character and its position when `utf8` is not valid UTF-8
// or holds a character outside the code page.
AnsiString FromUtf8(std::string_view utf8);
std::optional<AnsiString> TryFromUtf8(std::string_view utf8);

// Case mapping of one code; codes without a case partner in the code page stay unchanged
// (for example the micro sign 0xB5).
unsigned char UpperChar(unsigned char code);
unsigned char LowerChar(unsigned char code);
// A letter with a case partner: Latin A-Z/a-z and the Cyrillic letters of the page. Signs that
// Unicode counts as letters but that have no partner here (the micro sign 0xB5) are not.
bool IsLetter(unsigned char code);

AnsiString UpperCase(std::string_view text);
AnsiString LowerCase(std::string_view text);

// Case-free equality, as the Windows ANSI comparison treats letters of the code page.
bool SameText(std::string_view a, std::string_view b);

// Case-free ordering: negative, zero or positive. Orders by the upper-case codes, which is
// enough for lookups and stable listings; it is not a linguistic collation.
int CompareText(std::string_view a, std::string_view b);

}  // namespace Cp1251
}  // namespace kv
