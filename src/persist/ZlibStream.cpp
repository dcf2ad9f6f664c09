/*
 * Compresses into and decompresses from another stream with zlib, while counting uncompressed
 * bytes and optionally keeping a CRC-32 of them. Writing feeds deflate and passes each full output
 * buffer to the target; Finish must run to emit the tail. Reading inflates into an output buffer
 * that is exposed as a read window, from which bytes can be taken without passing through Read.
 * Such bytes are not yet in the totals, so the window is settled before the totals are relied on
 * or the buffer is refilled.
 */
#include "persist/ZlibStream.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "persist/Assert.h"
#include "persist/Exception.h"

namespace kv {

namespace {

constexpr int kMemLevel = 8;
// 15 is zlib's largest window, 32 KB, so inflate also accepts data made with a smaller one.
constexpr int kZlibWindowBits = 15;
constexpr int kRawWindowBits = -15;  // negative: no header, no trailer
constexpr int kSkipBlock = 4096;

[[noreturn]] void RaiseCompressionError() { throw ECompressionError("Compression error."); }
[[noreturn]] void RaiseDecompressionError() { throw EDecompressionError("Decompression error."); }

int ZlibLevel(int level) {
  // Indexes 0 to 3 run from storing to strongest; index 2 selects zlib's own default, not its
  // numeric level 2.
  static constexpr int kLevels[] = {Z_NO_COMPRESSION, Z_BEST_SPEED, Z_DEFAULT_COMPRESSION,
                                    Z_BEST_COMPRESSION};
  KV_ASSERT_MSG(level >= 0 && level <= 3, "Assertion failure: compression level index");
  return kLevels[level];
}

}  // namespace

// ---- TCustomZlibStream ----

TCustomZlibStream::TCustomZlibStream(TStream& stream)
    : stream_(stream),
      zlib_(std::make_unique<z_stream_s>()),
      buffer_(std::make_unique<unsigned char[]>(kBufferSize)) {}

TCustomZlibStream::~TCustomZlibStream() = default;

void TCustomZlibStream::StartCrc() {
  SettleWindow();  // bytes read before do not count
  // Called with a null buffer, crc32 returns its starting value, so a repeated StartCrc begins a
  // fresh checksum.
  crc_ = static_cast<uint32_t>(crc32(0, Z_NULL, 0));
  crc_enabled_ = true;
}

uint32_t TCustomZlibStream::Crc() const {
  KV_ASSERT_MSG(crc_enabled_, "Assertion failure: Crc before StartCrc");
  // Bytes taken from the open window are added to the result only, not to crc_. This method is
  // const, and the next SettleWindow will account for the same bytes once.
  const int32_t passed = WindowPassed();
  if (passed == 0) return crc_;
  return static_cast<uint32_t>(
      crc32(crc_, reinterpret_cast<const Bytef*>(window_start_), static_cast<uInt>(passed)));
}

void TCustomZlibStream::SettleWindow() {
  const int32_t passed = WindowPassed();
  if (passed > 0) Account(window_start_, passed);
  // Moving the start up to the read point keeps bytes already accounted for from being counted
  // again.
  window_start_ = read_window_.next;
  position_ = total_;
}

void TCustomZlibStream::Account(const void* bytes, int32_t count) {
  if (count <= 0) return;
  total_ += count;
  if (crc_enabled_)
    crc_ = static_cast<uint32_t>(
        crc32(crc_, static_cast<const Bytef*>(bytes), static_cast<uInt>(count)));
}

// ---- TCompressionStream ----

TCompressionStream::TCompressionStream(int level, bool finishOnDestroy, bool raw, TStream& target)
    : TCustomZlibStream(target), finish_on_destroy_(finishOnDestroy) {
  const int zlib_level = ZlibLevel(level);
  // Throwing here skips this class's destructor, so deflateEnd is not called on a state that was
  // never set up.
  if (deflateInit2(zlib_.get(), zlib_level, Z_DEFLATED, raw ? kRawWindowBits : kZlibWindowBits,
                   kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
    RaiseCompressionError();
  zlib_->next_out = buffer_.get();
  zlib_->avail_out = kBufferSize;
}

TCompressionStream::~TCompressionStream() {
  if (finish_on_destroy_) {
    try {
      Finish();
    } catch (...) {
      // See the header: throwing from here would end the program.
    }
  }
  deflateEnd(zlib_.get());
}

void TCompressionStream::FlushBuffer() {
  const auto produced = static_cast<int32_t>(kBufferSize - zlib_->avail_out);
  if (produced > 0) stream_.WriteBuffer(buffer_.get(), produced);
  zlib_->next_out = buffer_.get();
  zlib_->avail_out = kBufferSize;
}

int32_t TCompressionStream::Write(const void* buffer, int32_t count) {
  // Returning early also avoids a deflate call without input, which would report Z_BUF_ERROR.
  if (count <= 0) return 0;
  if (finished_) RaiseCompressionError();
  // zlib does not write through next_in; the cast only satisfies its pre-const interface.
  zlib_->next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
  zlib_->avail_in = static_cast<uInt>(count);
  while (zlib_->avail_in > 0) {
    if (deflate(zlib_.get(), Z_NO_FLUSH) != Z_OK) RaiseCompressionError();
    // Emptying a full buffer right away gives every deflate call room to write; without room it
    // could make no progress and would fail. A partly filled buffer stays for the next Write or
    // Finish.
    if (zlib_->avail_out == 0) FlushBuffer();
  }
  Account(buffer, count);
  return count;
}

int32_t TCompressionStream::Read(void*, int32_t) { RaiseInvalidStreamOperation(); }

int64_t TCompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
  // The one permitted call is the position query, a zero offset from the current position.
  if (offset != 0 || origin != TSeekOrigin::Current) RaiseInvalidStreamOperation();
  return TotalUncompressed();
}

void TCompressionStream::Finish() {
  if (finished_) return;
  zlib_->next_in = Z_NULL;
  zlib_->avail_in = 0;
  for (;;) {
    const int result = deflate(zlib_.get(), Z_FINISH);
    // Z_OK means the buffer filled before the tail was complete, so it is flushed and deflate is
    // called again until Z_STREAM_END.
    if (result != Z_OK && result != Z_STREAM_END) RaiseCompressionError();
    FlushBuffer();
    if (result == Z_STREAM_END) break;
  }
  // From here Write fails and another Finish does nothing, so an explicit Finish followed by the
  // destructor writes the tail once.
  finished_ = true;
}

// ---- TDecompressionStream ----

TDecompressionStream::TDecompressionStream(TStream& source, bool raw) : TCustomZlibStream(source) {
  if (inflateInit2(zlib_.get(), raw ? kRawWindowBits : kZlibWindowBits) != Z_OK)
    RaiseDecompressionError();
}

TDecompressionStream::~TDecompressionStream() { inflateEnd(zlib_.get()); }

int32_t TDecompressionStream::Read(void* buffer, int32_t count) {
  // Bytes taken directly from the window since the last call must be counted first.
  SettleWindow();
  auto* out = static_cast<char*>(buffer);
  int32_t done = 0;
  while (done < count) {
    const auto buffered = static_cast<int32_t>(read_window_.end - read_window_.next);
    if (buffered > 0) {
      const int32_t piece = std::min(buffered, count - done);
      std::memcpy(out + done, read_window_.next, static_cast<size_t>(piece));
      read_window_.next += piece;
      done += piece;
      SettleWindow();
      continue;
    }
    // Both flags are looked at only once the window is empty, so bytes decoded ahead of a failure
    // are still delivered. A finished stream gives a short count, a broken one raises.
    if (ended_) break;
    if (failed_) RaiseDecompressionError();
    Fill();
  }
  return done;
}

void TDecompressionStream::Fill() {
  // Allocated on the first fill, so a stream that is never read does without it; later fills reuse
  // it.
  if (!output_) output_ = std::make_unique_for_overwrite<unsigned char[]>(kBufferSize);
  zlib_->next_out = output_.get();
  zlib_->avail_out = static_cast<uInt>(kBufferSize);
  while (zlib_->avail_out > 0 && !ended_) {
    if (zlib_->avail_in == 0) {
      const int32_t got = stream_.Read(buffer_.get(), kBufferSize);
      if (got <= 0) {  // the source ended inside the compressed data
        // The failure is only recorded, because this pass may already have produced bytes that
        // Read should hand out first.
        failed_ = true;
        break;
      }
      zlib_->next_in = buffer_.get();
      zlib_->avail_in = static_cast<uInt>(got);
    }
    const int result = inflate(zlib_.get(), Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      ended_ = true;
      // Give back what was read ahead, so that whatever follows the compressed data can be read
      // from the source next.
      if (zlib_->avail_in > 0)
        stream_.Seek(-static_cast<int64_t>(zlib_->avail_in), TSeekOrigin::Current);
      zlib_->avail_in = 0;
    } else if (result != Z_OK) {
      failed_ = true;
      break;
    }
  }
  auto* start = reinterpret_cast<char*>(output_.get());
  const auto produced = static_cast<int32_t>(kBufferSize - static_cast<int32_t>(zlib_->avail_out));
  // The window and its start are set to the same place, so nothing in the new block counts as
  // passed yet.
  read_window_ = {start, start + produced};
  window_start_ = start;
  position_ = TotalUncompressed();
}

int32_t TDecompressionStream::Write(const void*, int32_t) { RaiseInvalidStreamOperation(); }

int64_t TDecompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
  SettleWindow();
  int64_t target = 0;
  // Only forward moves are possible, since inflated data is not kept; the current position itself
  // is allowed.
  if (origin == TSeekOrigin::Beginning && offset >= TotalUncompressed())
    target = offset;
  else if (origin == TSeekOrigin::Current && offset >= 0)
    target = TotalUncompressed() + offset;
  else
    RaiseInvalidStreamOperation();
  char discard[kSkipBlock];
  while (TotalUncompressed() < target) {
    const int64_t left = target - TotalUncompressed();
    // Skipping is reading: from 1000 to 10000 it discards 4096, 4096 and 808 bytes, and they enter
    // the CRC as well. A target past the end of the data fails with the read error.
    ReadBuffer(discard, static_cast<int32_t>(std::min<int64_t>(kSkipBlock, left)));
  }
  return TotalUncompressed();
}

}  // namespace kv
