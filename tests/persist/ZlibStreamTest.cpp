#include "persist/ZlibStream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "persist/Exception.h"
#include "persist/FastMemoryStream.h"
#include "persist/ReadOnlyFileStream.h"
#include "persist/StreamIO.h"

namespace kv {
namespace {

using namespace std::string_literals;

// Text-like data: compressible, but far from trivial, and longer than the 64 KiB buffers.
std::string Words(size_t size, uint32_t seed = 1) {
  static const char* const kWords[] = {"alpha ", "beta ", "gamma ",    "delta ", "epsilon ",
                                       "zeta ",  "eta ",  "theta\r\n", "iota ",  "kappa "};
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < size) text += kWords[random() % 10];
  text.resize(size);
  return text;
}

std::string Noise(size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(random());
  return bytes;
}

void Put(TFastMemoryStream& stream, const std::string& bytes) {
  stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
}

std::string Contents(TFastMemoryStream& stream) {
  stream.SetPosition(0);
  return ReadRest(stream);
}

// Compresses `data`, written in pieces of `piece` bytes.
std::string Compress(const std::string& data, int level, bool raw, size_t piece = 5000) {
  TFastMemoryStream target;
  {
    TCompressionStream compression(level, true, raw, target);
    for (size_t at = 0; at < data.size(); at += piece) {
      const auto n = static_cast<int32_t>(std::min(piece, data.size() - at));
      EXPECT_EQ(n, compression.Write(data.data() + at, n));
    }
  }
  return Contents(target);
}

// Decompresses everything, asking for `piece` bytes at a time.
std::string Decompress(const std::string& compressed, bool raw, int32_t piece = 7001) {
  TFastMemoryStream source;
  Put(source, compressed);
  source.SetPosition(0);
  TDecompressionStream decompression(source, raw);
  std::string data;
  std::string buffer(static_cast<size_t>(piece), '\0');
  for (;;) {
    const int32_t got = decompression.Read(buffer.data(), piece);
    if (got == 0) break;
    data.append(buffer, 0, static_cast<size_t>(got));
  }
  return data;
}

// What zlib itself makes of `data` at the given zlib level (window 15, memory level 8).
std::string ZlibCompress(const std::string& data, int zlib_level) {
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  EXPECT_EQ(Z_OK, compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                            reinterpret_cast<const Bytef*>(data.data()), data.size(), zlib_level));
  out.resize(size);
  return out;
}

template <typename Error>
void ExpectError(const char* message, const std::function<void()>& action) {
  try {
    action();
    ADD_FAILURE() << "no error, expected: " << message;
  } catch (const Error& e) {
    EXPECT_STREQ(message, e.what());
  }
}

std::string ZlibUncompress(const std::string& compressed, size_t size) {
  std::string out(size + 1, '\0');
  uLongf got = out.size();
  EXPECT_EQ(Z_OK, uncompress(reinterpret_cast<Bytef*>(out.data()), &got,
                             reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()));
  out.resize(got);
  return out;
}

// The level index picks zlib's level, and the output is exactly zlib's own: the zlib format with
// header and trailer, or the bare deflate data between them. (Stored blocks, level 0, are cut
// where the input pieces end, so only their kind is checked.)
TEST(ZlibStreamTest, RoundTripsAtEveryLevelInBothFormats) {
  const std::string data = Words(300000);
  const int kZlibLevels[] = {0, 1, -1, 9};
  for (int level = 0; level <= 3; ++level) {
    SCOPED_TRACE(level);
    const std::string zlib = Compress(data, level, false);
    const std::string raw = Compress(data, level, true);
    EXPECT_EQ(data, ZlibUncompress(zlib, data.size()));
    if (level == 0) {
      EXPECT_GT(zlib.size(), data.size());
    } else {
      EXPECT_EQ(ZlibCompress(data, kZlibLevels[level]), zlib);
      EXPECT_EQ(zlib.substr(2, zlib.size() - 6), raw);
    }
    EXPECT_EQ(data, Decompress(zlib, false));
    EXPECT_EQ(data, Decompress(raw, true));
  }
}

