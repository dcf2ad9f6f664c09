/*
 * Moves counted strings, string lists and plain byte runs between memory and streams. Each string
 * passes through the same pair of steps, a 32-bit count and then its bytes, and a reader checks
 * the count before any buffer grows. The two read-to-end loops carry no count and stop at the
 * first read that yields nothing.
 */
#include "persist/StreamIO.h"

#include <algorithm>
#include <cstring>

#include <fmt/printf.h>

#include "persist/Exception.h"

namespace kv {

namespace {

// Large counts are read piece by piece so that memory grows only with bytes actually present.
constexpr int32_t kReadPiece = 1 << 20;

}  // namespace

void WriteLString(TStream& stream, const AnsiString& text) {
  WriteInt32(stream, static_cast<int32_t>(text.size()));
  stream.WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
}

AnsiString ReadLString(TStream& stream, int32_t limit) {
  const int32_t length = ReadInt32(stream);
  if (length < 0 || length > limit)
    throw EReadError(fmt::sprintf("String size %d is out of range 0...%d.", length, limit));
  return ReadBytes(stream, length);
}

void WriteStringList(TStream& stream, const TStrings& list) {
  WriteInt32(stream, static_cast<int32_t>(list.size()));
  for (const auto& text : list) WriteLString(stream, text);
}

std::string ReadBytes(TStream& stream, int32_t count) {
  std::string bytes;
  while (count > 0) {
    const int32_t piece = std::min(count, kReadPiece);
    const size_t at = bytes.size();
    // Growth happens just ahead of each read: 2,500,000 bytes arrive as pieces of 1,048,576,
    // 1,048,576 and 402,848.
    bytes.resize(at + static_cast<size_t>(piece));
    stream.ReadBuffer(bytes.data() + at, piece);
    count -= piece;
  }
  return bytes;
}

std::string ReadRest(TStream& stream) {
  std::string bytes;
  char block[4096];
  for (;;) {
    const int32_t done = stream.Read(block, sizeof block);
    // A short block is not the end; only a result of 0 or less stops the loop.
    if (done <= 0) break;
    bytes.append(block, static_cast<size_t>(done));
  }
  return bytes;
}

int64_t CopyRest(TStream& source, TStream& target) {
  char block[4096];
  int64_t total = 0;
  for (;;) {
    const int32_t done = source.Read(block, sizeof block);
    if (done <= 0) break;
    target.WriteBuffer(block, done);
    total += done;
  }
  return total;
}

}  // namespace kv
