#include "persist/FastMemoryStream.h"

#include <algorithm>
#include <cstring>

#include "persist/Assert.h"

namespace kv {

void TFastMemoryStream::Settle() {
  if (read_window_.next != nullptr) {
    position_ += read_window_.next - window_start_;
    window_start_ = read_window_.next;
  } else if (write_window_.next != nullptr) {
    position_ += write_window_.next - window_start_;
    window_start_ = write_window_.next;
    // A write window reaches past the end only in the last block.
    if (position_ > size_) {
      last_used_ += static_cast<int32_t>(position_ - size_);
      size_ = position_;
    }
  }
}

void TFastMemoryStream::CloseWindows() {
  Settle();
  read_window_ = {};
  write_window_ = {};
  window_start_ = nullptr;
}

void TFastMemoryStream::OpenReadWindow() {
  const auto block = static_cast<size_t>(position_ / kBlockSize);
  if (position_ >= size_ || block >= blocks_.size()) return;
  const auto offset = static_cast<int32_t>(position_ % kBlockSize);
  const auto length =
      static_cast<int32_t>(std::min<int64_t>(size_ - position_, kBlockSize - offset));
  window_start_ = blocks_[block].get() + offset;
  read_window_ = {window_start_, window_start_ + length};
}

void TFastMemoryStream::OpenWriteWindow() {
  const auto block = static_cast<size_t>(position_ / kBlockSize);
  if (position_ > size_ || block >= blocks_.size()) return;
  const int64_t blockStart = static_cast<int64_t>(block) * kBlockSize;
  const int32_t capacity = block + 1 == blocks_.size() ? last_capacity_ : kBlockSize;
  const int64_t end = std::min<int64_t>(blockStart + capacity, kMaxSize);
  if (end <= position_) return;
  window_start_ = blocks_[block].get() + (position_ - blockStart);
  write_window_ = {window_start_, window_start_ + (end - position_)};
}

int32_t TFastMemoryStream::Read(void* buffer, int32_t count) {
  CloseWindows();
  const int32_t done = ReadDirect(buffer, count);
  OpenReadWindow();
  return done;
}

int32_t TFastMemoryStream::ReadDirect(void* buffer, int32_t count) {
  // Small reads inside one block take the window, not this.
  if (count <= 0 || position_ >= size_) return 0;
  const int64_t available = size_ - position_;
  int32_t left = static_cast<int32_t>(std::min<int64_t>(count, available));
  const int32_t total = left;
  auto* out = static_cast<char*>(buffer);
  auto block = static_cast<size_t>(position_ / kBlockSize);
  auto offset = static_cast<int32_t>(position_ % kBlockSize);
  while (left > 0) {
    const int32_t piece = std::min(left, kBlockSize - offset);
    std::memcpy(out, blocks_[block].get() + offset, static_cast<size_t>(piece));
    out += piece;
    left -= piece;
    ++block;
    offset = 0;
  }
  position_ += total;
  return total;
}

int32_t TFastMemoryStream::Write(const void* buffer, int32_t count) {
  CloseWindows();
  const int32_t done = WriteDirect(buffer, count);
  OpenWriteWindow();
  return done;
}

int32_t TFastMemoryStream::WriteDirect(const void* buffer, int32_t count) {
  // Small writes inside one block, appends within the last block's room included, take the
  // window, not this.
  if (count <= 0) return 0;
  if (position_ + count > size_) SetSize(std::min<int64_t>(position_ + count, kMaxSize));
  int32_t left = static_cast<int32_t>(std::clamp<int64_t>(size_ - position_, 0, count));
  const int32_t total = left;
  const auto* in = static_cast<const char*>(buffer);
  auto index = static_cast<size_t>(position_ / kBlockSize);
  auto offset = static_cast<int32_t>(position_ % kBlockSize);
  while (left > 0) {
    const int32_t piece = std::min(left, kBlockSize - offset);
    std::memcpy(blocks_[index].get() + offset, in, static_cast<size_t>(piece));
    in += piece;
    left -= piece;
    ++index;
    offset = 0;
  }
  position_ += total;
  return total;
}

int64_t TFastMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  Settle();
  int64_t target = 0;
  switch (origin) {
    case TSeekOrigin::Beginning:
      KV_ASSERT(offset >= 0);
      target = offset;
      break;
    case TSeekOrigin::Current: target = position_ + offset; break;
    case TSeekOrigin::End: target = size_ + offset; break;
  }
  KV_ASSERT(target >= 0);
  // Asking for the position leaves the window open; a move opens the same kind of window at the
  // new position (a record goes back to fill in its sizes and on to its end).
  if (target != position_) {
    const bool reading = read_window_.next != nullptr;
    const bool writing = write_window_.next != nullptr;
    CloseWindows();
    position_ = target;
    if (reading) OpenReadWindow();
    if (writing) OpenWriteWindow();
  }
  return position_;
}

void TFastMemoryStream::SetSize(int64_t size) {
  KV_ASSERT(size >= 0 && size <= kMaxSize);
  CloseWindows();
  while (size_ < size) {
    if (blocks_.empty()) {
      // Most streams hold a small record or picture: the first block starts at what is asked
      // for and doubles as it fills, up to a full block.
      last_capacity_ = LoneBlockCapacity(0, size);
      blocks_.push_back(
          std::make_unique_for_overwrite<char[]>(static_cast<size_t>(last_capacity_)));
      last_used_ = 0;
    } else if (last_used_ == last_capacity_ && last_capacity_ == kBlockSize) {
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
      last_capacity_ = kBlockSize;
      last_used_ = 0;
    } else if (last_used_ == last_capacity_) {
      // A lone block doubles; a compacted last block after full ones becomes a full block.
      const int32_t capacity =
          blocks_.size() == 1 ? LoneBlockCapacity(last_capacity_, size) : kBlockSize;
      auto enlarged = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(capacity));
      std::memcpy(enlarged.get(), blocks_.back().get(), static_cast<size_t>(last_used_));
      blocks_.back() = std::move(enlarged);
      last_capacity_ = capacity;
    }
    const int32_t room = last_capacity_ - last_used_;
    const auto grow = static_cast<int32_t>(std::min<int64_t>(room, size - size_));
    last_used_ += grow;
    size_ += grow;
  }
  while (size_ > size) {
    const auto shrink = static_cast<int32_t>(std::min<int64_t>(last_used_, size_ - size));
    last_used_ -= shrink;
    size_ -= shrink;
    if (last_used_ == 0) {
      blocks_.pop_back();
      // Every block before the last is full.
      last_capacity_ = blocks_.empty() ? 0 : kBlockSize;
      last_used_ = blocks_.empty() ? 0 : kBlockSize;
    }
  }
  position_ = std::min(position_, size_);
}

int32_t TFastMemoryStream::LoneBlockCapacity(int32_t capacity, int64_t size) {
  constexpr int32_t kFirstCapacity = 256;
  int64_t grown = std::max<int64_t>(kFirstCapacity, int64_t{capacity} * 2);
  while (grown < size && grown < kBlockSize) grown *= 2;
  return static_cast<int32_t>(std::min<int64_t>(grown, kBlockSize));
}

void TFastMemoryStream::Compact() {
  CloseWindows();
  if (blocks_.empty() || last_capacity_ <= last_used_) return;
  auto compact = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(last_used_));
  std::memcpy(compact.get(), blocks_.back().get(), static_cast<size_t>(last_used_));
  blocks_.back() = std::move(compact);
  last_capacity_ = last_used_;
}

}  // namespace kv
