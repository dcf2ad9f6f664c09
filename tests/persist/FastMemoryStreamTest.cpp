#include "persist/FastMemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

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

// What the stream must hold: its bytes, which of them are known (growing leaves the new bytes
// unspecified), and the position.
struct TStreamModel {
  std::string bytes;
  std::vector<bool> known;
  int64_t position = 0;

  void Write(const std::string& data) {
    const auto end = static_cast<size_t>(position) + data.size();
    if (end > bytes.size()) {
      bytes.resize(end);
      known.resize(end, false);
    }
    for (size_t i = 0; i < data.size(); ++i) {
      bytes[static_cast<size_t>(position) + i] = data[i];
      known[static_cast<size_t>(position) + i] = true;
    }
    position += static_cast<int64_t>(data.size());
  }
  void SetSize(int64_t size) {
    bytes.resize(static_cast<size_t>(size));
    known.resize(static_cast<size_t>(size), false);
    position = std::min(position, size);
  }
};

// Small reads and writes go through the window the stream opens on its current block; every
// other operation must see what went through it. A random mix of every operation, with small
// values around block boundaries and growth of the last block, against the model.
TEST(FastMemoryStreamTest, WhatPassesThroughTheWindowIsWhatTheStreamHolds) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto below = [&](int64_t n) {
      return static_cast<int64_t>(random() % static_cast<uint32_t>(n));
    };
    TFastMemoryStream stream;
    TStreamModel model;
    for (int step = 0; step < 3000; ++step) {
      const int64_t size = static_cast<int64_t>(model.bytes.size());
      switch (below(10)) {
        case 0:
        case 1:
        case 2: {  // a record value, now and then a long run across blocks
          const auto n = static_cast<size_t>(below(8) == 0 ? 1 + below(2 * kBlock) : 1 + below(9));
          const std::string data = Pattern(n + static_cast<size_t>(step)).substr(step);
          stream.WriteBuffer(data.data(), static_cast<int32_t>(n));
          model.Write(data);
          break;
        }
        case 3:
        case 4:
        case 5: {
          const auto n = static_cast<int32_t>(below(8) == 0 ? 1 + below(2 * kBlock) : 1 + below(9));
          std::string read(static_cast<size_t>(n), '\0');
          if (model.position + n > size) {
            EXPECT_THROW(stream.ReadBuffer(read.data(), n), EReadError);
            // ReadBuffer stops where the bytes end; the model follows the stream.
            model.position = std::min<int64_t>(stream.Position(), size);
            break;
          }
          stream.ReadBuffer(read.data(), n);
          for (int32_t i = 0; i < n; ++i) {
            const auto at = static_cast<size_t>(model.position + i);
            if (model.known[at]) {
              ASSERT_EQ(model.bytes[at], read[static_cast<size_t>(i)]) << at;
            }
          }
          model.position += n;
          break;
        }
        case 6: {  // back to a recent value, as a record's header is filled in
          const int64_t target =
              below(4) == 0 ? below(size + 1) : std::max<int64_t>(0, model.position - below(64));
          stream.Seek(target, TSeekOrigin::Beginning);
          model.position = target;
          break;
        }
        case 7: {  // the size, the position, or a seek from the end
          if (below(2) == 0) {
            ASSERT_EQ(size, stream.Size());
          } else {
            stream.Seek(-below(size + 1), TSeekOrigin::End);
            model.position = stream.Position();
          }
          break;
        }
        case 8: {
          const int64_t target = below(3) == 0 ? size + below(2 * kBlock) : below(size + 1);
          stream.SetSize(target);
          model.SetSize(target);
          break;
        }
        default: stream.Compact(); break;
      }
      ASSERT_EQ(model.position, stream.Position()) << "step " << step;
    }
    ASSERT_EQ(static_cast<int64_t>(model.bytes.size()), stream.Size());
    const std::string all = ReadAll(stream);
    for (size_t i = 0; i < all.size(); ++i)
      if (model.known[i]) {
        ASSERT_EQ(model.bytes[i], all[i]) << i;
      }
  }
}

}  // namespace
}  // namespace kv
