#include "TextInputFixtures.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <exception>

#include "persist/Assert.h"
#include "persist/Cp1251.h"
#include "questions/TextInputClasses.h"

namespace kv::textinputtest {

namespace {

// Patterns and the regexp processor are created by name, and a question reads its default
// model from its metadata: the classes are registered once for the whole test program (the test
// model's classes are registered by the multiple-choice fixtures of the same program).
class TRegisteredClasses : public ::testing::Environment {
 public:
  void SetUp() override { RegisterTextInputClasses(); }
};

[[maybe_unused]] ::testing::Environment* const kRegisteredClasses =
    ::testing::AddGlobalTestEnvironment(new TRegisteredClasses);

}  // namespace

AnsiString Ansi(std::string_view utf8) { return Cp1251::FromUtf8(utf8); }

void RunOnProgramSizedStack(const std::function<void()>& action) {
  struct TJob {
    const std::function<void()>* action;
    std::exception_ptr error;
  } job{&action, nullptr};
  pthread_attr_t attributes;
  KV_ASSERT(pthread_attr_init(&attributes) == 0);
  KV_ASSERT(pthread_attr_setstacksize(&attributes, 1 << 20) == 0);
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
  KV_ASSERT(created == 0);
  pthread_join(thread, nullptr);
  if (job.error) std::rethrow_exception(job.error);
}

}  // namespace kv::textinputtest
