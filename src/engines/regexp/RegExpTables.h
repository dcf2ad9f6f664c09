// The character tables under which PCRE2 matches Windows-1251 text byte by byte.
//
// We compile in PCRE2's 8-bit mode without UTF: every byte is one character, so answers need no
// conversion and error offsets are character positions. PCRE2 then takes letter case and the
// character classes from a table set, which we build from our own 1251 rules rather than from
// the process locale (which may be anything, and is never a 1251 one on Linux):
//   - case: every letter of the code page pairs with its partner (Latin, Cyrillic with Ё/ё, and
//     the other Cyrillic letters of the page), so caseless matching covers Russian text;
//   - \w and \b: only 0-9, A-Z, a-z and "_" (never a Cyrillic letter);
//   - \d: only 0-9;
//   - \s: only space, tab, line feed, carriage return and form feed (not the vertical tab that
//     PCRE2's own tables add).
// The remaining classes (used by POSIX names, which the translated patterns never contain) keep
// their ASCII meaning.
//
// The layout is the one pcre2_maketables builds, PCRE2_CONFIG_TABLES_LENGTH (1088) bytes:
// lower-case map, case-flip map, ten class bitmaps (space, xdigit, digit, upper, lower, word,
// graph, print, punct, cntrl) of 32 bytes each, then a character-type byte per code (space 0x01,
// letter 0x02, lower-case letter 0x04, digit 0x08, word 0x10). A test compares our ASCII half
// with PCRE2's own tables, so a PCRE2 that changed the layout would be caught.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv {

inline constexpr std::size_t kRegExpTablesLength = 1088;

// The process-wide table set; built once, never freed (compiled patterns point into it).
const std::uint8_t* Cp1251RegExpTables();

}  // namespace kv
