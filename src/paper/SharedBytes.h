// TSharedBytes: an immutable block of bytes held by every picture whose bytes are the same.
//
// A test is held in memory beside the student's copy of each of its questions, and one diagram is
// often used by many questions: without sharing, the same picture bytes would sit in memory once
// per question and once more per copy. TBytesTable interns blocks by content, so that equal bytes
// read from any record are held once, and a block lives exactly as long as the pictures that hold
// it: the table keeps weak references only, and forgets the expired ones as it goes.
//
// A block never changes once made; a picture that gets new bytes gets a new block. Reading a block
// goes through a TByteViewStream of its own, so pictures sharing a block never share a position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "persist/Stream.h"

namespace kv {

class TSharedBytes {
 public:
  explicit TSharedBytes(std::string_view bytes) : bytes_(bytes) {}

  std::string_view View() const { return bytes_; }
  int64_t Size() const { return static_cast<int64_t>(bytes_.size()); }

 private:
  const std::string bytes_;
};

using TSharedBytesPtr = std::shared_ptr<const TSharedBytes>;

class TBytesTable {
 public:
  using THash = size_t (*)(std::string_view bytes);

  // A table of its own (tests use it to inject colliding hashes); pictures use Global().
  explicit TBytesTable(THash hash = &DefaultHash);
  TBytesTable(const TBytesTable&) = delete;
  TBytesTable& operator=(const TBytesTable&) = delete;

  // The table every picture interns its bytes in; safe to use from any thread.
  static TBytesTable& Global();

  // The live block holding exactly `bytes`, or a new one (then remembered) when there is none.
  // Equal hashes alone never make two blocks one: the bytes themselves are compared.
  TSharedBytesPtr Intern(std::string_view bytes);
  // The live block holding exactly `bytes`, or null; remembers nothing.
  TSharedBytesPtr Find(std::string_view bytes) const;

  // Entries held, expired ones not yet dropped included: at most about twice the live blocks.
  size_t EntryCount() const;
  size_t LiveCount() const;

  static size_t DefaultHash(std::string_view bytes);

 private:
  // Drops the expired entries and sets the next sweep at twice what is left, so that the table
  // grows only with the live blocks and sweeping costs a constant per intern on average.
  void SweepLocked();

  static constexpr size_t kFirstSweep = 64;

  const THash hash_;
  mutable std::mutex mutex_;
  std::unordered_multimap<size_t, std::weak_ptr<const TSharedBytes>> entries_;
  size_t sweep_at_ = kFirstSweep;
};

// A read-only stream over bytes it does not own (a block, a constant). Writing and resizing fail
// ("Stream write error" from WriteBuffer, "Invalid stream operation" from SetSize); the position
// may be moved beyond the end, where reads give nothing. Reads go through the window (see TStream).
class TByteViewStream final : public TStream {
 public:
  explicit TByteViewStream(std::string_view bytes);

  int32_t Read(void* buffer, int32_t count) override;
  int32_t Write(const void*, int32_t) override { return 0; }
  // A position before the start fails with "Invalid stream operation".
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return size_; }

 private:
  // Takes in what passed through the window.
  void Settle();
  void OpenReadWindow();

  const char* const data_;
  const int64_t size_;
};

// A stream that appends everything written to a string it does not own: where a record's binary
// block is read before it is interned. Only the end may be sought.
class TByteSinkStream final : public TStream {
 public:
  explicit TByteSinkStream(std::string& bytes) : bytes_(bytes) {}

  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void* buffer, int32_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(bytes_.size()); }

 private:
  std::string& bytes_;
};

}  // namespace kv
