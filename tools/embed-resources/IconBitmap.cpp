/*
 * Turns a text description of a square icon into the bytes of an uncompressed BMP image. Parse
 * reads the text line by line into a TIconSource and throws std::runtime_error with a line number
 * on bad input, so IconBitmap can write headers, palette and pixels without checking again. A
 * colour must be declared above the first row that uses it, because each row is checked against
 * the palette read so far.
 */
#include "IconBitmap.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

namespace kv::tools {

namespace {

struct TRgb {
  uint8_t r, g, b;
};

struct TIconSource {
  // Zero means that no "bits" line has been read; after Parse it is 4, 8 or 24.
  int bits = 0;
  // An entry's position is the pixel index written at 4 and 8 bits, so reordering changes the
  // output.
  std::vector<std::pair<char, TRgb>> palette;  // declaration order
  std::vector<std::string> rows;               // top first
};

[[noreturn]] void Fail(int line, std::string_view message) {
  throw std::runtime_error(fmt::format("line {}: {}", line, message));
}

// Also drops the '\r' of CRLF line ends. The unsigned cast keeps bytes from 0x80 up from comparing
// as negative and being trimmed.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// "colour C RRGGBB" without its keyword: "C RRGGBB".
std::pair<char, TRgb> ParseColour(std::string_view entry, int line) {
  if (entry.size() != 8 || static_cast<unsigned char>(entry[0]) <= ' ' || entry[1] != ' ')
    Fail(line, "expected \"colour C RRGGBB\" with a visible pixel character C");
  uint32_t value = 0;
  const char* first = entry.data() + 2;
  const auto [end, error] = std::from_chars(first, first + 6, value, 16);
  // from_chars stops without an error at the first non-hex character, so "12G456" is caught only
  // by the end check.
  if (error != std::errc() || end != first + 6) Fail(line, "bad colour value");
  // FF8000 gives r = FF, g = 80 and b = 00; the casts drop the higher bits.
  return {entry[0], TRgb{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                         static_cast<uint8_t>(value)}};
}

TIconSource Parse(std::string_view text) {
  TIconSource source;
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    // A last line without '\n' has to consume the rest here, as npos + 1 would wrap to 0 and the
    // loop would never end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (line.empty() || line.front() == ';') continue;
    if (line.starts_with("bits ")) {
      const std::string_view value = Trim(line.substr(5));
      if (value == "4" || value == "8" || value == "24")
        source.bits = value == "4" ? 4 : value == "8" ? 8 : 24;
      else
        Fail(number, "the colour depth must be 4, 8 or 24");
    } else if (line.starts_with("colour ")) {
      const auto entry = ParseColour(line.substr(7), number);
      for (const auto& [c, rgb] : source.palette)
        if (c == entry.first) Fail(number, fmt::format("colour '{}' declared twice", c));
      source.palette.push_back(entry);
    } else {
      if (line.size() != kIconSize)
        Fail(number, fmt::format("a row must have {} pixels", kIconSize));
      for (const char c : line) {
        bool known = false;
        for (const auto& entry : source.palette) known = known || entry.first == c;
        if (!known) Fail(number, fmt::format("pixel '{}' has no colour", c));
      }
      source.rows.emplace_back(line);
    }
  }
  // These checks need the whole text, so they report the last line read, or 0 for empty text.
  if (source.bits == 0) Fail(number, "no \"bits\" line");
  if (source.rows.size() != kIconSize)
    Fail(number, fmt::format("{} rows instead of {}", source.rows.size(), kIconSize));
  // At most 16 colours fit 4 bits and 256 fit 8; 24-bit pixels carry their own colour and need no
  // limit.
  if (source.bits < 24 && source.palette.size() > (1u << source.bits))
    Fail(number, "more colours than the colour depth holds");
  return source;
}

// Low byte first, as BMP requires: 0x1234 becomes 34 12.
void Put16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, static_cast<uint16_t>(value & 0xFFFF));
  Put16(out, static_cast<uint16_t>(value >> 16));
}

}  // namespace

std::string IconBitmap(std::string_view text) {
  const TIconSource source = Parse(text);
  // Rows are padded to whole 32-bit words: 68 bits of pixels take (68 + 31) / 32 * 4 = 12 bytes.
  const uint32_t rowBytes = (kIconSize * static_cast<uint32_t>(source.bits) + 31) / 32 * 4;
  // Four bytes for each possible index: 64 at 4 bits, 1024 at 8.
  const uint32_t paletteBytes = source.bits < 24 ? 4u << source.bits : 0;
  const uint32_t pixelBytes = rowBytes * kIconSize;
  const uint32_t offset = 14 + 40 + paletteBytes;

  std::string out;
  out += "BM";
  Put32(out, offset + pixelBytes);  // file size
  Put32(out, 0);                    // two reserved words
  Put32(out, offset);               // start of the pixels
  Put32(out, 40);                   // BITMAPINFOHEADER
  Put32(out, kIconSize);            // width
  Put32(out, kIconSize);            // height; positive = rows bottom-up
  Put16(out, 1);                    // planes
  Put16(out, static_cast<uint16_t>(source.bits));
  Put32(out, 0);  // no compression
  Put32(out, pixelBytes);
  Put32(out, 0);  // no preferred resolution
  Put32(out, 0);
  Put32(out, 0);  // all palette entries used
  Put32(out, 0);  // all important

  if (paletteBytes != 0) {
    for (const auto& [c, rgb] : source.palette) {
      out.push_back(static_cast<char>(rgb.b));
      out.push_back(static_cast<char>(rgb.g));
      out.push_back(static_cast<char>(rgb.r));
      out.push_back('\0');
    }
    // Fills undeclared entries with black, since the zero colour count in the header promises a
    // full palette. Parse's limit on colours ensures that this never cuts entries off.
    out.resize(offset, '\0');
  }

  const auto index = [&](char c) {
    for (size_t i = 0; i < source.palette.size(); ++i)
      if (source.palette[i].first == c) return i;
    return size_t{0};  // Parse has checked every pixel
  };
  for (int y = kIconSize - 1; y >= 0; --y) {
    const std::string& row = source.rows[static_cast<size_t>(y)];
    std::string bytes;
    for (int x = 0; x < kIconSize; ++x) {
      const size_t i = index(row[static_cast<size_t>(x)]);
      if (source.bits == 24) {
        const TRgb rgb = source.palette[i].second;
        bytes.push_back(static_cast<char>(rgb.b));
        bytes.push_back(static_cast<char>(rgb.g));
        bytes.push_back(static_cast<char>(rgb.r));
      } else if (source.bits == 8) {
        bytes.push_back(static_cast<char>(i));
      } else if (x % 2 == 0) {
        bytes.push_back(static_cast<char>(i << 4));  // the left pixel is the high nibble
      } else {
        // The even x before it has already pushed this byte: indices 3 and 10 give 0x30, then
        // 0x3A.
        bytes.back() = static_cast<char>(static_cast<unsigned char>(bytes.back()) | i);
      }
    }
    // Only ever adds padding, because rowBytes is rounded up.
    bytes.resize(rowBytes, '\0');
    out += bytes;
  }
  return out;
}

}  // namespace kv::tools
