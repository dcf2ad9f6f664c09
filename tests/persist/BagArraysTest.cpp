/*
 * Checks how arrays of integers and SIDs are stored in a record, as a 32-bit count followed by the
 * elements, and how a version check turns away data that is too new. Records are either written by
 * a TBagWriter or put together byte by byte, then read back through a TBagReader on the same
 * stream, which has to be at the start of the record. A read replaces the caller's array, and a
 * bad count must leave it as it was.
 */
#include "persist/BagArrays.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BagTestBytes.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"
#include "persist/FastMemoryStream.h"

namespace kv {
namespace {

using bagtest::Bytes;
using bagtest::Contents;
using bagtest::Pocket;
using bagtest::Record;

TEST(BagArraysTest, SIDsAreNamedByTheArrayAndIndex) {
  TFastMemoryStream stream;
  {
    TBagWriter writer(stream, "A");
    WriteSIDs(writer, {7, -1}, "Ids");
    writer.Commit();
  }
  // The count takes 4 bytes and each SID 8, so the stickers in the pocket point at offsets 0, 4
  // and 12 of the data area. Their names are built from the array name passed to WriteSIDs.
  const std::string expected = Record("A", Bytes().I32(2).I64(7).I64(-1),
                                      Pocket(3, Bytes()
                                                    .Sticker("ELEM", {"INT", "Length(Ids)"}, 0)
                                                    .Sticker("ELEM", {"SID", "Ids[0]"}, 4)
                                                    .Sticker("ELEM", {"SID", "Ids[1]"}, 12)));
  EXPECT_EQ(expected, Contents(stream));

  stream.SetPosition(0);
  TBagReader reader(stream, stream.Size());
  // More elements than the record holds, so that leftovers would show.
  std::vector<int64_t> ids{99, 98, 97};
  ReadSIDs(reader, ids);
  EXPECT_EQ((std::vector<int64_t>{7, -1}), ids);
}

TEST(BagArraysTest, ReadIntegerArrayReplacesTheContent) {
  TFastMemoryStream stream;
  // Two arrays in a row: a count of 3 with its elements, then a count of 0, which must empty the
  // vector.
  bagtest::Load(stream, Record("A", Bytes().I32(3).I32(1).I32(-2).I32(3).I32(0)));
  TBagReader reader(stream, stream.Size());
  std::vector<int32_t> values{5, 5, 5, 5, 5};
  ReadIntegerArray(reader, values);
  EXPECT_EQ((std::vector<int32_t>{1, -2, 3}), values);
  ReadIntegerArray(reader, values);
  EXPECT_TRUE(values.empty());
}

// One count with the message expected from each reader. They differ because an integer takes 4
// bytes and a SID 8, so the limits lie at different counts.
struct BadCount {
  int32_t count;
  const char* integerMessage;
  const char* sidMessage;
};

// Counts are checked before the array is resized, so a huge one fails without allocating.
TEST(BagArraysTest, BadCounts) {
  // A count is invalid when it is negative or its size in bytes doesn't fit a signed 32-bit
  // number. 0x10000000 integers make 1073741824 bytes, which fits and fails only for lack of data,
  // while as many SIDs make 2147483648, one too many. 0x0FFFFFFF SIDs make 2147483640 and still
  // fit.
  const BadCount kBadCounts[] = {
      {-1, "ReadIntegerArray: Invalid element count: -1.", "ReadSIDs: Invalid SID count: -1."},
      {0x10000000, "Insufficient data when reading \"A\": 1073741824 byte(s) needed, 8 available.",
       "ReadSIDs: Invalid SID count: 268435456."},
      {0x0FFFFFFF, "Insufficient data when reading \"A\": 1073741820 byte(s) needed, 8 available.",
       "Insufficient data when reading \"A\": 2147483640 byte(s) needed, 8 available."},
      {0x20000000, "ReadIntegerArray: Invalid element count: 536870912.",
       "ReadSIDs: Invalid SID count: 536870912."},
      {0x7FFFFFFF, "ReadIntegerArray: Invalid element count: 2147483647.",
       "ReadSIDs: Invalid SID count: 2147483647."},
      {3, "Insufficient data when reading \"A\": 12 byte(s) needed, 8 available.",
       "Insufficient data when reading \"A\": 24 byte(s) needed, 8 available."},
  };
  for (const BadCount& bad : kBadCounts) {
    TFastMemoryStream stream;
    bagtest::Load(stream, Record("A", Bytes().I32(bad.count).I64(0)));
    // Each call rewinds the stream and opens a new reader, so both functions meet the same count.
    const auto errorOf = [&](const std::function<void(TBagReader&)>& read) -> std::string {
      stream.SetPosition(0);
      TBagReader reader(stream, stream.Size());
      try {
        read(reader);
      } catch (const EBagError& e) {
        return e.what();
      }
      return "";
    };
    std::vector<int32_t> values{4};
    std::vector<int64_t> ids{4};
    EXPECT_EQ(bad.integerMessage, errorOf([&](TBagReader& r) { ReadIntegerArray(r, values); }));
    EXPECT_EQ(bad.sidMessage, errorOf([&](TBagReader& r) { ReadSIDs(r, ids); }));
    EXPECT_EQ(std::vector<int32_t>{4}, values);  // untouched by a failed count
    EXPECT_EQ(std::vector<int64_t>{4}, ids);
  }
}

TEST(BagFormatTest, NewerFormatIsRejected) {
  TFastMemoryStream stream;
  bagtest::Load(stream, Record("Paper", Bytes().U16(3)));
  TBagReader reader(stream, stream.Size());
  const uint16_t version = reader.ReadFormat();
  // CheckFormat is given the result of the comparison, so the newest version that is accepted is
  // the caller's choice.
  EXPECT_NO_THROW(CheckFormat(version <= 3));
  try {
    CheckFormat(version <= 2);
    FAIL() << "no error";
  } catch (const EBagError& e) {
    EXPECT_STREQ(
        "Неизвестный формат данных. Для работы с этим файлом нужно установить обновленную "
        "версию программы.",
        e.what());
  }
}

}  // namespace
}  // namespace kv
