#include "persist/ResourceStrings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string_view>

#include <fmt/format.h>

#include "persist/Cp1251.h"
#include "persist/Exception.h"

namespace kv {
namespace {

constexpr std::string_view kUnknownDataFormat =
    "Неизвестный формат данных. Для работы с этим файлом нужно установить обновленную версию "
    "программы.";

TEST(ResourceStringsTest, GivesTheTextInUtf8AndInWindows1251) {
  EXPECT_EQ(kUnknownDataFormat, ResStr(Res::UnknownDataFormat));
  EXPECT_EQ(kUnknownDataFormat, ResStr(65264));

  const AnsiString ansi = ResStrAnsi(65264);
  // "Неизвестный " in Windows-1251: one byte per letter.
  EXPECT_EQ("\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9 ", ansi.substr(0, 12));
  EXPECT_EQ(kUnknownDataFormat, Cp1251::ToUtf8(ansi));
}

// Numbers next to a known one must not be taken for it, nor a number past the last one.
TEST(ResourceStringsTest, UnknownNumberIsAnInternalError) {
  for (const int id : {0, 1, 65263, 65265, 70000, -65264}) {
    try {
      ResStr(id);
      ADD_FAILURE() << "no error for " << id;
    } catch (const EAssertionFailed& e) {
      EXPECT_THAT(e.what(), testing::StartsWith(fmt::format(
                                "Unknown resource string {} (src/persist/ResourceStrings.cpp, line ",
                                id)));
    }
    EXPECT_THROW(ResStrAnsi(id), EAssertionFailed) << id;
  }
}

}  // namespace
}  // namespace kv
