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

}  // namespace kv::textinputtest
