// Opening the test container of a player file: the loader (digest over the whole file, marker,
// zlib payload read to its end) against the two plain steps it consists of, done by nettle's
// RIPEMD-160 and zlib's uncompress() over the same bytes. Target: the loader within 1.2x of the
// two together. The file has a 4 MiB stand-in image and a 20 MiB payload.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "persist/FastMemoryStream.h"
#include "persist/ReadOnlyFileStream.h"
#include "persist/StreamIO.h"
#include "persist/ZlibStream.h"
#include "platform/Ripemd160.h"
#include "player/ContainerFormat.h"
#include "player/ContainerReader.h"

namespace {

using namespace kv;

constexpr size_t kImageSize = 4 << 20;
constexpr size_t kPayloadSize = 20 << 20;

struct TPlayerFile {
  std::string path;
  std::string zlibStream;  // the compressed payload, for the reference
  size_t streamOffset = 0;
};

// Writes the player file once per process: image, marker, payload (a title, then words that
// compress like test texts), length and digest.
const TPlayerFile& PlayerFile() {
  static const TPlayerFile file = [] {
    std::mt19937 random(7);
    std::string image(kImageSize, '\0');
    for (char& c : image) c = static_cast<char>(random());
    static const char* const kWords[] = {"вопрос ", "ответ ", "тест ", "section ",
                                         "weight ", "0.5 ",   "\r\n",  "item "};
    std::string payload = std::string("\x04\0\0\0Тест", 4 + 8);
    while (payload.size() < kPayloadSize) payload += kWords[random() % 8];
    uLongf size = compressBound(payload.size());
    std::string stream(size, '\0');
    compress2(reinterpret_cast<Bytef*>(stream.data()), &size,
              reinterpret_cast<const Bytef*>(payload.data()), payload.size(), 9);
    stream.resize(size);

    std::string bytes = image;
    bytes.append(reinterpret_cast<const char*>(kPayloadMarker.data()), kPayloadMarker.size());
    const size_t streamOffset = bytes.size();
    bytes += stream;
    const auto length = static_cast<uint32_t>(kPayloadMarker.size() + stream.size());
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    const TRipemd160Digest digest = Ripemd160(bytes);
    bytes.append(reinterpret_cast<const char*>(digest.data()), digest.size());

    const std::string path =
        (std::filesystem::temp_directory_path() / "kv_container_bench.bin").string();
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return TPlayerFile{path, stream, streamOffset};
  }();
  return file;
}

void BM_ContainerLoader(benchmark::State& state) {
  const TPlayerFile& file = PlayerFile();
  std::vector<char> block(65536);
  for (auto _ : state) {
    TReadOnlyFileStream stream(file.path);
    TContainerReader reader(stream);
    int64_t total = 0;
    for (int32_t got; (got = reader.Payload().Read(block.data(), 65536)) > 0;) total += got;
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kImageSize + kPayloadSize));
}
BENCHMARK(BM_ContainerLoader)->Unit(benchmark::kMillisecond);

// The reference: read the file, RIPEMD-160 over everything before the digest, inflate the stream.
void BM_DigestPlusInflate(benchmark::State& state) {
  const TPlayerFile& file = PlayerFile();
  std::vector<char> output(kPayloadSize + 16);
  for (auto _ : state) {
    std::ifstream in(file.path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    benchmark::DoNotOptimize(Ripemd160(bytes.data(), bytes.size() - kContainerDigestSize));
    uLongf size = output.size();
    uncompress(reinterpret_cast<Bytef*>(output.data()), &size,
               reinterpret_cast<const Bytef*>(bytes.data() + file.streamOffset),
               file.zlibStream.size());
    benchmark::DoNotOptimize(output.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kImageSize + kPayloadSize));
}
BENCHMARK(BM_DigestPlusInflate)->Unit(benchmark::kMillisecond);

}  // namespace
