// The widget tests' registry: each test class registers itself, and the program runs one class
// (named as the first argument, the remaining arguments going to Qt Test) or all of them.
#pragma once

#include <functional>
#include <memory>

#include <QObject>

namespace kv::test {

int RegisterUiTest(const char* name, std::function<std::unique_ptr<QObject>()> factory);

}  // namespace kv::test

#define KV_UI_TEST(Class)                                           \
  [[maybe_unused]] static const int kv_ui_test_registered_##Class = \
      ::kv::test::RegisterUiTest(#Class, [] { return std::unique_ptr<QObject>(new Class); })
