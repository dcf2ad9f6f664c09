#include "persist/StreamIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>

#include "persist/Exception.h"
#include "persist/FastMemoryStream.h"

namespace kv {
namespace {

using namespace std::string_literals;

// A memory stream that hands out at most `piece` bytes per Read, like a pipe or a socket, and
// remembers the largest count it was asked for.
class PiecemealStream : public TFastMemoryStream {
 public:
  explicit PiecemealStream(const std::string& bytes, int32_t piece = INT32_MAX) : piece_(piece) {
    WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    SetPosition(0);
  }
  int32_t Read(void* buffer, int32_t count) override {
    largest_request_ = std::max(largest_request_, count);
    return TFastMemoryStream::Read(buffer, std::min(count, piece_));
  }
  int32_t LargestRequest() const { return largest_request_; }

 private:
  int32_t piece_;
  int32_t largest_request_ = 0;
};

std::string Contents(TFastMemoryStream& stream) {
  stream.SetPosition(0);
  return ReadRest(stream);
}

struct PrimitiveCase {
  const char* name;
  std::function<void(TStream&)> write;
  std::string bytes;
  // Reads the value back and tells whether it is the one written.
  std::function<bool(TStream&)> read_back;
};

TEST(StreamIOTest, PrimitivesAreLittleEndianAndReadBack) {
  const PrimitiveCase cases[] = {
      {"Int32", [](TStream& s) { WriteInt32(s, -2); }, "\xFE\xFF\xFF\xFF"s,
       [](TStream& s) { return ReadInt32(s) == -2; }},
      {"UInt32", [](TStream& s) { WriteUInt32(s, 0xF1020304u); }, "\x04\x03\x02\xF1"s,
       [](TStream& s) { return ReadUInt32(s) == 0xF1020304u; }},
      {"UInt16", [](TStream& s) { WriteUInt16(s, 0xBEEF); }, "\xEF\xBE"s,
       [](TStream& s) { return ReadUInt16(s) == 0xBEEF; }},
      {"Byte8", [](TStream& s) { WriteByte8(s, 0xAB); }, "\xAB"s,
       [](TStream& s) { return ReadByte8(s) == 0xAB; }},
      {"Int64", [](TStream& s) { WriteInt64(s, -0x0102030405060708LL); },
       "\xF8\xF8\xF9\xFA\xFB\xFC\xFD\xFE"s,
       [](TStream& s) { return ReadInt64(s) == -0x0102030405060708LL; }},
      {"Real64", [](TStream& s) { WriteReal64(s, -1.5); }, "\0\0\0\0\0\0\xF8\xBF"s,
       [](TStream& s) { return ReadReal64(s) == -1.5; }},
      {"Real32", [](TStream& s) { WriteReal32(s, 2.5f); }, "\0\0\x20\x40"s,
       [](TStream& s) { return ReadReal32(s) == 2.5f; }},
      {"LString", [](TStream& s) { WriteLString(s, "\xC0\xE1"); }, "\x02\0\0\0\xC0\xE1"s,
       [](TStream& s) { return ReadLString(s, 2) == "\xC0\xE1"; }},
      {"empty LString", [](TStream& s) { WriteLString(s, ""); }, "\0\0\0\0"s,
       [](TStream& s) { return ReadLString(s, 0).empty(); }},
      {"StringList",
       [](TStream& s) {
         WriteStringList(s, {"a", ""});
       },
       "\x02\0\0\0\x01\0\0\0a\0\0\0\0"s,
       [](TStream& s) {
         return ReadInt32(s) == 2 && ReadLString(s, 1) == "a" && ReadLString(s, 1).empty();
       }},
  };
  for (const auto& c : cases) {
    TFastMemoryStream stream;
    c.write(stream);
    EXPECT_EQ(c.bytes, Contents(stream)) << c.name;
    stream.SetPosition(0);
    EXPECT_TRUE(c.read_back(stream)) << c.name;
    EXPECT_EQ(stream.Size(), stream.Position()) << c.name;
  }
}

TEST(StreamIOTest, AnyNonZeroByteIsTrue) {
  PiecemealStream stream("\x00\x01\xFF"s);
  EXPECT_FALSE(ReadBool8(stream));
  EXPECT_TRUE(ReadBool8(stream));
  EXPECT_TRUE(ReadBool8(stream));
}

// Values split across several short reads are still read whole.
TEST(StreamIOTest, ReadsGatherPiecemealBytes) {
  PiecemealStream stream("\x08\x07\x06\x05\x04\x03\x02\x01\x03\0\0\0xyz"s, 1);
  EXPECT_EQ(0x0102030405060708LL, ReadInt64(stream));
  EXPECT_EQ("xyz", ReadLString(stream, 3));
}

TEST(StreamIOTest, ShortDataIsAReadError) {
  const struct {
    const char* name;
    std::string bytes;
    std::function<void(TStream&)> read;
  } cases[] = {
      {"Int32", "\x01\x02\x03"s, [](TStream& s) { ReadInt32(s); }},
      {"UInt16", "\x01"s, [](TStream& s) { ReadUInt16(s); }},
      {"Byte8", ""s, [](TStream& s) { ReadByte8(s); }},
      {"Int64", "1234567"s, [](TStream& s) { ReadInt64(s); }},
      {"Real64", "1234567"s, [](TStream& s) { ReadReal64(s); }},
      {"LString text", "\x05\0\0\0ab"s, [](TStream& s) { ReadLString(s, 100); }},
      {"Bytes", "abc"s, [](TStream& s) { ReadBytes(s, 4); }},
  };
  for (const auto& c : cases) {
    PiecemealStream stream(c.bytes);
    try {
      c.read(stream);
      ADD_FAILURE() << c.name << " did not fail";
    } catch (const EReadError& e) {
      EXPECT_STREQ("Stream read error", e.what()) << c.name;
    }
  }
}

TEST(StreamIOTest, LStringLengthOutsideTheLimitIsRejected) {
  const struct {
    std::string bytes;
    int32_t limit;
    const char* message;
  } cases[] = {
      {"\xFF\xFF\xFF\xFF"s, 100, "String size -1 is out of range 0...100."},
      {"\x65\0\0\0"s + std::string(101, 'x'), 100, "String size 101 is out of range 0...100."},
      {"\0\0\0\x80"s, 100, "String size -2147483648 is out of range 0...100."},
  };
  for (const auto& c : cases) {
    PiecemealStream stream(c.bytes);
    try {
      ReadLString(stream, c.limit);
      ADD_FAILURE() << c.message;
    } catch (const EReadError& e) {
      EXPECT_STREQ(c.message, e.what());
    }
  }
  PiecemealStream exact("\x64\0\0\0"s + std::string(100, 'x'));
  EXPECT_EQ(std::string(100, 'x'), ReadLString(exact, 100));
}

// A damaged length must not make the reader allocate what the length claims: memory follows the
// bytes actually there, so the read fails quickly with the ordinary read error.
TEST(StreamIOTest, HugeLengthOnAShortStreamFailsWithoutAHugeAllocation) {
  PiecemealStream stream(
      "\xFF\xFF\xFF\x7F"
      "abcdef"s);
  try {
    ReadLString(stream, INT32_MAX);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ("Stream read error", e.what());
  }
  // Every buffer handed to Read was allocated first, so the largest request bounds the memory.
  EXPECT_LE(stream.LargestRequest(), 1 << 20);
}

TEST(StreamIOTest, CopyRestCopiesFromThePositionToTheEnd) {
  std::string bytes(10000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + i / 7);
  PiecemealStream source(bytes, 1000);  // short reads must not end the copy
  source.SetPosition(3);
  TFastMemoryStream target;
  target.WriteBuffer("T", 1);
  EXPECT_EQ(9997, CopyRest(source, target));
  EXPECT_EQ("T" + bytes.substr(3), Contents(target));
  EXPECT_LE(source.LargestRequest(), 4096);
  EXPECT_EQ(0, CopyRest(source, target));  // at the end: nothing more
}

TEST(StreamIOTest, ReadRestAndReadBytes) {
  PiecemealStream stream("0123456789"s, 3);
  EXPECT_EQ("0123", ReadBytes(stream, 4));
  EXPECT_EQ("", ReadBytes(stream, 0));
  EXPECT_EQ("456789", ReadRest(stream));
  EXPECT_EQ("", ReadRest(stream));
}

}  // namespace
}  // namespace kv
