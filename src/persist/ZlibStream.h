// The zlib streams: TCompressionStream deflates what is written to it into a target stream,
// TDecompressionStream inflates a source stream as it is read. Both speak either the zlib format
// (2-byte header, deflate data, Adler-32 trailer) or, with `raw`, bare deflate data. Each keeps a
// running total of uncompressed bytes and, once StartCrc() has been called, a CRC-32 of them.
//
// Errors: zlib failures raise ECompressionError "Compression error." or EDecompressionError
// "Decompression error."; operations a stream does not support raise EStreamError
// "Invalid stream operation". Errors of the underlying stream pass through unchanged.
#pragma once

#include <cstdint>
#include <memory>

#include "persist/Stream.h"

struct z_stream_s;  // zlib's stream state; zlib.h stays out of this header

namespace kv {

class TCustomZlibStream : public TStream {
 public:
  static constexpr int32_t kBufferSize = 65536;

  ~TCustomZlibStream() override;

  // Resets the running CRC-32 to zlib's initial value and keeps it from now on.
  void StartCrc();
  // The CRC-32 of the uncompressed bytes since StartCrc(); calling it before StartCrc() is an
  // internal error.
  uint32_t Crc() const;

  // Uncompressed bytes written (compression) or handed out (decompression) so far.
  int64_t TotalUncompressed() const { return total_ + WindowPassed(); }

 protected:
  explicit TCustomZlibStream(TStream& stream);

  // Counts `count` uncompressed bytes, adding them to the CRC when it is kept.
  void Account(const void* bytes, int32_t count);
  // Accounts for what was read through the read window since the last call.
  void SettleWindow();

  TStream& stream_;                          // the target or source; not owned
  std::unique_ptr<z_stream_s> zlib_;         // owned; initialised by the subclass
  std::unique_ptr<unsigned char[]> buffer_;  // kBufferSize bytes of compressed data

 private:
  // The bytes read through the read window and not yet accounted for.
  int32_t WindowPassed() const {
    return read_window_.next == nullptr ? 0
                                        : static_cast<int32_t>(read_window_.next - window_start_);
  }

  int64_t total_ = 0;
  uint32_t crc_ = 0;
  bool crc_enabled_ = false;
};

// Write-only: deflates everything written and writes the compressed bytes to the target, from
// its position, each time the 65536-byte buffer fills and on Finish().
class TCompressionStream : public TCustomZlibStream {
 public:
  // `level` is an index 0..3 choosing zlib level 0 (store), 1 (fastest), zlib's default or 9
  // (best); any other index is an internal error. `raw` writes bare deflate data instead of the
  // zlib format. With `finishOnDestroy` the destructor calls Finish().
  TCompressionStream(int level, bool finishOnDestroy, bool raw, TStream& target);
  // Finishes when asked to at construction. A destructor must not throw, so an error of that
  // Finish() (zlib or the target) is swallowed: it would otherwise terminate the program while
  // another error is already unwinding the stack. Call Finish() yourself to see such errors.
  ~TCompressionStream() override;

  // Takes all `count` bytes and returns `count`. Fails with "Compression error." when zlib
  // rejects the input, including after Finish().
  int32_t Write(const void* buffer, int32_t count) override;
  // Fails with "Invalid stream operation".
  int32_t Read(void* buffer, int32_t count) override;
  // Only Seek(0, Current) is allowed: it returns the uncompressed bytes written so far. Anything
  // else fails with "Invalid stream operation".
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

  // Compresses what is pending and writes the end of the compressed stream to the target. Fails
  // with "Compression error."; a second call does nothing.
  void Finish();

 private:
  void FlushBuffer();

  bool finish_on_destroy_;
  bool finished_ = false;
};

// Read-only: inflates the source from its current position. Once the end of the compressed
// data is reached the source is moved back over the input read ahead and not used, so it sits
// exactly after the compressed data; later reads return 0.
//
// It inflates 65536 bytes ahead at a time and hands them out through the read window: a record
// is read a few bytes at a time, and inflating each value by itself costs far more than the
// copy. Damaged data found while inflating ahead fails only the read that needs bytes beyond
// the last good ones, as it did when every read inflated just what it asked for.
class TDecompressionStream : public TCustomZlibStream {
 public:
  // `raw` expects bare deflate data instead of the zlib format.
  TDecompressionStream(TStream& source, bool raw);
  ~TDecompressionStream() override;

  // Copies up to `count` inflated bytes into `buffer`; fewer only at the end of the compressed
  // data. Fails with "Decompression error." when the data is damaged or the source ends inside
  // it.
  int32_t Read(void* buffer, int32_t count) override;
  // Fails with "Invalid stream operation".
  int32_t Write(const void* buffer, int32_t count) override;
  // Moves forward only, by inflating and discarding: from the beginning to a position not before
  // the current one, or from the current position by an offset >= 0. Returns the new position
  // (the uncompressed bytes produced so far). A move backwards or from the end fails with
  // "Invalid stream operation"; a target beyond the end of the data fails with EReadError
  // "Stream read error", so that a caller never believes it stands where it does not.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

 private:
  // Inflates the next bytes, up to 65536, into the output buffer and opens the read window on
  // them. Damage, or the source ending inside the data, is noted in `failed_` and reported by
  // the read that needs more than was inflated before it.
  void Fill();

  std::unique_ptr<unsigned char[]> output_;  // kBufferSize bytes of inflated data
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace kv
