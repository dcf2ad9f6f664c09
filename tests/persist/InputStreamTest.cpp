#include "persist/InputStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "persist/Exception.h"
#include "persist/FastMemoryStream.h"

namespace kv {
namespace {

using namespace std::string_literals;

std::unique_ptr<TFastMemoryStream> MemoryWith(const std::string& bytes) {
  auto stream = std::make_unique<TFastMemoryStream>();
  stream->WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream->SetPosition(0);
  return stream;
}

// Tells the test when it has been destroyed.
class WatchedStream : public TFastMemoryStream {
 public:
  explicit WatchedStream(bool& destroyed) : destroyed_(destroyed) {
    WriteBuffer("\x01\0\0\0\x02\0\0\0", 8);
    SetPosition(0);
  }
  ~WatchedStream() override { destroyed_ = true; }

 private:
  bool& destroyed_;
};

TEST(InputStreamTest, ReadsValuesAndCountsThemAgainstTheAllowance) {
  auto source = MemoryWith(
      "\x04\x03\x02\x01\xFE\xFF\xFF\xFF\x02\0\0\0hi"
      "abc"
      "tail"s);
  TInputStream input(*source, 17);
  EXPECT_EQ(0x01020304u, input.ReadUInt32());
  EXPECT_EQ(-2, input.ReadInt32());
  EXPECT_EQ("hi", input.ReadString());
  EXPECT_EQ(3, input.Remaining());
  EXPECT_EQ("abc", input.ReadBytes(3));
  EXPECT_EQ(0, input.Remaining());
  EXPECT_EQ(17, source->Position());  // the bytes beyond the allowance are left alone
}

// Each read checks the allowance before touching the source, so a header field that claims more
// than the record holds fails without reading or allocating anything.
TEST(InputStreamTest, ReadingBeyondTheAllowanceFails) {
  const struct {
    int64_t allowed;
    std::function<void(TInputStream&)> read;
    const char* message;
    int64_t source_position;  // where the failed read leaves the source
  } cases[] = {
      {3, [](TInputStream& in) { in.ReadUInt32(); },
       "Insufficient data: 4 byte(s) needed, 3 available.", 0},
      {0, [](TInputStream& in) { in.ReadInt32(); },
       "Insufficient data: 4 byte(s) needed, 0 available.", 0},
      {10, [](TInputStream& in) { in.ReadBytes(2147483647); },
       "Insufficient data: 2147483647 byte(s) needed, 10 available.", 0},
      {10, [](TInputStream& in) { in.Need(11); },
       "Insufficient data: 11 byte(s) needed, 10 available.", 0},
      // The length itself fits; the text it announces does not.
      {8, [](TInputStream& in) { in.ReadString(); },
       "Insufficient data: 5 byte(s) needed, 4 available.", 4},
  };
  for (const auto& c : cases) {
    auto source = MemoryWith("\x05\0\0\0abcdefgh"s);
    TInputStream input(*source, c.allowed);
    try {
      c.read(input);
      ADD_FAILURE() << c.message;
    } catch (const EReadError& e) {
      EXPECT_STREQ(c.message, e.what());
    }
    EXPECT_EQ(c.source_position, source->Position()) << c.message;
  }
}

TEST(InputStreamTest, NegativeStringLengthIsRejected) {
  auto source = MemoryWith(
      "\xFE\xFF\xFF\xFF"
      "abcd"s);
  TInputStream input(*source, 8);
  try {
    input.ReadString();
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ("Invalid string size: -2.", e.what());
  }
}

TEST(InputStreamTest, OwnedSourceIsReleasedOnceExhausted) {
  bool destroyed = false;
  TInputStream input(std::make_unique<WatchedStream>(destroyed), 8);
  EXPECT_EQ(1, input.ReadInt32());
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(2, input.ReadInt32());
  EXPECT_TRUE(destroyed);
  // Nothing is left to read, and the released source is never touched again.
  try {
    input.ReadBytes(1);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ("Insufficient data: 1 byte(s) needed, 0 available.", e.what());
  }
}

TEST(InputStreamTest, OwnedSourceIsReleasedAtOnceWithNothingAllowedOrOnDestruction) {
  bool destroyed = false;
  TInputStream empty(std::make_unique<WatchedStream>(destroyed), 0);
  EXPECT_TRUE(destroyed);

  destroyed = false;
  {
    TInputStream input(std::make_unique<WatchedStream>(destroyed), 8);
    input.ReadInt32();
  }
  EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace kv
