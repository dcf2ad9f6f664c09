// TInputStream: reads from another stream, allowing at most a given number of bytes. The bag
// reader reads record headers through it, so a header field that claims more bytes than the
// record may occupy fails before anything is read or allocated.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "persist/AnsiString.h"
#include "persist/Stream.h"

namespace kv {

class TInputStream {
 public:
  // Reads from `source`, which it does not own.
  TInputStream(TStream& source, int64_t allowed);
  // Owns `source` and releases it as soon as nothing remains, or on destruction.
  TInputStream(std::unique_ptr<TStream> source, int64_t allowed);

  // Fails with "Insufficient data: %d byte(s) needed, %d available." when fewer than `count`
  // bytes remain.
  void Need(int64_t count);

  uint32_t ReadUInt32();
  int32_t ReadInt32();
  std::string ReadBytes(int32_t count);
  // Length, then the bytes; a negative length fails with "Invalid string size: %d.".
  AnsiString ReadString();

  int64_t Remaining() const { return remaining_; }

 private:
  // Need(count), then counts the bytes as consumed.
  void Consume(int64_t count);
  // An owned source is released once every allowed byte has been read.
  void ReleaseIfDone();
  TStream& Source();

  TStream* source_;
  std::unique_ptr<TStream> owned_;
  int64_t remaining_;
};

}  // namespace kv
