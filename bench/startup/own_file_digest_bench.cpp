// The digest the player computes over its own file at every start: TContainerReader's opening
// (digest of the whole file, marker, title) of a player-sized file on disk, against the floor of
// nettle's RIPEMD-160 over the same bytes already in memory. The argument is the file's size in
// KiB: 1,423 is kvplayer-example of a stripped Release build, 2,426 one with its symbol table.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "persist/ReadOnlyFileStream.h"
#include "platform/Ripemd160.h"
#include "player/ContainerFormat.h"
#include "player/ContainerReader.h"

namespace {

using namespace kv;

struct TPlayerFile {
  std::string path;
  std::string bytes;
};

// A stand-in player of `kib` KiB followed by a container with a title and an empty payload.
const TPlayerFile& PlayerFile(int64_t kib) {
  static std::map<int64_t, TPlayerFile> files;
  TPlayerFile& file = files[kib];
  if (!file.path.empty()) return file;
  std::mt19937 random(11);
  std::string bytes(static_cast<size_t>(kib) * 1024 - 64, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  bytes.append(reinterpret_cast<const char*>(kPayloadMarker.data()), kPayloadMarker.size());
  // zlib's stream of the title record: length 4, then "Тест" in Windows-1251.
  const std::string stream("\x78\x9c\x63\x61\x60\x60\xb8\xf4\xf4\xe3\x27\x00\x08\xf3\x03\x9f", 16);
  bytes += stream;
  const auto length = static_cast<uint32_t>(kPayloadMarker.size() + stream.size());
  bytes.append(reinterpret_cast<const char*>(&length), 4);
  const TRipemd160Digest digest = Ripemd160(bytes);
  bytes.append(reinterpret_cast<const char*>(digest.data()), digest.size());
  file.path = (std::filesystem::temp_directory_path() /
               ("kv_own_file_digest_bench_" + std::to_string(kib) + ".bin"))
                  .string();
  std::ofstream(file.path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.bytes = std::move(bytes);
  return file;
}

void BM_OpenContainer(benchmark::State& state) {
  const TPlayerFile& file = PlayerFile(state.range(0));
  for (auto _ : state) {
    TReadOnlyFileStream stream(file.path);
    TContainerReader reader(stream);
    benchmark::DoNotOptimize(reader.Title().data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(BM_OpenContainer)->Arg(1423)->Arg(2426)->Unit(benchmark::kMillisecond);

void BM_DigestInMemory(benchmark::State& state) {
  const TPlayerFile& file = PlayerFile(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(
        Ripemd160(file.bytes.data(), file.bytes.size() - kContainerDigestSize));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.bytes.size()));
}
BENCHMARK(BM_DigestInMemory)->Arg(1423)->Arg(2426)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
