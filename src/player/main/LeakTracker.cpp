#include "player/main/LeakTracker.h"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace kv {

namespace {

constexpr uint64_t kListedTag = 0x4C49535445444B56;    // a block in the list
constexpr uint64_t kUnlistedTag = 0x554E4C4953544B56;  // a block counted only

// 32 bytes, so the block after it keeps malloc's 16-byte alignment.
struct alignas(16) BlockHeader {
  BlockHeader* previous;
  BlockHeader* next;
  size_t size;
  uint64_t tag;
};
static_assert(sizeof(BlockHeader) % alignof(std::max_align_t) == 0);

// Everything here is constant-initialised, so allocations made during static initialisation of
// other files find it ready.
std::atomic<bool> listing{false};
std::atomic<size_t> live_blocks{0};
std::atomic<size_t> live_bytes{0};
std::mutex list_lock;
BlockHeader list_head{&list_head, &list_head, 0, 0};

void* Allocate(size_t size) {
  if (size > SIZE_MAX - sizeof(BlockHeader)) throw std::bad_alloc();
  for (;;) {
    if (void* raw = std::malloc(sizeof(BlockHeader) + size)) {
      auto* header = static_cast<BlockHeader*>(raw);
      header->size = size;
      live_blocks.fetch_add(1, std::memory_order_relaxed);
      live_bytes.fetch_add(size, std::memory_order_relaxed);
      if (listing.load(std::memory_order_relaxed)) {
        std::lock_guard lock(list_lock);
        header->tag = kListedTag;
        header->previous = list_head.previous;
        header->next = &list_head;
        list_head.previous->next = header;
        list_head.previous = header;
      } else {
        header->tag = kUnlistedTag;
        header->previous = header->next = nullptr;
      }
      return header + 1;
    }
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* AllocateNoThrow(size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}

void Release(void* block) noexcept {
  if (!block) return;
  BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
  live_blocks.fetch_sub(1, std::memory_order_relaxed);
  live_bytes.fetch_sub(header->size, std::memory_order_relaxed);
  if (header->tag == kListedTag) {
    std::lock_guard lock(list_lock);
    header->previous->next = header->next;
    header->next->previous = header->previous;
  }
  header->tag = 0;
  std::free(header);
}

// The report is written without allocating: the list must not change while it is walked.
class ReportWriter {
 public:
  void Text(const char* text) { Bytes(text, std::strlen(text)); }
  void Number(size_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    Bytes(digits, static_cast<size_t>(result.ptr - digits));
  }
  void Hex(uintptr_t value, int width) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, 16);
    for (int pad = width - static_cast<int>(result.ptr - digits); pad > 0; --pad) Text("0");
    Bytes(digits, static_cast<size_t>(result.ptr - digits));
  }
  void Bytes(const char* data, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      if (used_ == sizeof buffer_) Flush();
      buffer_[used_++] = data[i];
    }
  }
  void Flush() {
    size_t done = 0;
    while (done < used_) {
      const ssize_t written = ::write(STDERR_FILENO, buffer_ + done, used_ - done);
      if (written <= 0) break;
      done += static_cast<size_t>(written);
    }
    used_ = 0;
  }

 private:
  char buffer_[4096];
  size_t used_ = 0;
};

constexpr size_t kMaxListedBlocks = 100;
constexpr size_t kPreviewBytes = 16;

void WriteLeakReport() {
  std::lock_guard lock(list_lock);
  size_t listed = 0;
  size_t listed_bytes = 0;
  for (const BlockHeader* block = list_head.next; block != &list_head; block = block->next) {
    ++listed;
    listed_bytes += block->size;
  }
  ReportWriter out;
  out.Text("Leak report: ");
  out.Number(live_blocks.load());
  out.Text(" blocks (");
  out.Number(live_bytes.load());
  out.Text(" bytes) still allocated, ");
  out.Number(listed);
  out.Text(" of them (");
  out.Number(listed_bytes);
  out.Text(" bytes) listed");
  out.Text(listed ? ":\n" : ".\n");
  size_t shown = 0;
  for (const BlockHeader* block = list_head.next; block != &list_head && shown < kMaxListedBlocks;
       block = block->next, ++shown) {
    const auto* data = reinterpret_cast<const unsigned char*>(block + 1);
    const size_t preview = block->size < kPreviewBytes ? block->size : kPreviewBytes;
    out.Text("  ");
    out.Number(block->size);
    out.Text(" bytes at 0x");
    out.Hex(reinterpret_cast<uintptr_t>(data), 0);
    out.Text(":");
    for (size_t i = 0; i < preview; ++i) {
      out.Text(" ");
      out.Hex(data[i], 2);
    }
    out.Text("  |");
    for (size_t i = 0; i < preview; ++i) {
      const char c = data[i] >= 0x20 && data[i] < 0x7F ? static_cast<char>(data[i]) : '.';
      out.Bytes(&c, 1);
    }
    out.Text("|\n");
  }
  if (listed > shown) {
    out.Text("  ... and ");
    out.Number(listed - shown);
    out.Text(" more.\n");
  }
  out.Flush();
}

}  // namespace

void EnableLeakReport() {
  if (listing.exchange(true)) return;
  std::atexit(WriteLeakReport);
}

TLeakCounts LiveAllocations() { return {live_blocks.load(), live_bytes.load()}; }

}  // namespace kv

// The replaceable global allocation functions. The over-aligned forms keep the library's own
// implementation, which pairs its allocation and release by itself.
void* operator new(size_t size) { return kv::Allocate(size); }
void* operator new[](size_t size) { return kv::Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return kv::AllocateNoThrow(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return kv::AllocateNoThrow(size);
}
void operator delete(void* block) noexcept { kv::Release(block); }
void operator delete[](void* block) noexcept { kv::Release(block); }
void operator delete(void* block, size_t) noexcept { kv::Release(block); }
void operator delete[](void* block, size_t) noexcept { kv::Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { kv::Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { kv::Release(block); }
