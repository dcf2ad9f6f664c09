/*
 * A read first passes Consume, which checks the request against remaining_ and lowers it, and only
 * then takes bytes from Source(). ReleaseIfDone follows, dropping an owned stream once the
 * allowance is spent. ReadInt32 and ReadString build on the other reads and so share this
 * accounting.
 */
#include "persist/InputStream.h"

#include <fmt/printf.h>

#include "persist/Assert.h"
#include "persist/Exception.h"
#include "persist/StreamIO.h"

namespace kv {

TInputStream::TInputStream(TStream& source, int64_t allowed)
    : source_(&source), remaining_(allowed) {
  KV_ASSERT(allowed >= 0);
}

// source_ is declared before owned_, so source.get() runs before the move empties the parameter.
TInputStream::TInputStream(std::unique_ptr<TStream> source, int64_t allowed)
    : source_(source.get()), owned_(std::move(source)), remaining_(allowed) {
  KV_ASSERT(source_ != nullptr && allowed >= 0);
  ReleaseIfDone();
}

void TInputStream::Need(int64_t count) {
  if (count > remaining_)
    throw EReadError(
        fmt::sprintf("Insufficient data: %d byte(s) needed, %d available.", count, remaining_));
}

void TInputStream::Consume(int64_t count) {
  Need(count);
  remaining_ -= count;
}

void TInputStream::ReleaseIfDone() {
  if (remaining_ == 0 && owned_) {
    owned_.reset();
    source_ = nullptr;
  }
}

TStream& TInputStream::Source() {
  KV_ASSERT(source_ != nullptr);
  return *source_;
}

uint32_t TInputStream::ReadUInt32() {
  Consume(4);
  const uint32_t value = kv::ReadUInt32(Source());
  ReleaseIfDone();
  return value;
}

int32_t TInputStream::ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }

std::string TInputStream::ReadBytes(int32_t count) {
  // Leaves before Source(): an empty string's length may be the last 4 allowed bytes, and reading
  // it has already released an owned stream.
  if (count <= 0) return {};
  Consume(count);
  std::string bytes = kv::ReadBytes(Source(), count);
  ReleaseIfDone();
  return bytes;
}

AnsiString TInputStream::ReadString() {
  const int32_t length = ReadInt32();
  if (length < 0) throw EReadError(fmt::sprintf("Invalid string size: %d.", length));
  return ReadBytes(length);
}

}  // namespace kv
