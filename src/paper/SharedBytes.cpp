/*
 * Holds equal blocks of bytes in memory once, and provides the streams that read such bytes and
 * gather new ones. Interning looks through the entries with the same hash under the table's lock
 * and adds a block when no live one matches. Entries are weak, so one may outlast its block until
 * a later intern or sweep drops it. The reading stream first settles what passed through its
 * window, then moves, then opens a new window.
 */
#include "paper/SharedBytes.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace kv {

TBytesTable::TBytesTable(THash hash) : hash_(hash) {}

TBytesTable& TBytesTable::Global() {
  static TBytesTable table;
  return table;
}

size_t TBytesTable::DefaultHash(std::string_view bytes) {
  return std::hash<std::string_view>{}(bytes);
}

TSharedBytesPtr TBytesTable::Intern(std::string_view bytes) {
  const size_t hash = hash_(bytes);
  const std::lock_guard lock(mutex_);
  auto [at, end] = entries_.equal_range(hash);
  while (at != end) {
    // Locking takes a share in the block, so it cannot be freed by another thread while its bytes
    // are compared.
    TSharedBytesPtr block = at->second.lock();
    if (block == nullptr) {
      at = entries_.erase(at);  // the same bytes, or a collision, whose last holder has gone
      continue;
    }
    if (block->View() == bytes) return block;
    ++at;
  }
  auto block = std::make_shared<const TSharedBytes>(bytes);
  entries_.emplace(hash, block);
  // The new block is held by the local pointer, so the sweep cannot drop its entry.
  if (entries_.size() >= sweep_at_) SweepLocked();
  return block;
}

TSharedBytesPtr TBytesTable::Find(std::string_view bytes) const {
  const size_t hash = hash_(bytes);
  const std::lock_guard lock(mutex_);
  for (auto [at, end] = entries_.equal_range(hash); at != end; ++at) {
    TSharedBytesPtr block = at->second.lock();
    if (block != nullptr && block->View() == bytes) return block;
  }
  return nullptr;
}

size_t TBytesTable::EntryCount() const {
  const std::lock_guard lock(mutex_);
  return entries_.size();
}

size_t TBytesTable::LiveCount() const {
  const std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(
      entries_.begin(), entries_.end(), [](const auto& entry) { return !entry.second.expired(); }));
}

void TBytesTable::SweepLocked() {
  std::erase_if(entries_, [](const auto& entry) { return entry.second.expired(); });
  // With 100 entries left the next sweep comes at 200; with 10 left it comes at 64, the least
  // allowed.
  sweep_at_ = std::max(kFirstSweep, 2 * entries_.size());
}

TByteViewStream::TByteViewStream(std::string_view bytes)
    : data_(bytes.data()), size_(static_cast<int64_t>(bytes.size())) {
  OpenReadWindow();
}

void TByteViewStream::Settle() {
  if (read_window_.next == nullptr) return;
  position_ += read_window_.next - window_start_;
  // Moving the start up to what is already counted makes a second call add nothing.
  window_start_ = read_window_.next;
}

void TByteViewStream::OpenReadWindow() {
  if (position_ >= size_) {
    // With no window, Settle leaves the position alone, which keeps a position beyond the end
    // intact.
    read_window_ = {};
    window_start_ = nullptr;
    return;
  }
  // The window is never written through: TStream only reads from a read window.
  window_start_ = const_cast<char*>(data_) + position_;
  read_window_ = {window_start_, const_cast<char*>(data_) + size_};
}

int32_t TByteViewStream::Read(void* buffer, int32_t count) {
  Settle();
  int32_t done = 0;
  if (count > 0 && position_ < size_) {
    done = static_cast<int32_t>(std::min<int64_t>(count, size_ - position_));
    std::memcpy(buffer, data_ + position_, static_cast<size_t>(done));
    position_ += done;
  }
  OpenReadWindow();
  return done;
}

int64_t TByteViewStream::Seek(int64_t offset, TSeekOrigin origin) {
  Settle();
  int64_t target = 0;
  switch (origin) {
    case TSeekOrigin::Beginning: target = offset; break;
    case TSeekOrigin::Current: target = position_ + offset; break;
    case TSeekOrigin::End: target = size_ + offset; break;
  }
  // The check comes before the position changes, so a refused seek leaves the stream where it was,
  // with its window still usable.
  if (target < 0) RaiseInvalidStreamOperation();
  position_ = target;
  OpenReadWindow();
  return position_;
}

int32_t TByteSinkStream::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  bytes_.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
  return count;
}

int64_t TByteSinkStream::Seek(int64_t offset, TSeekOrigin origin) {
  const auto size = static_cast<int64_t>(bytes_.size());
  const int64_t target = origin == TSeekOrigin::Beginning ? offset
                         : origin == TSeekOrigin::Current ? size + offset
                                                          : size + offset;
  // Writes only append, so the current position is the end. With 5 bytes held, offset 5 from the
  // beginning or 0 from the other two origins passes.
  if (target != size) RaiseInvalidStreamOperation();
  return size;
}

}  // namespace kv
