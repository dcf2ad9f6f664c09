// Throughput of the secure random source against the plain RIPEMD-160 hashing of as many bytes,
// for large requests and for the 4-byte requests of RandomBelow.
#include <benchmark/benchmark.h>

#include <vector>

#include "persist/SecureRandom.h"
#include "platform/Ripemd160.h"

namespace {

void BM_RandomBytes(benchmark::State& state) {
  const auto size = static_cast<int32_t>(state.range(0));
  std::vector<char> buffer(static_cast<size_t>(size));
  kv::RandomBytes(buffer.data(), 1);  // seeding (with its 50 ms pause) is not measured
  for (auto _ : state) {
    kv::RandomBytes(buffer.data(), size);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_RandomBytes)->Arg(4)->Arg(1 << 20);

void BM_Ripemd160(benchmark::State& state) {
  const auto size = static_cast<size_t>(state.range(0));
  std::vector<char> buffer(size, 'a');
  kv::TRipemd160 hasher;
  for (auto _ : state) {
    hasher.Update(buffer.data(), buffer.size());
    benchmark::DoNotOptimize(hasher.Final());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}
BENCHMARK(BM_Ripemd160)->Arg(4)->Arg(1 << 20);

}  // namespace
