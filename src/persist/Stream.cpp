#include "persist/Stream.h"

#include "persist/Exception.h"

namespace kv {

void RaiseInvalidStreamOperation() { throw EStreamError("Invalid stream operation"); }

int64_t TStream::Size() {
  const int64_t position = Seek(0, TSeekOrigin::Current);
  const int64_t size = Seek(0, TSeekOrigin::End);
  Seek(position, TSeekOrigin::Beginning);
  return size;
}

void TStream::SetSize(int64_t) { RaiseInvalidStreamOperation(); }

// Both loop, so that a stream which hands out or takes bytes piecemeal (a file, a pipe) is no
// different from one that moves everything at once.
void TStream::ReadBufferThroughStream(void* buffer, int32_t count) {
  auto* bytes = static_cast<char*>(buffer);
  while (count > 0) {
    const int32_t done = Read(bytes, count);
    if (done <= 0) throw EReadError("Stream read error");
    bytes += done;
    count -= done;
  }
}

void TStream::WriteBufferThroughStream(const void* buffer, int32_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  while (count > 0) {
    const int32_t done = Write(bytes, count);
    if (done <= 0) throw EWriteError("Stream write error");
    bytes += done;
    count -= done;
  }
}

}  // namespace kv
