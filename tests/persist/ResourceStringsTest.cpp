#include "persist/ResourceStrings.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "persist/Cp1251.h"
#include "persist/PersistStrings.h"

namespace kv {
namespace {

constexpr std::string_view kUnknownDataFormat =
    "Неизвестный формат данных. Для работы с этим файлом нужно установить обновленную версию "
    "программы.";

TEST(ResourceStringsTest, GivesTheTextInUtf8AndInWindows1251) {
  EXPECT_EQ(65264, PersistStr::UnknownDataFormat.Id());
  EXPECT_EQ(kUnknownDataFormat, ResStr(PersistStr::UnknownDataFormat));

  const AnsiString ansi = ResStrAnsi(PersistStr::UnknownDataFormat);
  // "Неизвестный " in Windows-1251: one byte per letter.
  EXPECT_EQ("\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9 ", ansi.substr(0, 12));
  EXPECT_EQ(kUnknownDataFormat, Cp1251::ToUtf8(ansi));
}

// A text that the code page cannot hold must fail, not come out with substitutes.
TEST(ResourceStringsTest, AnsiFormOfATextOutsideTheCodePageIsAnError) {
  static constexpr TResString kCheckMark{1, "Верно \u2713"};
  EXPECT_EQ("Верно \u2713", ResStr(kCheckMark));
  EXPECT_THROW(ResStrAnsi(kCheckMark), EConvertError);
}

// An unknown number cannot reach ResStr any more (it takes a declared constant only), so what
// is left to go wrong is two declarations sharing a number; HasDistinctIds finds that.
TEST(ResourceStringsTest, HasDistinctIdsFindsASharedNumberAnywhereInTheTable) {
  static constexpr TResString a{65101, "a"};
  static constexpr TResString b{65102, "b"};
  static constexpr TResString c{65103, "c"};
  static constexpr TResString otherA{65101, "another text"};
  const struct {
    std::initializer_list<const TResString*> table;
    bool distinct;
  } kCases[] = {
      {{}, true},
      {{&a}, true},
      {{&a, &b, &c}, true},
      {{&a, &otherA}, false},          // neighbours
      {{&a, &b, &c, &otherA}, false},  // first and last
      {{&b, &a, &c, &a}, false},       // the same constant twice
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const std::vector<const TResString*> table(kCases[i].table);
    EXPECT_EQ(kCases[i].distinct, HasDistinctIds(table)) << "case " << i;
  }
}

// KV_RESOURCE_STRINGS makes each constant and puts every one of them into the table, in order:
// a string missing from its table would escape the checks over all tables.
#define KV_TEST_STRINGS(S) \
  S(First, 10, "один")     \
  S(Second, 20, "два")     \
  S(Third, 5, "три")
namespace TestStr {
KV_RESOURCE_STRINGS(KV_TEST_STRINGS);
}  // namespace TestStr

TEST(ResourceStringsTest, DeclarationListGivesTheConstantsAndTheTable) {
  EXPECT_EQ(20, TestStr::Second.Id());
  EXPECT_EQ("два", ResStr(TestStr::Second));
  const std::vector<const TResString*> expected = {&TestStr::First, &TestStr::Second,
                                                   &TestStr::Third};
  EXPECT_EQ(expected,
            std::vector<const TResString*>(std::begin(TestStr::kTable), std::end(TestStr::kTable)));
}

}  // namespace
}  // namespace kv