TEST(ZlibStreamTest, NothingCompressesToTheEmptyDeflateStream) {
  EXPECT_EQ("\x03\x00"s, Compress("", 2, true));
  EXPECT_EQ("", Decompress("\x03\x00"s, true));
  EXPECT_EQ(ZlibCompress("", -1), Compress("", 2, false));
}

TEST(ZlibStreamTest, LevelIndexOutsideTheRangeIsAnInternalError) {
  TFastMemoryStream target;
  for (const int level : {-1, 4}) {
    try {
      TCompressionStream compression(level, true, false, target);
      ADD_FAILURE() << level;
    } catch (const EAssertionFailed& e) {
      EXPECT_THAT(e.what(), testing::StartsWith("Assertion failure: compression level index"));
    }
  }
  EXPECT_EQ(0, target.Size());
}

TEST(ZlibStreamTest, CrcAndTotalCountTheUncompressedBytes) {
  const std::string data = Words(100000);
  const auto crc_of = [](const std::string& bytes) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  };
  TFastMemoryStream target;
  {
    TCompressionStream compression(2, true, false, target);
    compression.WriteBuffer(data.data(), 1000);
    compression.StartCrc();  // only what follows counts
    compression.WriteBuffer(data.data() + 1000, static_cast<int32_t>(data.size()) - 1000);
    EXPECT_EQ(crc_of(data.substr(1000)), compression.Crc());
    EXPECT_EQ(100000, compression.TotalUncompressed());
    EXPECT_EQ(100000, compression.Position());
  }
  target.SetPosition(0);
  TDecompressionStream decompression(target, false);
  decompression.StartCrc();
  std::string buffer(data.size(), '\0');
  decompression.ReadBuffer(buffer.data(), static_cast<int32_t>(buffer.size()));
  EXPECT_EQ(crc_of(data), decompression.Crc());
  EXPECT_EQ(100000, decompression.TotalUncompressed());
}

TEST(ZlibStreamTest, CrcBeforeStartCrcIsAnInternalError) {
  TFastMemoryStream target;
  TCompressionStream compression(2, false, false, target);
  try {
    compression.Crc();
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_THAT(e.what(), testing::StartsWith("Assertion failure: Crc before StartCrc"));
  }
}

