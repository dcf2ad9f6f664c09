#include "persist/SystemUtils.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/Platform.h"

namespace kv {
namespace {

TEST(SystemUtilsTest, GuidTextKeepsTheFirstThreeFieldsLittleEndian) {
  TGuid guid;
  for (size_t i = 0; i < guid.size(); ++i) guid[i] = static_cast<uint8_t>(i * 0x11);
  EXPECT_EQ("{33221100-5544-7766-8899-AABBCCDDEEFF}", GuidToString(guid));
}

TEST(SystemUtilsTest, NewGuidIsAFreshRandomGuid) {
  const TGuid a = NewGuid();
  const TGuid b = NewGuid();
  EXPECT_NE(a, b);
  EXPECT_EQ(0x40, a[6] & 0xF0);  // version 4
  EXPECT_EQ(0x80, a[8] & 0xC0);  // RFC 4122 variant
  EXPECT_EQ(38u, GuidToString(a).size());
}

// A start a little in the future stands for a start just before the counter wrapped.
TEST(SystemUtilsTest, ElapsedMsWrapsLikeTheTickCounter) {
  const uint32_t start = Platform::TickCount() + 1000;
  EXPECT_GE(ElapsedMs(start), std::numeric_limits<uint32_t>::max() - 999);
}

TEST(SystemUtilsTest, IsShiftDownAsksTheInstalledQuery) {
  EXPECT_FALSE(IsShiftDown());
  bool down = true;
  Platform::SetShiftKeyQuery([&down] { return down; });
  EXPECT_TRUE(IsShiftDown());
  down = false;
  EXPECT_FALSE(IsShiftDown());
  Platform::SetShiftKeyQuery(nullptr);
  EXPECT_FALSE(IsShiftDown());
}

TEST(SystemUtilsTest, BytesToHex) {
  EXPECT_EQ("", BytesToHex(""));
  EXPECT_EQ("00090A7F80FF", BytesToHex(std::string_view("\x00\x09\x0a\x7f\x80\xff", 6)));
}

}  // namespace
}  // namespace kv
