#include "engines/regexp/RegExpTables.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include <pcre2.h>

namespace kv {
namespace {

// Our tables are written in PCRE2's table layout without PCRE2's help. For ASCII they must
// agree with the tables PCRE2 itself builds in the "C" locale, bit for bit, except that our
// white space leaves out the vertical tab; a PCRE2 whose layout differs fails here.
TEST(RegExpTablesTest, AsciiPartAgreesWithPcreOwnTablesButForVerticalTab) {
  ASSERT_EQ(std::string("C"), std::setlocale(LC_CTYPE, nullptr));
  std::uint32_t length = 0;
  pcre2_config(PCRE2_CONFIG_TABLES_LENGTH, &length);
  ASSERT_EQ(kRegExpTablesLength, length);

  const std::uint8_t* pcre = pcre2_maketables(nullptr);
  const std::uint8_t* ours = Cp1251RegExpTables();
  constexpr int kVerticalTab = 0x0B;
  for (int c = 0; c < 128; ++c) {
    EXPECT_EQ(pcre[c], ours[c]) << "lower case of " << c;
    EXPECT_EQ(pcre[256 + c], ours[256 + c]) << "flipped case of " << c;
    for (int bitmap = 0; bitmap < 10; ++bitmap) {
      const std::size_t at = 512 + bitmap * 32 + c / 8;
      const int bit = 1 << (c % 8);
      const bool expected = (pcre[at] & bit) != 0 && !(bitmap == 0 && c == kVerticalTab);
      EXPECT_EQ(expected, (ours[at] & bit) != 0) << "class " << bitmap << " of " << c;
    }
    const int spaceType = c == kVerticalTab ? 0x01 : 0;
    EXPECT_EQ(pcre[832 + c] & ~spaceType, ours[832 + c]) << "type of " << c;
  }
  pcre2_maketables_free(nullptr, pcre);
}

}  // namespace
}  // namespace kv
