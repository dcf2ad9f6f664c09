// TFastMemoryStream: the in-memory stream of every record and picture. It is made of blocks of
// 32760 bytes, so growing a large stream never moves what has been written. A stream of one
// block starts small and doubles that block until it is full; otherwise only Compact()
// reallocates, and only the last block.
//
// After a Read or a Write the stream opens a window (see TStream) on the rest of the block at its
// position, so that the small values that follow are copied with no call; every function of the
// stream first takes in what passed through the window.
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

  int64_t Size() override {
    Settle();
    return size_;
  }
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
  int32_t ReadDirect(void* buffer, int32_t count);
  int32_t WriteDirect(const void* buffer, int32_t count);
  // Moves the position (and, for writes past the end, the size) by what passed through the open
  // window; the window stays open from the new position.
  void Settle();
  // Settle, then no window.
  void CloseWindows();
  // Either window on the rest of the block at the position: for reading, up to the end of the
  // data; for writing, up to the block's capacity, so that a write at the end grows the stream
  // in place. None when the position is outside every block.
  void OpenReadWindow();
  void OpenWriteWindow();

  // The capacity a lone block of `capacity` bytes grows to for `size` bytes: at least double.
  static int32_t LoneBlockCapacity(int32_t capacity, int64_t size);

  std::vector<std::unique_ptr<char[]>> blocks_;
  int32_t last_capacity_ = 0;
  int32_t last_used_ = 0;
  int64_t size_ = 0;  // (blocks - 1) * kBlockSize + last_used_, kept for speed
};

}  // namespace kv
