#include "persist/SecureRandom.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "persist/Assert.h"
#include "persist/SystemUtils.h"
#include "platform/Entropy.h"
#include "platform/Platform.h"
#include "platform/Ripemd160.h"

namespace kv {

namespace {

std::array<uint8_t, 8> LittleEndian64(uint64_t value) {
  std::array<uint8_t, 8> bytes;
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}

uint32_t LittleEndian32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

TSecureRandom::TSecureRandom() : TSecureRandom(MachineSeed) {}

TSecureRandom::TSecureRandom(TSeedSource seed_source) : seed_source_(std::move(seed_source)) {}

TSecureRandom::~TSecureRandom() {
  // The gathering thread must not outlive the generator: the seed source may refer to what its
  // owner frees next, and the process-wide generator goes at exit, before the leak report.
  if (gatherer_ == nullptr) return;
  if (gathering_generation_ == Platform::ForkGeneration())
    gatherer_->join();
  else
    (void)gatherer_.release();  // a forked child's copy of a thread that runs in the parent only
}

void TSecureRandom::StartSeeding() {
  std::lock_guard lock(lock_);
  const uint32_t generation = Platform::ForkGeneration();
  if (seeded_ && generation == seeded_generation_) return;
  if (gatherer_ != nullptr && generation == gathering_generation_) return;
  std::packaged_task<std::vector<std::string>()> task(seed_source_);
  std::future<std::vector<std::string>> gathering = task.get_future();
  try {
    auto gatherer = std::make_unique<std::thread>(std::move(task));
    if (gatherer_ != nullptr) (void)gatherer_.release();  // the parent's, in a forked child
    gatherer_ = std::move(gatherer);
    gathering_ = std::move(gathering);
    gathering_generation_ = generation;
  } catch (const std::system_error&) {
    // No thread to be had: the first draw gathers the inputs itself.
  }
}

std::vector<std::string> TSecureRandom::SeedInputs(uint32_t generation) {
  if (gatherer_ != nullptr) {
    std::unique_ptr<std::thread> gatherer = std::move(gatherer_);
    std::future<std::vector<std::string>> gathered = std::move(gathering_);
    if (gathering_generation_ == generation) {
      gatherer->join();
      return gathered.get();  // or its error
    }
    // What a parent gathers never seeds a forked child; the child has no thread to join.
    (void)gatherer.release();
  }
  return seed_source_();
}

void TSecureRandom::Mix(std::string_view bytes) {
  TRipemd160 hasher;
  hasher.Update(bytes);
  hasher.Update(LittleEndian64(entropy_counter_).data(), 8);
  const TRipemd160Digest h = hasher.Final();
  ++entropy_counter_;
  for (size_t i = 0; i < pool_.size(); ++i) pool_[i] ^= h[i];
  ++output_counter_;
  buffer_index_ = kBlockSize;
}

void TSecureRandom::SeedIfNeeded() {
  const uint32_t generation = Platform::ForkGeneration();
  if (seeded_ && generation == seeded_generation_) return;
  // Everything is gathered before anything is mixed, so a failing source leaves no trace.
  const std::vector<std::string> inputs = SeedInputs(generation);
  for (const std::string& input : inputs) Mix(input);
  seeded_ = true;
  seeded_generation_ = generation;
}

void TSecureRandom::NextBlock(uint8_t* out) {
  TRipemd160 hasher;
  hasher.Update(pool_.data(), pool_.size());
  hasher.Update(LittleEndian64(output_counter_).data(), 8);
  const TRipemd160Digest block = hasher.Final();
  ++output_counter_;
  ++blocks_hashed_;
  std::memcpy(out, block.data(), block.size());
}

void TSecureRandom::RandomBytes(void* buffer, int32_t count) {
  KV_ASSERT_MSG(count >= 0, "Assertion failure: negative byte count");
  auto* out = static_cast<uint8_t*>(buffer);
  size_t wanted = static_cast<size_t>(count);
  std::lock_guard lock(lock_);
  SeedIfNeeded();

  const size_t kept = std::min(wanted, static_cast<size_t>(kBlockSize - buffer_index_));
  if (kept > 0) {
    std::memcpy(out, buffer_.data() + buffer_index_, kept);
    buffer_index_ += static_cast<int>(kept);
    out += kept;
    wanted -= kept;
  }
  while (wanted >= kBlockSize) {
    NextBlock(out);
    out += kBlockSize;
    wanted -= kBlockSize;
  }
  if (wanted > 0) {
    NextBlock(buffer_.data());
    std::memcpy(out, buffer_.data(), wanted);
    buffer_index_ = static_cast<int>(wanted);
  }
  // Otherwise the index stays where the kept bytes left it: at the end when the request went
  // beyond them, or before the bytes still unused when the request was served from them alone.
}

int32_t TSecureRandom::RandomBelow(int32_t n) {
  if (n < 2) return 0;
  uint8_t bytes[4];
  RandomBytes(bytes, 4);
  return ScaleBelow(LittleEndian32(bytes), n);
}

double TSecureRandom::RandomFraction() {
  uint8_t bytes[4];
  RandomBytes(bytes, 4);
  return static_cast<double>(LittleEndian32(bytes)) / 4294967296.0;
}

void TSecureRandom::AddEntropy(std::string_view bytes) {
  std::lock_guard lock(lock_);
  Mix(bytes);
}

int64_t TSecureRandom::BlocksHashed() {
  std::lock_guard lock(lock_);
  return blocks_hashed_;
}

AnsiString MachineSeedText() {
  std::string text = fmt::format("{}.", Platform::PerformanceCounter());
  for (const Platform::DiskSpace& disk : Platform::FixedDiskSpaces())
    text += fmt::format("{}/{}.", disk.available, disk.total);
  const auto memory = Platform::MemoryStatus();
  text += BytesToHex(std::string_view(reinterpret_cast<const char*>(memory.data()), memory.size()));
  text += '.';
  text +=
      fmt::format("{}.{}.{}.", Platform::TickCount(), Platform::ProcessId(), Platform::ThreadId());
  text += GuidToString(NewGuid());
  text += '.';
  // fmt writes the shortest text that reads back as the same number, with "." whatever the
  // process locale says.
  text += fmt::format("{}.", Platform::Now());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  text += fmt::format("{}", Platform::PerformanceCounter());
  return text;
}

std::vector<std::string> MachineSeed() {
  std::vector<std::string> inputs{MachineSeedText()};
  std::string kernel(32, '\0');
  if (Platform::KernelRandom(kernel.data(), kernel.size())) inputs.push_back(std::move(kernel));
  return inputs;
}

int32_t ScaleBelow(uint32_t r, int32_t n) {
  return static_cast<int32_t>((static_cast<uint64_t>(r) * static_cast<uint64_t>(n)) >> 32);
}

TSecureRandom& ProcessRandom() {
  static TSecureRandom generator;
  return generator;
}

void RandomBytes(void* buffer, int32_t count) { ProcessRandom().RandomBytes(buffer, count); }
int32_t RandomBelow(int32_t n) { return ProcessRandom().RandomBelow(n); }
double RandomFraction() { return ProcessRandom().RandomFraction(); }
void AddEntropy(std::string_view bytes) { ProcessRandom().AddEntropy(bytes); }
void StartSeeding() { ProcessRandom().StartSeeding(); }

}  // namespace kv
