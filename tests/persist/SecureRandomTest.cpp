#include "persist/SecureRandom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "persist/Exception.h"
#include "platform/Platform.h"
#include "platform/Ripemd160.h"
#include "support/Statistics.h"

namespace kv {
namespace {

using Bytes = std::vector<uint8_t>;

std::string Counter(uint64_t value) {
  std::string bytes(8, '\0');
  for (int i = 0; i < 8; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
  return bytes;
}

std::string AsText(const TRipemd160Digest& digest) {
  return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

// The pool after mixing `input` as the entropy input number `index` into `pool`.
std::string Mixed(std::string pool, const std::string& input, uint64_t index) {
  const std::string h = AsText(Ripemd160(input + Counter(index)));
  for (size_t i = 0; i < pool.size(); ++i) pool[i] = static_cast<char>(pool[i] ^ h[i]);
  return pool;
}

std::string Block(const std::string& pool, uint64_t output_counter) {
  return AsText(Ripemd160(pool + Counter(output_counter)));
}

TSecureRandom::TSeedSource FixedSeed(int* calls = nullptr) {
  return [calls] {
    if (calls) ++*calls;
    return std::vector<std::string>{"fixed seed"};
  };
}

// With the seed "fixed seed" the pool is H("fixed seed" || 0) and the output counter is 1.
const std::string kSeededPool = Mixed(std::string(20, '\0'), "fixed seed", 0);

std::string Draw(TSecureRandom& random, int32_t count) {
  std::string bytes(static_cast<size_t>(count), '\0');
  random.RandomBytes(bytes.data(), count);
  return bytes;
}

TEST(SecureRandomTest, OutputBlocksHashThePoolWithTheOutputCounter) {
  TSecureRandom random(FixedSeed());
  EXPECT_EQ(Block(kSeededPool, 1) + Block(kSeededPool, 2), Draw(random, 40));
  EXPECT_EQ(2, random.BlocksHashed());

  // An entropy input changes the pool, counts as an output step and drops kept bytes.
  EXPECT_EQ(Block(kSeededPool, 3).substr(0, 5), Draw(random, 5));
  random.AddEntropy("more");
  const std::string pool = Mixed(kSeededPool, "more", 1);
  EXPECT_EQ(Block(pool, 5), Draw(random, 20));
}

TEST(SecureRandomTest, RequestsUseEveryByteOfEveryBlockInTurn) {
  struct Step {
    int32_t count;
    int64_t blocks_after;  // blocks hashed so far
  };
  // 25 bytes take a whole block and 5 bytes of the next; the next 15 come from what was kept;
  // small requests eat into a block without hashing again until it is used up.
  const Step steps[] = {{25, 2}, {15, 2}, {4, 3},  {4, 3},  {0, 3}, {12, 3},
                        {1, 4},  {19, 4}, {20, 5}, {41, 8}, {3, 8}, {18, 9}};
  TSecureRandom random(FixedSeed());
  std::string drawn;
  for (const Step& step : steps) {
    drawn += Draw(random, step.count);
    EXPECT_EQ(step.blocks_after, random.BlocksHashed()) << "after " << drawn.size() << " bytes";
  }
  std::string blocks;
  for (uint64_t counter = 1; blocks.size() < drawn.size(); ++counter)
    blocks += Block(kSeededPool, counter);
  EXPECT_EQ(blocks.substr(0, drawn.size()), drawn);
}

TEST(SecureRandomTest, NumbersAreReadLittleEndianFromTheByteStream) {
  TSecureRandom random(FixedSeed());
  const std::string block = Block(kSeededPool, 1);
  uint32_t r[2];
  for (int i = 0; i < 2; ++i) {
    r[i] = 0;
    for (int b = 3; b >= 0; --b) r[i] = r[i] << 8 | static_cast<uint8_t>(block[4 * i + b]);
  }
  EXPECT_EQ(static_cast<int32_t>((static_cast<uint64_t>(r[0]) * 1000) >> 32),
            random.RandomBelow(1000));
  EXPECT_EQ(r[1] / 4294967296.0, random.RandomFraction());
}

TEST(SecureRandomTest, RandomBelowTwoDrawsNothing) {
  int seedings = 0;
  TSecureRandom random(FixedSeed(&seedings));
  for (const int32_t n : {1, 0, -1, -2147483647 - 1}) EXPECT_EQ(0, random.RandomBelow(n));
  EXPECT_EQ(0, seedings);
  EXPECT_EQ(Block(kSeededPool, 1).substr(0, 7), Draw(random, 7));
  EXPECT_EQ(1, seedings);
}

TEST(SecureRandomTest, RandomBelowStaysBelowN) {
  // The largest r gives n - 1 for every n; the smallest gives 0.
  for (const int32_t n : {1, 2, 3, 6, 1000, 2147483647}) {
    EXPECT_EQ(n - 1, ScaleBelow(0xFFFFFFFFu, n)) << n;
    EXPECT_EQ(0, ScaleBelow(0, n)) << n;
  }
  EXPECT_EQ(1073741823, ScaleBelow(0x80000000u, 2147483647));

  TSecureRandom random(FixedSeed());
  bool seen_top = false;
  for (int i = 0; i < 2000; ++i) {
    const int32_t v = random.RandomBelow(2147483647);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 2147483647);
    const int32_t w = random.RandomBelow(2);
    ASSERT_TRUE(w == 0 || w == 1);
    seen_top |= w == 1;
  }
  EXPECT_TRUE(seen_top);
}

TEST(SecureRandomTest, ANegativeCountIsAnInternalError) {
  TSecureRandom random(FixedSeed());
  char byte = 0;
  try {
    random.RandomBytes(&byte, -1);
    FAIL() << "no error";
  } catch (const EAssertionFailed& e) {
    EXPECT_THAT(e.what(), testing::StartsWith("Assertion failure: negative byte count"));
  }
}

// Also when the inputs are gathered ahead: the error reaches the first draw as it would have.
TEST(SecureRandomTest, AFailedSeedingMixesNothingAndIsRetried) {
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "gathered ahead" : "gathered at the first draw");
    std::atomic<int> calls = 0;
    TSecureRandom random([&calls]() -> std::vector<std::string> {
      if (++calls == 1) throw Exception("Can't create GUID.");
      return {"fixed seed"};
    });
    if (ahead) random.StartSeeding();
    try {
      Draw(random, 4);
      FAIL() << "no error";
    } catch (const Exception& e) {
      EXPECT_STREQ("Can't create GUID.", e.what());
    }
    EXPECT_EQ(0, random.BlocksHashed());
    EXPECT_EQ(Block(kSeededPool, 1).substr(0, 4), Draw(random, 4));
    EXPECT_EQ(2, calls);
  }
}

// Inputs gathered on a thread of their own, still being gathered at the first draw, give the
// sequence that gathering them at the first draw gives, entropy added in between included; the
// source is called once.
TEST(SecureRandomTest, SeedingAheadGivesTheSameSequence) {
  std::atomic<int> calls = 0;
  std::thread::id gatherer;
  TSecureRandom ahead([&] {
    ++calls;
    gatherer = std::this_thread::get_id();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return std::vector<std::string>{"fixed seed"};
  });
  ahead.StartSeeding();
  ahead.StartSeeding();  // already gathering
  ahead.AddEntropy("more");
  TSecureRandom there(FixedSeed());
  there.AddEntropy("more");
  EXPECT_EQ(Draw(there, 45), Draw(ahead, 45));
  EXPECT_EQ(1, calls);
  EXPECT_NE(std::this_thread::get_id(), gatherer);
  ahead.StartSeeding();  // seeded: nothing to gather
  EXPECT_EQ(Draw(there, 7), Draw(ahead, 7));
  EXPECT_EQ(1, calls);
}

TEST(SecureRandomTest, SeedingTextListsTheMachineNoiseInOrder) {
  const std::string text = MachineSeedText();
  // counter. (available/total.)* memory-hex. tick.pid.tid.{GUID}.date.counter
  const std::string pattern = R"(^[0-9]+\.([0-9]+/[0-9]+\.)*[0-9A-F]{64}\.[0-9]+\.)" +
                              std::to_string(Platform::ProcessId()) + R"(\.[0-9]+\.)" +
                              R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-)" +
                              R"([0-9A-F]{4}-[0-9A-F]{12}\}\.)" + R"([0-9]+(\.[0-9]+)?\.[0-9]+$)";
  EXPECT_THAT(text, testing::ContainsRegex(pattern));
  EXPECT_NE(text, MachineSeedText());
  const auto inputs = MachineSeed();
  ASSERT_EQ(2u, inputs.size());  // the kernel source is there on this machine
  EXPECT_EQ(32u, inputs[1].size());
}

