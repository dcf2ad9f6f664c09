// TStream: the byte stream abstraction under records, files and the zlib streams.
#pragma once

#include <cstdint>

namespace kv {

enum class TSeekOrigin { Beginning, Current, End };

class TStream {
 public:
  virtual ~TStream() = default;

  // Copies up to `count` bytes into `buffer`; returns how many were copied (0 at the end).
  virtual int32_t Read(void* buffer, int32_t count) = 0;
  // Takes up to `count` bytes; returns how many were taken.
  virtual int32_t Write(const void* buffer, int32_t count) = 0;
  // Moves the position and returns the new one. Streams that cannot move as asked fail with
  // EStreamError "Invalid stream operation".
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  // The size, found by seeking to the end and back unless the stream knows it.
  virtual int64_t Size();
  // Fails with "Invalid stream operation" unless the stream can be resized.
  virtual void SetSize(int64_t size);

  int64_t Position() { return Seek(0, TSeekOrigin::Current); }
  void SetPosition(int64_t position) { Seek(position, TSeekOrigin::Beginning); }

  // Exactly `count` bytes or EReadError "Stream read error" / EWriteError "Stream write error".
  void ReadBuffer(void* buffer, int32_t count);
  void WriteBuffer(const void* buffer, int32_t count);

 protected:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
};

// Fails with EStreamError "Invalid stream operation".
[[noreturn]] void RaiseInvalidStreamOperation();

}  // namespace kv
