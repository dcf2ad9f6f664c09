// Errors of a test source (YAML or GIFT): every one names the file, the line and the column
// (both from 1, the column counted in characters) so that an editor can jump to the spot.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "persist/AnsiString.h"
#include "persist/Exception.h"

namespace kv {

struct TSourcePosition {
  std::string file;
  int line = 1;
  int column = 1;
};

// "FILE:LINE:COLUMN: MESSAGE".
std::string FormatSourceMessage(const TSourcePosition& where, std::string_view message);

class ESourceError : public Exception {
 public:
  ESourceError(TSourcePosition where, std::string_view message)
      : Exception(FormatSourceMessage(where, message)),
        where_(std::move(where)),
        message_(message) {}

  const TSourcePosition& Where() const { return where_; }
  // The message without the position.
  const std::string& Message() const { return message_; }

 private:
  TSourcePosition where_;
  std::string message_;
};

// Line and column of the byte at `offset` of a UTF-8 text (the column counts characters).
TSourcePosition PositionOfOffset(const std::string& file, std::string_view text, size_t offset);

// The UTF-8 text converted to Windows-1251. The first character that the code page cannot hold
// (or a byte that is not UTF-8) fails with ESourceError at that character: it is looked for in
// `source` from `searchFrom` on (the text came from there, perhaps unescaped), and when it is not
// found there the error points at `fallback`, the start of the text.
AnsiString SourceToAnsi(std::string_view utf8, std::string_view source, size_t searchFrom,
                        const TSourcePosition& fallback);

}  // namespace kv