TEST(SecureRandomTest, ProcessSourceRollsAFairDie) {
  constexpr int kDraws = 60000;
  std::map<int32_t, int> counts;
  for (int i = 0; i < kDraws; ++i) {
    const int32_t v = RandomBelow(6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    ++counts[v];
  }
  EXPECT_LT(testutil::UniformChiSquare(counts, 6), 20.515);  // 5 degrees of freedom, 0.001 level
  const double f = RandomFraction();
  EXPECT_GE(f, 0.0);
  EXPECT_LT(f, 1.0);
}

// The 32 bytes a forked child draws first from `random`; the child's process id in `child_id`.
std::string DrawInChild(TSecureRandom& random = ProcessRandom(), pid_t* child_id = nullptr) {
  int channel[2];
  if (pipe(channel) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) return "no fork";
  if (child_id) *child_id = child;
  if (child == 0) {
    char bytes[32];
    random.RandomBytes(bytes, 32);
    _exit(write(channel[1], bytes, 32) == 32 ? 0 : 1);
  }
  close(channel[1]);
  std::string bytes(32, '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(channel[0], bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  bytes.resize(got);
  return bytes;
}

TEST(SecureRandomTest, TwoProcessesDrawDifferentSequences) {
  // Whether or not this process has drawn already (a seeded generator is copied into each
  // child), every process must draw its own sequence.
  const std::string first = DrawInChild();
  const std::string second = DrawInChild();
  ASSERT_EQ(32u, first.size());
  ASSERT_EQ(32u, second.size());
  EXPECT_NE(first, second);
  std::string here(32, '\0');
  RandomBytes(here.data(), 32);
  EXPECT_NE(first, here);
  EXPECT_NE(second, here);
  // And again now that this process is certainly seeded.
  const std::string third = DrawInChild();
  ASSERT_EQ(32u, third.size());
  std::string next(32, '\0');
  RandomBytes(next.data(), 32);
  EXPECT_NE(third, next);
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
}

// A child forked while the parent gathers its inputs ahead gathers its own: with a seed that
// names the process, the child draws what a generator seeded with its own id draws, and the
// parent what one seeded with the parent's draws.
TEST(SecureRandomTest, AForkedChildDoesNotTakeTheInputsItsParentGathers) {
  const auto own_seed = [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return std::vector<std::string>{"seed of " + std::to_string(getpid())};
  };
  TSecureRandom random(own_seed);
  random.StartSeeding();
  pid_t child_id = 0;
  const std::string child = DrawInChild(random, &child_id);
  const std::string parent = Draw(random, 32);
  const auto drawn_with = [](pid_t id) {
    const std::string pool = Mixed(std::string(20, '\0'), "seed of " + std::to_string(id), 0);
    return Block(pool, 1) + Block(pool, 2).substr(0, 12);
  };
  EXPECT_EQ(drawn_with(child_id), child);
  EXPECT_EQ(drawn_with(getpid()), parent);
}

}  // namespace
}  // namespace kv
