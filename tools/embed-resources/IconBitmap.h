// Icon sources: 16 x 16 pictures drawn as text, one character per pixel, turned into Windows BMP
// files of a chosen colour depth. A source reads:
//
//   ; a comment (blank lines are ignored too)
//   bits 4                      colour depth of the bitmap: 4 (16 colours), 8 (256) or 24
//   colour . FFFFFF             a pixel character and its colour, RRGGBB in hex
//   colour k 000000
//   ................            16 rows of 16 pixel characters, the top row first
//   ...
//
// For 4 and 8 bits the palette is the declared colours in declaration order, the rest of the
// 16 or 256 entries black. The file is a BITMAPFILEHEADER, a 40-byte BITMAPINFOHEADER, the
// palette and the rows bottom-up, each padded to 4 bytes: 246 bytes at 4 bits, 1334 at 8,
// 822 at 24.
#pragma once

#include <string>
#include <string_view>

namespace kv::tools {

inline constexpr int kIconSize = 16;

// The BMP file of the icon source `text`. Fails with std::runtime_error whose message names the
// source line ("line 7: ...") on a malformed source.
std::string IconBitmap(std::string_view text);

}  // namespace kv::tools
