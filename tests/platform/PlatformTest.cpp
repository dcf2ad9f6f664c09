/*
 * Checks the stack bounds of the calling thread, the GUID format and the replaceable shift-key
 * query. Each test calls the platform functions directly and shares no fixture.
 */
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <thread>

namespace kv::Platform {
namespace {

TEST(PlatformTest, CurrentThreadStackHoldsTheCallersFrame) {
  const auto check = [] {
    int local = 0;
    const auto region = CurrentThreadStack();
    ASSERT_TRUE(region.has_value());
    const auto address = reinterpret_cast<uintptr_t>(&local);
    EXPECT_LT(region->low, address);
    EXPECT_LT(address, region->high);
  };
  check();                    // the main thread
  std::thread(check).join();  // and another one, whose stack lies elsewhere
}

TEST(PlatformTest, GuidsAreVersion4AndDistinct) {
  const auto a = CreateGuid();
  const auto b = CreateGuid();
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  // The high nibble of byte 6 holds the version, so 0x4A masks to 0x40.
  EXPECT_EQ(0x40, (*a)[6] & 0xF0);
  EXPECT_EQ(0x80, (*a)[8] & 0xC0);
}

TEST(PlatformTest, ShiftKeyQueryIsInstalledByTheUserInterface) {
  EXPECT_FALSE(IsShiftKeyDown());
  SetShiftKeyQuery([] { return true; });
  EXPECT_TRUE(IsShiftKeyDown());
  // The installed query outlives this test, so it is removed again here.
  SetShiftKeyQuery(nullptr);
  EXPECT_FALSE(IsShiftKeyDown());
}

}  // namespace
}  // namespace kv::Platform
