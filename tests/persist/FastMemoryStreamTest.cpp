#include "persist/FastMemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "persist/Exception.h"

namespace kv {
namespace {

constexpr int32_t kBlock = TFastMemoryStream::kBlockSize;

std::string Pattern(size_t n) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

std::string ReadAll(TFastMemoryStream& stream) {
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  EXPECT_EQ(stream.Size(), stream.Read(bytes.data(), static_cast<int32_t>(bytes.size())));
  return bytes;
}

TEST(FastMemoryStreamTest, GrowsByWholeBlocks) {
  TFastMemoryStream stream;
  EXPECT_EQ(0, stream.BlockCount());
  const std::string bytes = Pattern(kBlock + 1);
  stream.WriteBuffer(bytes.data(), kBlock);
  EXPECT_EQ(1, stream.BlockCount());
  EXPECT_EQ(kBlock, stream.Size());
  stream.WriteBuffer(bytes.data() + kBlock, 1);
  EXPECT_EQ(2, stream.BlockCount());
  EXPECT_EQ(kBlock + 1, stream.Size());
  EXPECT_EQ(bytes, ReadAll(stream));
  stream.SetSize(0);
  EXPECT_EQ(0, stream.BlockCount());
  EXPECT_EQ(0, stream.Position());
}

// Writes and reads that start and end at every interesting place around block boundaries give
// back exactly the bytes written.
TEST(FastMemoryStreamTest, ReadsAndWritesAcrossBlockBoundaries) {
  const std::string bytes = Pattern(3 * kBlock + 100);
  for (const int32_t piece : {1, 7, kBlock - 1, kBlock, kBlock + 1, 2 * kBlock + 3}) {
    TFastMemoryStream stream;
    for (size_t at = 0; at < bytes.size(); at += static_cast<size_t>(piece)) {
      const auto n = static_cast<int32_t>(std::min<size_t>(piece, bytes.size() - at));
      ASSERT_EQ(n, stream.Write(bytes.data() + at, n));
    }
    ASSERT_EQ(bytes, ReadAll(stream)) << "piece " << piece;
    stream.SetPosition(kBlock - 3);
    std::string middle(static_cast<size_t>(piece), '\0');
    const int32_t got = stream.Read(middle.data(), piece);
    EXPECT_EQ(bytes.substr(kBlock - 3, static_cast<size_t>(got)), middle.substr(0, got));
  }
}

// A lone block starts small and doubles; it keeps its bytes each time and ends as a full block
// before a second one is added.
TEST(FastMemoryStreamTest, ALoneBlockDoublesUpToAFullBlock) {
  TFastMemoryStream stream;
  stream.WriteBuffer("ab", 2);
  EXPECT_EQ(256, stream.LastBlockCapacity());
  const std::string bytes = Pattern(kBlock + 10);
  std::string written = "ab";
  int32_t previous = stream.LastBlockCapacity();
  for (size_t at = 0; at < bytes.size(); at += 100) {
    const std::string piece = bytes.substr(at, 100);
    stream.WriteBuffer(piece.data(), static_cast<int32_t>(piece.size()));
    written += piece;
    if (stream.BlockCount() == 1) {
      EXPECT_TRUE(stream.LastBlockCapacity() == previous ||
                  stream.LastBlockCapacity() == std::min(2 * previous, kBlock))
          << previous << " -> " << stream.LastBlockCapacity();
      previous = stream.LastBlockCapacity();
    }
  }
  EXPECT_EQ(2, stream.BlockCount());
  EXPECT_EQ(written, ReadAll(stream));

  TFastMemoryStream sized;  // a first write larger than the start takes what it needs at once
  sized.WriteBuffer(bytes.data(), 3000);
  EXPECT_EQ(4096, sized.LastBlockCapacity());
  sized.Compact();
  sized.WriteBuffer("z", 1);  // a compacted lone block doubles again
  EXPECT_EQ(6000, sized.LastBlockCapacity());
  EXPECT_EQ(bytes.substr(0, 3000) + "z", ReadAll(sized));
}

TEST(FastMemoryStreamTest, WritingBeyondTheEndFillsTheGap) {
  TFastMemoryStream stream;
  EXPECT_EQ(kBlock + 10, stream.Seek(kBlock + 10, TSeekOrigin::Beginning));
  char buffer[4] = {};
  EXPECT_EQ(0, stream.Read(buffer, 4));  // nothing beyond the end
  stream.WriteBuffer("abcd", 4);
  EXPECT_EQ(kBlock + 14, stream.Size());
  EXPECT_EQ(2, stream.BlockCount());
  stream.Seek(-4, TSeekOrigin::End);
  stream.ReadBuffer(buffer, 4);
  EXPECT_EQ("abcd", std::string(buffer, 4));
}

TEST(FastMemoryStreamTest, ShrinkingFreesBlocksAndClampsThePosition) {
  TFastMemoryStream stream;
  const std::string bytes = Pattern(3 * kBlock);
  stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.SetSize(kBlock + 5);
  EXPECT_EQ(2, stream.BlockCount());
  EXPECT_EQ(kBlock + 5, stream.Position());
  EXPECT_EQ(bytes.substr(0, kBlock + 5), ReadAll(stream));
  stream.SetSize(kBlock);
  EXPECT_EQ(1, stream.BlockCount());
  stream.SetSize(2 * kBlock);  // grows again: the old bytes of block 0 stay
  EXPECT_EQ(bytes.substr(0, kBlock), ReadAll(stream).substr(0, kBlock));
}

TEST(FastMemoryStreamTest, CompactTrimsOnlyTheLastBlockAndGrowthRestoresIt) {
  TFastMemoryStream stream;
  const std::string bytes = Pattern(kBlock + 300);
  stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.Compact();
  EXPECT_EQ(300, stream.LastBlockCapacity());
  EXPECT_EQ(bytes, ReadAll(stream));
  stream.Seek(0, TSeekOrigin::End);
  stream.WriteBuffer("xyz", 3);
  EXPECT_EQ(kBlock, stream.LastBlockCapacity());
  EXPECT_EQ(bytes + "xyz", ReadAll(stream));
}

TEST(FastMemoryStreamTest, SeekingBeforeTheStartIsAnInternalError) {
  TFastMemoryStream stream;
  EXPECT_THROW(stream.Seek(-1, TSeekOrigin::Beginning), EAssertionFailed);
  EXPECT_THROW(stream.Seek(-1, TSeekOrigin::End), EAssertionFailed);
}

TEST(FastMemoryStreamTest, ReadBufferPastTheEndIsAReadError) {
  TFastMemoryStream stream;
  stream.WriteBuffer("ab", 2);
  stream.SetPosition(0);
  char buffer[3];
  try {
    stream.ReadBuffer(buffer, 3);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ("Stream read error", e.what());
  }
}

}  // namespace
}  // namespace kv
