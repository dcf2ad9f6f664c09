// Rich content as the test sources write it: text with line breaks and pictures. A paper is a flat
// list of text runs, line breaks and pictures; a source writes it as parts, each either a text
// (whose "\n" are the line breaks) or a picture file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "persist/AnsiString.h"

namespace kv {

class TPaper;

struct TContentPart {
  bool isPicture = false;
  AnsiString text;           // Windows-1251, "\n" between lines (text parts)
  AnsiString pictureClass;   // "PngObject" or "JPEGImage" (picture parts)
  std::string pictureBytes;  // the picture file (picture parts)
};

// Appends the text to the paper: each "\n" (or "\r\n", or a lone "\r") becomes a line break, the
// pieces between them text runs; no empty run is made. A text run right after another one (two
// texts in a row) is joined to it, so the paper never holds two runs side by side.
void AppendContentText(TPaper& paper, std::string_view text);

// Appends a picture with the picture file's bytes under its class name.
void AppendContentPicture(TPaper& paper, const AnsiString& pictureClass, std::string_view bytes);

// The paper as parts: runs and line breaks joined into texts, each picture a part of its own.
std::vector<TContentPart> ContentParts(const TPaper& paper);

// The class name a picture file is stored under, judged by its first bytes: "PngObject" for
// PNG, "JPEGImage" for JPEG, empty for anything else.
AnsiString PictureClassOf(std::string_view bytes);

// The file name extension for a stored picture class: ".png", ".jpg", or ".bin" for another.
std::string PictureExtension(const AnsiString& pictureClass);

}  // namespace kv