TEST(ZlibStreamTest, UnsupportedOperationsAreInvalid) {
  TFastMemoryStream target;
  TCompressionStream compression(2, true, false, target);
  compression.WriteBuffer("abcdef", 6);
  TFastMemoryStream source;
  Put(source, Compress(Words(10000), 2, false));
  source.SetPosition(0);
  TDecompressionStream decompression(source, false);
  char buffer[100];
  decompression.ReadBuffer(buffer, 100);

  const struct {
    const char* name;
    std::function<void()> action;
  } cases[] = {
      {"read compression", [&] { compression.Read(buffer, 1); }},
      {"seek compression forward", [&] { compression.Seek(1, TSeekOrigin::Current); }},
      {"seek compression to start", [&] { compression.Seek(0, TSeekOrigin::Beginning); }},
      {"seek compression from end", [&] { compression.Seek(0, TSeekOrigin::End); }},
      {"size of compression", [&] { compression.Size(); }},
      {"write decompression", [&] { decompression.Write("x", 1); }},
      {"seek decompression back", [&] { decompression.Seek(99, TSeekOrigin::Beginning); }},
      {"seek decompression back from here", [&] { decompression.Seek(-1, TSeekOrigin::Current); }},
      {"seek decompression from end", [&] { decompression.Seek(0, TSeekOrigin::End); }},
      {"resize decompression", [&] { decompression.SetSize(0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectError<EStreamError>("Invalid stream operation", c.action);
  }
  // None of the refused operations moved anything.
  EXPECT_EQ(6, compression.Seek(0, TSeekOrigin::Current));
  EXPECT_EQ(100, decompression.Position());
}

TEST(ZlibStreamTest, ForwardSeekSkipsUncompressedBytes) {
  const std::string data = Words(200000);
  TFastMemoryStream source;
  Put(source, Compress(data, 2, false));
  source.SetPosition(0);
  TDecompressionStream decompression(source, false);
  char buffer[10];
  EXPECT_EQ(0, decompression.Seek(0, TSeekOrigin::Beginning));
  EXPECT_EQ(150001, decompression.Seek(150001, TSeekOrigin::Beginning));
  decompression.ReadBuffer(buffer, 10);
  EXPECT_EQ(data.substr(150001, 10), std::string(buffer, 10));
  EXPECT_EQ(150011, decompression.Seek(0, TSeekOrigin::Current));
  EXPECT_EQ(150011, decompression.Seek(150011, TSeekOrigin::Beginning));
  EXPECT_EQ(190000, decompression.Seek(39989, TSeekOrigin::Current));
  decompression.ReadBuffer(buffer, 10);
  EXPECT_EQ(data.substr(190000, 10), std::string(buffer, 10));
  // A target beyond the end of the data cannot be reached.
  ExpectError<EReadError>("Stream read error",
                          [&] { decompression.Seek(200001, TSeekOrigin::Beginning); });
}

// The compressed data is followed by other bytes; after the end of the compressed data, the
// source stands exactly on them, whether the end came in the first 64 KiB read or a later one.
TEST(ZlibStreamTest, SourceIsLeftJustAfterTheCompressedData) {
  for (const bool raw : {false, true}) {
    for (const std::string& data : {Words(50000), Noise(200000)}) {
      SCOPED_TRACE(testing::Message() << "raw " << raw << ", size " << data.size());
      const std::string compressed = Compress(data, 2, raw);
      TFastMemoryStream source;
      Put(source, "head" + compressed + "tail");
      source.SetPosition(4);
      TDecompressionStream decompression(source, raw);
      std::string out(data.size() + 1, '\0');
      EXPECT_EQ(static_cast<int32_t>(data.size()),
                decompression.Read(out.data(), static_cast<int32_t>(out.size())));
      EXPECT_EQ(data, out.substr(0, data.size()));
      EXPECT_EQ(static_cast<int64_t>(4 + compressed.size()), source.Position());
      EXPECT_EQ(0, decompression.Read(out.data(), 1));  // ended: the source is not read again
      EXPECT_EQ("tail", ReadRest(source));
    }
  }
}

TEST(ZlibStreamTest, FileIsLeftJustAfterTheCompressedData) {
  const std::string data = Words(70000);
  const std::string compressed = Compress(data, 3, false);
  char path[] = "/tmp/kv-zlib-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string contents = "MARK" + compressed + "rest of the file";
  ASSERT_EQ(static_cast<ssize_t>(contents.size()), write(fd, contents.data(), contents.size()));
  close(fd);
  {
    TReadOnlyFileStream file(path);
    file.SetPosition(4);
    TDecompressionStream decompression(file, false);
    EXPECT_EQ(data, ReadRest(decompression));
    EXPECT_EQ(static_cast<int64_t>(4 + compressed.size()), file.Position());
    EXPECT_EQ("rest of the file", ReadRest(file));
  }
  std::remove(path);
}

// Cut at every length, the stream fails the same way: the source ends inside the data.
TEST(ZlibStreamTest, TruncatedDataIsADecompressionError) {
  const std::string data = Words(3000);
  for (const bool raw : {false, true}) {
    const std::string compressed = Compress(data, 2, raw);
    for (size_t length = 0; length < compressed.size(); ++length) {
      SCOPED_TRACE(testing::Message() << "raw " << raw << ", length " << length);
      ExpectError<EDecompressionError>("Decompression error.",
                                       [&] { Decompress(compressed.substr(0, length), raw); });
    }
  }
}

// In the zlib format any changed byte, header and checksum included, is caught.
TEST(ZlibStreamTest, CorruptByteIsADecompressionError) {
  const std::string compressed = Compress(Words(3000), 2, false);
  for (size_t at = 0; at < compressed.size(); ++at) {
    SCOPED_TRACE(at);
    std::string damaged = compressed;
    // All bits: a single one may land in the padding after the last deflate block, which
    // carries no data.
    damaged[at] = static_cast<char>(~damaged[at]);
    ExpectError<EDecompressionError>("Decompression error.", [&] { Decompress(damaged, false); });
  }
}

// Record values are read a few bytes at a time through the window on what was inflated ahead:
// across the refills, the position, the count and a CRC started midway follow every byte, forward
// seeks included.
TEST(ZlibStreamTest, SmallReadsThroughTheWindowFollowEveryByte) {
  const std::string data = Words(300000, 3);
  TFastMemoryStream source;
  Put(source, Compress(data, 2, false));
  source.SetPosition(0);
  TDecompressionStream decompression(source, false);
  std::mt19937 random(5);
  size_t at = 0;
  size_t crcFrom = 0;
  bool crcStarted = false;
  char buffer[16];
  while (at < data.size()) {
    if (!crcStarted && at >= 100000) {
      decompression.StartCrc();
      crcFrom = at;
      crcStarted = true;
    }
    if (random() % 50 == 0) {
      const auto skip = std::min<size_t>(random() % 3000, data.size() - at);
      decompression.Seek(static_cast<int64_t>(skip), TSeekOrigin::Current);
      at += skip;
    } else {
      const auto n = std::min<size_t>(1 + random() % 9, data.size() - at);
      decompression.ReadBuffer(buffer, static_cast<int32_t>(n));
      ASSERT_EQ(data.substr(at, n), std::string(buffer, n)) << at;
      at += n;
    }
    ASSERT_EQ(static_cast<int64_t>(at), decompression.Position());
    ASSERT_EQ(static_cast<int64_t>(at), decompression.TotalUncompressed());
  }
  const std::string counted = data.substr(crcFrom);
  EXPECT_EQ(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(counted.data()),
                                        static_cast<uInt>(counted.size()))),
            decompression.Crc());
  EXPECT_EQ(0, decompression.Read(buffer, 1));
}

// Inflating ahead does not move an error forward: with the checksum after the data damaged,
// every byte of the data is still handed out, and only the read that needs more fails.
TEST(ZlibStreamTest, DamageFoundAheadFailsOnlyTheReadThatNeedsIt) {
  const std::string data = Words(1000);
  std::string compressed = Compress(data, 2, false);
  compressed.back() = static_cast<char>(compressed.back() ^ 0x55);  // the Adler-32 trailer
  TFastMemoryStream source;
  Put(source, compressed);
  source.SetPosition(0);
  TDecompressionStream decompression(source, false);
  std::string out(data.size(), '\0');
  decompression.ReadBuffer(out.data(), static_cast<int32_t>(out.size()));
  EXPECT_EQ(data, out);
  ExpectError<EDecompressionError>("Decompression error.", [&] {
    char c;
    decompression.Read(&c, 1);
  });
}

TEST(ZlibStreamTest, FinishWritesTheEndOnce) {
  const std::string data = Words(1000);
  TFastMemoryStream target;
  {
    TCompressionStream compression(2, true, false, target);
    compression.WriteBuffer(data.data(), 1000);
    compression.Finish();
    compression.Finish();
    ExpectError<ECompressionError>("Compression error.",
                                   [&] { compression.Write(data.data(), 1); });
  }
  EXPECT_EQ(ZlibCompress(data, -1), Contents(target));  // the destructor added nothing

  // Without finish-on-destroy the destructor writes nothing: the output stays in the buffer.
  TFastMemoryStream unfinished;
  {
    TCompressionStream compression(2, false, false, unfinished);
    compression.WriteBuffer("ab", 2);
  }
  EXPECT_EQ(0, unfinished.Size());
}

// A target that takes nothing: its write error reaches the caller of Finish(), but never escapes
// the destructor.
class FullStream : public TFastMemoryStream {
 public:
  int32_t Write(const void*, int32_t) override { return 0; }
};

TEST(ZlibStreamTest, TargetErrorsReachFinishButNotTheDestructor) {
  FullStream target;
  EXPECT_NO_THROW({
    TCompressionStream compression(2, true, false, target);
    compression.WriteBuffer("abc", 3);
    ExpectError<EWriteError>("Stream write error", [&] { compression.Finish(); });
  });
}

}  // namespace
}  // namespace kv
