// Running a test body on a thread with the program's stack size, so that tests of the recursion
// guard do not depend on how large the compiler makes each frame or on the test runner's stack.
#pragma once

#include <pthread.h>

#include <exception>
#include <functional>
#include <stdexcept>

namespace kv::testutil {

// Runs `action` on a thread of its own with a 1 MiB stack and waits for it; what it throws is
// thrown again here.
inline void RunOnProgramSizedStack(const std::function<void()>& action) {
  struct TJob {
    const std::function<void()>* action;
    std::exception_ptr error;
  } job{&action, nullptr};
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0 || pthread_attr_setstacksize(&attributes, 1 << 20) != 0)
    throw std::runtime_error("cannot set up a thread with a 1 MiB stack");
  pthread_t thread;
  const int created = pthread_create(
      &thread, &attributes,
      [](void* argument) -> void* {
        auto* running = static_cast<TJob*>(argument);
        try {
          (*running->action)();
        } catch (...) {
          running->error = std::current_exception();
        }
        return nullptr;
      },
      &job);
  pthread_attr_destroy(&attributes);
  if (created != 0) throw std::runtime_error("cannot start a thread with a 1 MiB stack");
  pthread_join(thread, nullptr);
  if (job.error) std::rethrow_exception(job.error);
}

}  // namespace kv::testutil
