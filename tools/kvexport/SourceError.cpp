/*
 * Converts UTF-8 source text to Windows-1251 and turns a failure into an error that points at a
 * line and column. SourceToAnsi decodes one character at a time with DecodeOne; when one cannot be
 * converted, it searches the source for that character and has PositionOfOffset translate the byte
 * offset found.
 */
#include "SourceError.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "persist/Cp1251.h"

namespace kv {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the UTF-8 sequence starting at `text[i]` and its character, or 0 for a byte
// that starts no valid sequence.
size_t DecodeOne(std::string_view text, size_t i, char32_t& character) {
  // On a return of 0 `character` may hold a partial value, so the caller must look at the length
  // first. The bytes D0 96 give 0x10, then (0x10 << 6) | 0x16 = 0x416.
  const auto lead = static_cast<unsigned char>(text[i]);
  size_t length = 0;
  if (lead < 0x80) {
    character = lead;
    return 1;
  }
  // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if (!IsContinuation(next)) return 0;
    character = (character << 6) | (next & 0x3F);
  }
  // Refuses overlong forms, surrogates and values past the Unicode range: E0 80 80 has the right
  // shape but decodes to 0.
  if ((length == 3 && character < 0x800) || (length == 4 && character < 0x10000) ||
      character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
    return 0;
  return length;
}

}  // namespace

std::string FormatSourceMessage(const TSourcePosition& where, std::string_view message) {
  return fmt::format("{}:{}:{}: {}", where.file, where.line, where.column, message);
}

TSourcePosition PositionOfOffset(const std::string& file, std::string_view text, size_t offset) {
  TSourcePosition where{file, 1, 1};
  // An offset past the end gives the position just after the text.
  offset = std::min(offset, text.size());
  for (size_t i = 0; i < offset; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++where.line;
      where.column = 1;
    } else if (!IsContinuation(c)) {
      ++where.column;
    }
  }
  return where;
}

AnsiString SourceToAnsi(std::string_view utf8, std::string_view source, size_t searchFrom,
                        const TSourcePosition& fallback) {
  AnsiString out;
  // Each character becomes one byte, so the UTF-8 size is an upper bound.
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t character = 0;
    const size_t length = DecodeOne(utf8, i, character);
    const std::optional<unsigned char> code =
        length ? Cp1251::FromUnicode(character) : std::nullopt;
    if (!code) {
      const std::string shown = length ? std::string(utf8.substr(i, length)) : std::string("?");
      const std::string message = length
                                      ? fmt::format(
                                            "the character \"{}\" (U+{:04X}) cannot be written in "
                                            "Windows-1251",
                                            shown, static_cast<uint32_t>(character))
                                      : std::string("the text is not valid UTF-8");
      // Only a whole decoded character is searched for; invalid bytes go straight to `fallback`.
      // The bound check keeps a start beyond the source from being used.
      const size_t found = length && searchFrom <= source.size()
                               ? source.find(utf8.substr(i, length), searchFrom)
                               : std::string_view::npos;
      if (found != std::string_view::npos)
        throw ESourceError(PositionOfOffset(fallback.file, source, found), message);
      throw ESourceError(fallback, message);
    }
    out += static_cast<char>(*code);
    i += length;
  }
  return out;
}

}  // namespace kv
