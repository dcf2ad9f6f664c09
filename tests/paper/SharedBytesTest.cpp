// The intern table of picture bytes and the streams that read and fill its blocks.
#include "paper/SharedBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "persist/Exception.h"
#include "support/ErrorCapture.h"

namespace kv {
namespace {

using testutil::ErrorOf;

// Every block lands in one bucket, so only the comparison of the bytes tells them apart.
size_t OneHashForAll(std::string_view) { return 7; }

TEST(SharedBytesTest, EqualBytesAreOneBlockAndOthersAreNot) {
  // The second hash forces collisions, so the same results must come out when the hash tells
  // nothing.
  for (const TBytesTable::THash hash : {&TBytesTable::DefaultHash, &OneHashForAll}) {
    TBytesTable table(hash);
    // The contents differ in ways a careless comparison would miss: nothing against a single zero
    // byte, and two long strings where one is the other plus a last byte.
    const std::string contents[] = {"",
                                    std::string("\0", 1),
                                    "a",
                                    "b",
                                    "ab",
                                    std::string(5000, 'x'),
                                    std::string(5000, 'x') + "y"};
    std::vector<TSharedBytesPtr> blocks;
    for (const std::string& bytes : contents) blocks.push_back(table.Intern(bytes));
    for (size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_EQ(contents[i], blocks[i]->View());
      // The bytes are passed from a fresh copy, so getting the same block back can't depend on
      // where the caller keeps them.
      EXPECT_EQ(blocks[i], table.Intern(std::string(contents[i]))) << i;
      EXPECT_EQ(blocks[i], table.Find(contents[i])) << i;
      for (size_t j = 0; j < i; ++j) EXPECT_NE(blocks[i], blocks[j]) << i << " " << j;
    }
    // Interning and finding the same contents again must not have added blocks. All of them are
    // still alive because the vector holds them.
    EXPECT_EQ(std::size(contents), table.LiveCount());
    EXPECT_EQ(nullptr, table.Find("never interned"));
  }
}

TEST(SharedBytesTest, ABlockDiesWithItsLastHolderAndCollidingOnesStay) {
  TBytesTable table(&OneHashForAll);
  TSharedBytesPtr first = table.Intern("first");
  TSharedBytesPtr again = table.Intern("first");
  const TSharedBytesPtr second = table.Intern("second");
  // A weak pointer watches the block without becoming a holder of it.
  const std::weak_ptr<const TSharedBytes> watch = first;
  first.reset();
  EXPECT_FALSE(watch.expired()) << "one holder is left";
  again.reset();
  EXPECT_TRUE(watch.expired()) << "the table must not keep a block alive";
  EXPECT_EQ(nullptr, table.Find("first"));
  // Both contents share a bucket, so the death of the first must not hide or remove its neighbour.
  EXPECT_EQ(second, table.Find("second"));

  // The same bytes interned anew: a new block, the expired entry of the old one dropped.
  const TSharedBytesPtr reborn = table.Intern("first");
  EXPECT_EQ("first", reborn->View());
  // One entry for the new block and one for "second"; a third would be the expired one left
  // behind.
  EXPECT_EQ(2u, table.EntryCount());
  EXPECT_EQ(second, table.Intern("second"));
}

TEST(SharedBytesTest, TheTableGrowsWithTheLiveBlocksOnly) {
  TBytesTable table;
  std::vector<TSharedBytesPtr> kept;
  for (int i = 0; i < 100; ++i) kept.push_back(table.Intern("kept " + std::to_string(i)));
  // The returned pointer is dropped at once, so each of these blocks dies before the next one is
  // made.
  for (int i = 0; i < 20000; ++i) table.Intern("passing " + std::to_string(i));
  EXPECT_EQ(100u, table.LiveCount());
  // Out of 20100 different contents only 100 live on. The limit of 300 leaves room for expired
  // entries that haven't been removed yet.
  EXPECT_LT(table.EntryCount(), 3u * 100u) << "expired entries are dropped as the table grows";
  for (int i = 0; i < 100; ++i) EXPECT_EQ(kept[i], table.Find("kept " + std::to_string(i)));
}

TEST(SharedBytesTest, ThreadsInterningTheSameBytesGetTheSameBlocks) {
  TBytesTable table;
  constexpr int kThreads = 4;
  constexpr int kContents = 500;
  std::vector<std::vector<TSharedBytesPtr>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The index is captured by value because the loop goes on changing it. Each thread appends
    // only to its own vector in the presized outer one, so only the table is shared between the
    // threads.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kContents; ++i)
        seen[t].push_back(table.Intern("picture " + std::to_string(i)));
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Pointers are compared here, not bytes: each thread must have been given the very same blocks
  // in the same order.
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[0], seen[t]) << t;
  EXPECT_EQ(static_cast<size_t>(kContents), table.LiveCount());
}

TEST(SharedBytesTest, ViewsOfOneBlockReadOnTheirOwn) {
  const std::string bytes = "0123456789";
  TByteViewStream a(bytes);
  TByteViewStream b(bytes);
  char piece[4] = {};
  a.ReadBuffer(piece, 3);
  EXPECT_EQ("012", std::string(piece, 3));
  b.ReadBuffer(piece, 2);
  EXPECT_EQ("01", std::string(piece, 2));
  // The first view goes on from 3 to 7, untouched by the read of the second one in between.
  a.ReadBuffer(piece, 4);
  EXPECT_EQ("3456", std::string(piece, 4));
  EXPECT_EQ(7, a.Position());
  EXPECT_EQ(2, b.Position());
  EXPECT_EQ(10, a.Size());

  EXPECT_EQ(3, a.Read(piece, 4)) << "a read stops at the end";
  EXPECT_EQ(0, a.Read(piece, 4));
  EXPECT_EQ(8, b.Seek(-2, TSeekOrigin::End));
  // From position 8 only two bytes are left. ReadBuffer needs the full count and fails, where Read
  // would return the shorter one.
  EXPECT_EQ("Stream read error", ErrorOf([&] { b.ReadBuffer(piece, 3); }));
  // A position beyond the end is accepted and kept, which is why the relative seek below arrives
  // at 20 - 15 = 5. Only a position before the start is refused.
  b.SetPosition(20);
  EXPECT_EQ(0, b.Read(piece, 1)) << "beyond the end there is nothing";
  EXPECT_EQ(5, b.Seek(-15, TSeekOrigin::Current));
  b.ReadBuffer(piece, 1);
  EXPECT_EQ('5', piece[0]);

  EXPECT_EQ("Invalid stream operation", ErrorOf([&] { b.Seek(-1, TSeekOrigin::Beginning); }));
  EXPECT_EQ("Stream write error", ErrorOf([&] { a.WriteBuffer("x", 1); }));
  EXPECT_EQ("Invalid stream operation", ErrorOf([&] { a.SetSize(0); }));
  EXPECT_EQ("0123456789", bytes);
}

TEST(SharedBytesTest, ASinkAppendsAndSeeksOnlyToItsEnd) {
  std::string bytes = "ab";
  TByteSinkStream sink(bytes);
  sink.WriteBuffer("cd", 2);
  // The position counts the bytes the string held before the sink was made: 2 old and 2 new ones.
  EXPECT_EQ(4, sink.Position());
  EXPECT_EQ(4, sink.Size());
  EXPECT_EQ("abcd", bytes);
  // Seeking to the end is allowed as it changes nothing. Going back to 0 is refused, because the
  // sink can't overwrite.
  EXPECT_EQ(4, sink.Seek(0, TSeekOrigin::End));
  EXPECT_EQ("Invalid stream operation", ErrorOf([&] { sink.SetPosition(0); }));
}

}  // namespace
}  // namespace kv
