/*
 * Checks the resources built into the program: lookup by type and name, the text form of the class
 * metadata, and the headers of the icons. Two tests walk the whole embedded table, so entries
 * added later are held to the same rules. Le32 and Le16 decode the bitmap header fields
 * independently of the machine's byte order.
 */
#include "persist/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "persist/Cp1251.h"

namespace kv {
namespace {

// Reads four bytes, lowest first; the caller ensures they exist. Going through unsigned char keeps
// bytes from 0x80 up from being sign-extended into the higher bits. The bytes 36 05 00 00 give
// 0x536 = 1334.
uint32_t Le32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i)
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

uint16_t Le16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               static_cast<unsigned char>(bytes[at + 1]) << 8);
}

TEST(ResourcesTest, FindsResourcesByTypeAndNameWithoutRegardToCase) {
  const auto upper = FindResource("CLASSINFO", "TESTQUESTION");
  ASSERT_TRUE(upper.has_value());
  // Comparing the data pointers shows that each spelling leads to the same embedded entry, not
  // merely to equal contents.
  EXPECT_EQ(upper->data(), FindResource("ClassInfo", "TestQuestion")->data());
  EXPECT_EQ(upper->data(), EmbeddedResources().Find("classinfo", "testquestion")->data());
  EXPECT_FALSE(FindResource("BINARYPROP", "TESTQUESTION").has_value());
  // One letter too many must not match: names are compared whole.
  EXPECT_FALSE(FindResource("CLASSINFO", "TESTQUESTIONS").has_value());
  EXPECT_FALSE(FindResource("CLASSINFO", "").has_value());
}

// The metadata reader relies on 1251 text with CR LF lines; the repository holds UTF-8 with LF.
TEST(ResourcesTest, ClassInfoIsWindows1251TextWithCrLfLines) {
  for (const TResourceEntry& entry : EmbeddedResourceTable()) {
    if (entry.type != "CLASSINFO") continue;
    SCOPED_TRACE(std::string(entry.name));
    // Names are stored in capitals in the table itself.
    EXPECT_EQ(Cp1251::UpperCase(entry.name), entry.name);
    EXPECT_TRUE(entry.data.ends_with("\r\n"));
    const std::string_view data = entry.data;
    for (size_t i = 0; i < data.size(); ++i) {
      // Every LF needs a CR before it and every CR an LF after it. The tests for the first and
      // last index come first, so no byte outside the data is read.
      const bool lineFeed = data[i] == '\n';
      const bool carriageReturn = data[i] == '\r';
      ASSERT_FALSE(lineFeed && (i == 0 || data[i - 1] != '\r')) << "bare LF at " << i;
      ASSERT_FALSE(carriageReturn && (i + 1 == data.size() || data[i + 1] != '\n'))
          << "bare CR at " << i;
    }
  }
  const std::string_view text = *FindResource("CLASSINFO", "SIMPLEQUESTION");
  EXPECT_NE(std::string_view::npos,
            text.find(Cp1251::FromUtf8("\r\nTitle=Вопрос с вводом ответа\r\n")));
}

// Icons are complete BMP files of 16 x 16 pixels at the colour depth each kind is drawn in.
TEST(ResourcesTest, IconsAreWholeBitmapFiles) {
  struct Case {
    const char* name;
    uint16_t bits;
    size_t size;
  };
  // Each size is 14 + 40 header bytes, the palette and the pixels. With 4 bits that is 54 + 64 +
  // 128 = 246, with 8 bits 54 + 1024 + 256 = 1334, and with 24 bits 54 + 768 = 822.
  const Case cases[] = {
      {"TESTQUESTION_CATQUESTION_ICON", 4, 246},
      {"SIMPLEQUESTION_CATQUESTION_ICON", 4, 246},
      {"BINDQUESTION_CATQUESTION_ICON", 4, 246},
      {"SEQUENCEQUESTION_CATQUESTION_ICON", 4, 246},
      {"ARRANGEQUESTION_CATQUESTION_ICON", 4, 246},
      {"KVTEST_CATSTOREDOBJECT_ICON16", 8, 1334},
      {"KVTESTPROFILECOLLECTION_CATSTOREDOBJECT_ICON16", 24, 822},
      {"STOREDQUESTION_CATSTOREDOBJECT_ICON16", 24, 822},
      {"DIR_CATSTOREDOBJECT_ICON16", 24, 822},
      {"KVARCTEST_CATSTOREDOBJECT_ICON16", 24, 822},
  };
  int binaries = 0;
  for (const TResourceEntry& entry : EmbeddedResourceTable())
    binaries += entry.type == "BINARYPROP" ? 1 : 0;
  // Ties the list to the table: an icon added to the resources without a case here fails.
  EXPECT_EQ(static_cast<int>(std::size(cases)), binaries);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = FindResource("BINARYPROP", c.name);
    ASSERT_TRUE(found.has_value());
    const std::string_view bmp = *found;
    // Fatal on purpose, since the header reads below rely on the bytes being there.
    ASSERT_EQ(c.size, bmp.size());
    EXPECT_EQ("BM", bmp.substr(0, 2));
    EXPECT_EQ(c.size, Le32(bmp, 2));  // file size
    // Four bytes for each of the 2^bits colours, so 4 << 4 = 64 or 4 << 8 = 1024; 24-bit pixels
    // hold their colour directly and need no palette.
    const uint32_t palette = c.bits == 24 ? 0 : 4u << c.bits;
    EXPECT_EQ(14 + 40 + palette, Le32(bmp, 10));  // pixel offset
    EXPECT_EQ(40u, Le32(bmp, 14));
    EXPECT_EQ(16u, Le32(bmp, 18));
    EXPECT_EQ(16u, Le32(bmp, 22));
    EXPECT_EQ(1, Le16(bmp, 26));
    EXPECT_EQ(c.bits, Le16(bmp, 28));
    EXPECT_EQ(0u, Le32(bmp, 30));  // uncompressed
    EXPECT_EQ(c.size - 14 - 40 - palette, Le32(bmp, 34));
  }
}

}  // namespace
}  // namespace kv
