#include "platform/Entropy.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace kv::Platform {
namespace {

uint32_t Field(const std::array<uint8_t, 32>& record, int index) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | record[static_cast<size_t>(4 * index + i)];
  return value;
}

TEST(EntropyTest, MemoryStatusDescribesThisMachine) {
  const auto record = MemoryStatus();
  EXPECT_LE(Field(record, 0), 100u);              // load in percent
  EXPECT_GT(Field(record, 1), 0u);                // total RAM
  EXPECT_LE(Field(record, 2), Field(record, 1));  // free <= total
  EXPECT_LE(Field(record, 5), Field(record, 4));  // free swap <= total swap
  EXPECT_GT(Field(record, 7), 0u);                // processes: at least this one
}

TEST(EntropyTest, LocalDisksAreListedWithTheirSpace) {
  const auto disks = FixedDiskSpaces();
  ASSERT_FALSE(disks.empty());
  for (const DiskSpace& disk : disks) {
    EXPECT_GT(disk.total, 0u);
    EXPECT_LE(disk.available, disk.total);
  }
}

TEST(EntropyTest, KernelRandomFillsTheWholeBuffer) {
  // A large request that the kernel may hand out in several pieces; two fills differ.
  std::vector<uint8_t> a(100000, 0), b(100000, 0);
  ASSERT_TRUE(KernelRandom(a.data(), a.size()));
  ASSERT_TRUE(KernelRandom(b.data(), b.size()));
  EXPECT_NE(a, b);
  // An untouched tail would still be zero; 1000 zero bytes in a row are never random.
  const std::vector<uint8_t> zeros(1000, 0);
  EXPECT_FALSE(std::equal(zeros.begin(), zeros.end(), a.end() - 1000));
  EXPECT_TRUE(KernelRandom(nullptr, 0));
}

TEST(EntropyTest, ForkGenerationGrowsInTheChildOnly) {
  const uint32_t before = ForkGeneration();
  int channel[2];
  ASSERT_EQ(0, pipe(channel));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const uint32_t generation = ForkGeneration();
    const ssize_t written = write(channel[1], &generation, sizeof generation);
    _exit(written == sizeof generation ? 0 : 1);
  }
  close(channel[1]);
  uint32_t in_child = 0;
  EXPECT_EQ(static_cast<ssize_t>(sizeof in_child), read(channel[0], &in_child, sizeof in_child));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(before + 1, in_child);
  EXPECT_EQ(before, ForkGeneration());
}

}  // namespace
}  // namespace kv::Platform
