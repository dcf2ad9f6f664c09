// Throughput of the stream layer.
//
// - TFastMemoryStream against a plain std::vector-backed stream: 64 MiB written and read back in
//   pieces of 1 byte, 4 bytes (the size of most record fields) and 4 KiB (copying blocks).
// - TDecompressionStream reading a 64 MiB payload in 64 KiB pieces against one plain zlib
//   uncompress() of the same data into a preallocated buffer. The target: the stream reaches at
//   least 0.9 of the plain call.
//
// Bytes per second count the payload once per iteration.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "persist/FastMemoryStream.h"
#include "persist/Stream.h"
#include "persist/ZlibStream.h"

namespace {

constexpr int64_t kPayload = 64 << 20;

// The simplest growable memory stream, for comparison: one contiguous vector.
class VectorStream : public kv::TStream {
 public:
  int32_t Read(void* buffer, int32_t count) override {
    const auto available = static_cast<int64_t>(bytes_.size()) - position_;
    const int64_t wanted = std::max(count, 0);
    const auto n = static_cast<int32_t>(std::min(wanted, std::max<int64_t>(available, 0)));
    if (n > 0) std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
  }
  int32_t Write(const void* buffer, int32_t count) override {
    if (count <= 0) return 0;
    const auto end = static_cast<size_t>(position_ + count);
    if (end > bytes_.size()) bytes_.resize(end);
    std::memcpy(bytes_.data() + position_, buffer, static_cast<size_t>(count));
    position_ += count;
    return count;
  }
  int64_t Seek(int64_t offset, kv::TSeekOrigin origin) override {
    if (origin == kv::TSeekOrigin::Current) offset += position_;
    if (origin == kv::TSeekOrigin::End) offset += static_cast<int64_t>(bytes_.size());
    position_ = offset;
    return position_;
  }

 private:
  std::vector<char> bytes_;
  int64_t position_ = 0;
};

template <typename Stream>
void WriteThenRead(benchmark::State& state) {
  const auto piece = static_cast<int32_t>(state.range(0));
  std::vector<char> buffer(static_cast<size_t>(piece), 'x');
  for (auto _ : state) {
    Stream stream;
    for (int64_t done = 0; done < kPayload; done += piece) stream.Write(buffer.data(), piece);
    stream.Seek(0, kv::TSeekOrigin::Beginning);
    for (int64_t done = 0; done < kPayload; done += piece) stream.Read(buffer.data(), piece);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * kPayload);
}

void BM_FastMemoryStream(benchmark::State& state) { WriteThenRead<kv::TFastMemoryStream>(state); }
BENCHMARK(BM_FastMemoryStream)->Arg(1)->Arg(4)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_VectorStream(benchmark::State& state) { WriteThenRead<VectorStream>(state); }
BENCHMARK(BM_VectorStream)->Arg(1)->Arg(4)->Arg(4096)->Unit(benchmark::kMillisecond);

// Pseudo-random words: compresses about as well as the texts of a test, unlike repeated bytes.
const std::string& Payload() {
  static const std::string payload = [] {
    static const char* const kWords[] = {
        "вопрос ", "ответ ",  "тест ",  "question ", "answer ", "section ", "the ", "of ",
        "and ",    "weight ", "score ", "item ",     "1234 ",   "0.5 ",     "\r\n", "<paper> "};
    std::mt19937 random(2024);
    std::string text;
    text.reserve(kPayload + 16);
    while (static_cast<int64_t>(text.size()) < kPayload) text += kWords[random() % 16];
    text.resize(kPayload);
    return text;
  }();
  return payload;
}

const std::string& Compressed() {
  static const std::string compressed = [] {
    const std::string& payload = Payload();
    uLongf size = compressBound(payload.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(payload.data()), payload.size(),
              Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
  }();
  return compressed;
}

void BM_DecompressionStream(benchmark::State& state) {
  kv::TFastMemoryStream source;
  source.WriteBuffer(Compressed().data(), static_cast<int32_t>(Compressed().size()));
  std::vector<char> buffer(64 << 10);
  for (auto _ : state) {
    source.SetPosition(0);
    kv::TDecompressionStream decompression(source, false);
    int64_t total = 0;
    for (;;) {
      const int32_t got = decompression.Read(buffer.data(), static_cast<int32_t>(buffer.size()));
      if (got == 0) break;
      total += got;
    }
    if (total != kPayload) state.SkipWithError("wrong size");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * kPayload);
}
BENCHMARK(BM_DecompressionStream)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompress(benchmark::State& state) {
  const std::string& compressed = Compressed();
  std::vector<char> out(kPayload);
  for (auto _ : state) {
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                   reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()) != Z_OK ||
        static_cast<int64_t>(size) != kPayload)
      state.SkipWithError("uncompress failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * kPayload);
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

}  // namespace
