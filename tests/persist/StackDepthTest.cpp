#include "persist/StackDepth.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace kv {
namespace {

struct TRecursionOutcome {
  bool failed = false;
  std::string message;
  uintptr_t top = 0;      // the frame the recursion started from
  uintptr_t deepest = 0;  // the deepest frame that passed the check
};

// Each level takes a few hundred bytes of stack, like a reader of nested records.
[[gnu::noinline]] void Recurse(TRecursionOutcome& outcome, int level) {
  volatile char frame[256];
  frame[0] = static_cast<char>(level);
  CheckStackDepth();
  outcome.deepest = reinterpret_cast<uintptr_t>(&frame[0]);
  if (level < 1000000) Recurse(outcome, level + 1);  // far beyond any stack: the guard ends it
  frame[1] = frame[0];                               // keeps the call from becoming a jump
}

void* RecurseUntilStopped(void* argument) {
  auto& outcome = *static_cast<TRecursionOutcome*>(argument);
  volatile char start = 0;
  outcome.top = reinterpret_cast<uintptr_t>(&start);
  try {
    Recurse(outcome, 0);
  } catch (const EStackDepthExceeded& e) {
    outcome.failed = true;
    outcome.message = e.what();
  }
  return nullptr;
}

// Runs the recursion on a thread whose stack is exactly `stackSize` bytes of our own memory, with
// an inaccessible page below it: a stack the thread library picked could be a larger one it
// kept from an earlier thread.
TRecursionOutcome RunOnThreadWithStack(size_t stackSize) {
  TRecursionOutcome outcome;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* memory = mmap(nullptr, stackSize + page, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (memory == MAP_FAILED) {
    ADD_FAILURE() << "no memory for the stack";
    return outcome;
  }
  mprotect(memory, page, PROT_NONE);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstack(&attributes, static_cast<char*>(memory) + page, stackSize);
  pthread_t thread;
  const int created = pthread_create(&thread, &attributes, RecurseUntilStopped, &outcome);
  pthread_attr_destroy(&attributes);
  EXPECT_EQ(0, created);
  if (created == 0) pthread_join(thread, nullptr);
  munmap(memory, stackSize + page);
  return outcome;
}

// The guard stops unbounded recursion with its message, and only once the stack that is left
// comes down to the reserve: on a 1 MiB stack, recursion gets about 384 KiB.
TEST(StackDepthTest, StopsRecursionAtTheReserve) {
  for (const size_t stackSize : {size_t{1} << 20, size_t{2} << 20}) {
    const TRecursionOutcome outcome = RunOnThreadWithStack(stackSize);
    ASSERT_TRUE(outcome.failed) << stackSize;
    EXPECT_STREQ("Превышена допустимая глубина вложенности.", outcome.message.c_str());
    const size_t depth = outcome.top - outcome.deepest;
    const size_t allowed = stackSize - kStackReserve;
    EXPECT_LE(depth, allowed) << stackSize;
    EXPECT_GE(depth, allowed - 64 * 1024) << stackSize;
  }
}

TEST(StackDepthTest, FailsAtOnceOnAStackSmallerThanTheReserve) {
  const TRecursionOutcome outcome = RunOnThreadWithStack(256 * 1024);
  ASSERT_TRUE(outcome.failed);
  EXPECT_EQ(0u, outcome.deepest);
}

TEST(StackDepthTest, PassesAtModerateDepthOnTheMainThread) {
  struct Nested {
    static int Depth(int n) {
      CheckStackDepth();
      return n == 0 ? 0 : 1 + Depth(n - 1);
    }
  };
  EXPECT_EQ(1000, Nested::Depth(1000));
}

}  // namespace
}  // namespace kv
