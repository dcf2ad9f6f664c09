// The secure random source: every random decision a student sees (question order, shuffled
// options and items, the script language's random functions) comes from it.
//
// A secret 20-byte pool is built by hashing each entropy input (together with an input counter)
// and XORing the digest into the pool. Output is produced in 20-byte blocks,
//   block = RIPEMD-160(pool || output counter as 8 bytes little-endian),
// the output counter growing by one per block and per entropy input. Bytes of a block that a
// request does not use are kept for the next request, so the output of a sequence of requests is
// the concatenation of the blocks; an entropy input drops the kept bytes.
//
// The generator seeds itself from machine noise at its first RandomBytes, and again only when it
// finds itself in a process forked from the one that seeded it (so that parent and child never
// share a sequence). Gathering the machine noise takes over 50 ms (the seed text waits that long
// between two readings of the performance counter); StartSeeding lets a program gather it on a
// thread of its own while it does other work. The inputs are still mixed at the first
// RandomBytes, which waits for them, so the output is what it would have been had they been
// gathered there.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "persist/AnsiString.h"

namespace kv {

class TSecureRandom {
 public:
  static constexpr int kBlockSize = 20;

  // Returns the entropy inputs of one seeding, mixed in the order given. It may throw; nothing is
  // mixed then and the next request tries again.
  using TSeedSource = std::function<std::vector<std::string>()>;

  // Seeds from MachineSeed().
  TSecureRandom();
  // Seeds from `seed_source` (a test passes a fixed seed to get a known sequence).
  explicit TSecureRandom(TSeedSource seed_source);

  // Waits for seed inputs still being gathered by this process.
  ~TSecureRandom();

  TSecureRandom(const TSecureRandom&) = delete;
  TSecureRandom& operator=(const TSecureRandom&) = delete;

  // Starts gathering the seed inputs on a thread of its own; the first RandomBytes takes them
  // (waiting while they are still being gathered) instead of calling the seed source itself, and
  // errors of the seed source reach it as they would have. Does nothing once the generator is
  // seeded or gathering has started. In a process forked before the inputs were taken they are
  // left to the parent and the child gathers its own.
  void StartSeeding();

  // Fills `count` bytes. A negative count is an internal error (EAssertionFailed). Errors of the
  // seeding (e.g. "Can't create GUID.") pass through, with the generator left unseeded.
  void RandomBytes(void* buffer, int32_t count);

  // 0 for n < 2 without drawing anything; otherwise ScaleBelow of 4 drawn bytes read as an
  // unsigned 32-bit little-endian number: a value in 0 .. n - 1.
  int32_t RandomBelow(int32_t n);

  // 4 drawn bytes as an unsigned 32-bit little-endian r, divided by 2^32: a value in [0, 1).
  double RandomFraction();

  // Mixes `bytes` into the pool and drops the kept output bytes. Does not seed.
  void AddEntropy(std::string_view bytes);

  // How many output blocks have been hashed so far (seeding inputs are not counted).
  int64_t BlocksHashed();

 private:
  void Mix(std::string_view bytes);  // AddEntropy with the lock held
  void SeedIfNeeded();
  std::vector<std::string> SeedInputs(uint32_t generation);  // gathered early, or now
  void NextBlock(uint8_t* out);

  std::mutex lock_;
  TSeedSource seed_source_;
  std::array<uint8_t, kBlockSize> pool_{};
  uint64_t output_counter_ = 0;
  uint64_t entropy_counter_ = 0;
  std::array<uint8_t, kBlockSize> buffer_{};
  int buffer_index_ = kBlockSize;  // kBlockSize: nothing kept
  bool seeded_ = false;
  uint32_t seeded_generation_ = 0;  // Platform::ForkGeneration() when seeded
  int64_t blocks_hashed_ = 0;
  // StartSeeding's thread, what it gathers and the fork generation it was started in; no thread
  // when nothing is being gathered ahead.
  std::unique_ptr<std::thread> gatherer_;
  std::future<std::vector<std::string>> gathering_;
  uint32_t gathering_generation_ = 0;
};

// The seeding text: each item followed by "."
//   performance counter; "available/total" bytes of each local disk; the memory status record as
//   upper-case hex; tick count; process id; thread id; a new GUID with braces; the current date
//   and time as a real number (days since 1899-12-30);
// then, after a 50 ms pause, the performance counter again (with no "." after it). Numbers are
// decimal. Fails with "Can't create GUID." when the system cannot make one.
AnsiString MachineSeedText();

// The inputs of the machine seeding: MachineSeedText(), then 32 bytes from the kernel's random
// source when it can give them, which no one can reproduce from what the machine shows.
std::vector<std::string> MachineSeed();

// ⌊r × n ÷ 2^32⌋, the high half of the 64-bit product: for n ≥ 1 always in 0 .. n - 1.
int32_t ScaleBelow(uint32_t r, int32_t n);

// The process-wide generator, seeded from the machine, and the free functions it serves; they may
// be called from any thread. StartSeeding() is ProcessRandom().StartSeeding().
TSecureRandom& ProcessRandom();
void RandomBytes(void* buffer, int32_t count);
int32_t RandomBelow(int32_t n);
double RandomFraction();
void AddEntropy(std::string_view bytes);
void StartSeeding();

}  // namespace kv
