// TStream: the byte stream abstraction under records, files and the zlib streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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

  // Records ask for the position at every value: with a window open it is known here.
  int64_t Position() {
    if (read_window_.next != nullptr) return position_ + (read_window_.next - window_start_);
    if (write_window_.next != nullptr) return position_ + (write_window_.next - window_start_);
    return Seek(0, TSeekOrigin::Current);
  }
  void SetPosition(int64_t position) { Seek(position, TSeekOrigin::Beginning); }

  // Exactly `count` bytes or EReadError "Stream read error" / EWriteError "Stream write error".
  // Records are read and written a few bytes at a time: while the stream has a window open, such
  // a transfer is a copy to or from memory with no call of the stream's own.
  void ReadBuffer(void* buffer, int32_t count) {
    if (InWindow(count, read_window_)) {
      std::memcpy(buffer, read_window_.next, static_cast<size_t>(count));
      read_window_.next += count;
      return;
    }
    ReadBufferThroughStream(buffer, count);
  }
  void WriteBuffer(const void* buffer, int32_t count) {
    if (InWindow(count, write_window_)) {
      std::memcpy(write_window_.next, buffer, static_cast<size_t>(count));
      write_window_.next += count;
      return;
    }
    WriteBufferThroughStream(buffer, count);
  }

 protected:
  // The bytes from the stream's position on that a stream keeping them in memory lets
  // ReadBuffer or WriteBuffer use directly: `next` is the position, `end` where the window stops.
  // The stream itself moves its position by what passed through the window (`next` going ahead)
  // whenever one of its own functions is called, and opens at most one of the two at a time.
  struct TWindow {
    char* next = nullptr;
    char* end = nullptr;
  };

  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;

  TWindow read_window_;
  TWindow write_window_;
  // Where the open window stood when the stream was at `position_`; a stream with windows keeps
  // its position there, and moves both on by what passed through the window.
  char* window_start_ = nullptr;
  int64_t position_ = 0;

 private:
  // 1 .. the window's size (a closed window has none); anything else goes through the stream.
  static bool InWindow(int32_t count, const TWindow& window) {
    return static_cast<size_t>(count) - 1 < static_cast<size_t>(window.end - window.next);
  }
  void ReadBufferThroughStream(void* buffer, int32_t count);
  void WriteBufferThroughStream(const void* buffer, int32_t count);
};

// Fails with EStreamError "Invalid stream operation".
[[noreturn]] void RaiseInvalidStreamOperation();

}  // namespace kv
