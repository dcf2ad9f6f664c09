// TFastMemoryStream: the in-memory stream of every record and picture. It is made of blocks of
// 32760 bytes, so growing a large stream never moves what has been written. A stream of one
// block starts small and doubles that block until it is full; otherwise only Compact()
// reallocates, and only the last block.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "persist/Stream.h"

namespace kv {

class TFastMemoryStream : public TStream {
 public:
  static constexpr int32_t kBlockSize = 32760;
  static constexpr int64_t kMaxSize = 2147483647;

  TFastMemoryStream() = default;

  // Copies up to `count` bytes from the position, crossing blocks; 0 at or beyond the end.
  int32_t Read(void* buffer, int32_t count) override;
  // Grows the stream first when the bytes reach beyond its end (the size is capped at kMaxSize);
  // returns the bytes taken, which is less than `count` only at the cap.
  int32_t Write(const void* buffer, int32_t count) override;
  // The position may lie beyond the end; a position before the start is an internal error.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

  int64_t Size() override { return size_; }
  // Grows by filling the last block (a lone block first doubles, from 256 bytes or what the size
  // needs, up to 32760) and then adding 32760-byte blocks; shrinks by freeing blocks
  // from the end. The position is clamped to the new size. Content added by growing is
  // unspecified.
  void SetSize(int64_t size) override;

  // Replaces the last block by one of exactly its used size, when it has spare room.
  void Compact();

  int32_t BlockCount() const { return static_cast<int32_t>(blocks_.size()); }
  int32_t LastBlockCapacity() const { return last_capacity_; }

 private:
  // The capacity a lone block of `capacity` bytes grows to for `size` bytes: at least double.
  static int32_t LoneBlockCapacity(int32_t capacity, int64_t size);

  std::vector<std::unique_ptr<char[]>> blocks_;
  int32_t last_capacity_ = 0;
  int32_t last_used_ = 0;
  int64_t size_ = 0;  // (blocks - 1) * kBlockSize + last_used_, kept for speed
  int64_t position_ = 0;
};

}  // namespace kv
