// Writing and reading one bag record of 1,000,000 "INT" values in memory, with and without the
// pocket. Run by hand from a Release build: bench/bag_bench
#include <benchmark/benchmark.h>

#include <cstdint>

#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/FastMemoryStream.h"

namespace kv {
namespace {

constexpr int32_t kValues = 1'000'000;

void WriteRecord(TStream& stream, bool omitPocket) {
  TBagWriter writer(stream, "Bench");
  writer.SetOmitPocket(omitPocket);
  for (int32_t i = 0; i < kValues; ++i) writer.WriteInteger(i, "Value");
  writer.Commit();
}

// Arg: 1 with the pocket, 0 without.
void BM_WriteRecord(benchmark::State& state) {
  const bool omit = state.range(0) == 0;
  for (auto _ : state) {
    TFastMemoryStream stream;
    WriteRecord(stream, omit);
    benchmark::DoNotOptimize(stream.Size());
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_WriteRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadRecord(benchmark::State& state) {
  TFastMemoryStream stream;
  WriteRecord(stream, state.range(0) == 0);
  for (auto _ : state) {
    stream.SetPosition(0);
    TBagReader reader(stream, stream.Size());
    int64_t sum = 0;
    for (int32_t i = 0; i < kValues; ++i) sum += reader.ReadInteger();
    reader.Commit();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ReadRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kv
