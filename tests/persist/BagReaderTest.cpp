/*
 * Checks the reading side of the record format: header, typed values, nested records and the jump
 * to the next record. A record is a signature, a type name, a total size, a data size, the data
 * area and an optional pocket. The reader takes the header when it is constructed, hands out
 * values in the order they were written, and on Commit moves the stream past whatever is left.
 * Damaged or shortened records must end in an error with a known message, so many tests build the
 * bytes by hand.
 */
#include "persist/BagReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "BagTestBytes.h"
#include "persist/BagFormat.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"
#include "persist/FastMemoryStream.h"
#include "persist/StreamIO.h"
#include "persist/ZlibStream.h"
#include "support/ErrorCapture.h"

namespace kv {
namespace {

using bagtest::Bytes;
using bagtest::Contents;
using bagtest::Pocket;
using bagtest::Record;
using testutil::ErrorOf;

// Runs `action` and returns the message it failed with, or "" when it did not fail.
std::string HeaderError(std::string_view bytes, int64_t available) {
  TFastMemoryStream stream;
  bagtest::Load(stream, bytes);
  // Constructing the reader is enough, since the header is read and checked there. The second
  // argument says how many bytes the reader may count on, which can be fewer than the stream
  // holds.
  return ErrorOf([&] { TBagReader reader(stream, available); });
}

const std::string kSignature = "BAG\x1A";

// Header bytes that must be refused, with the exact message expected.
struct InvalidHeader {
  std::string bytes;
  int64_t available;  // -1: the size of `bytes`
  const char* message;
};

TEST(BagReaderTest, InvalidHeaders) {
  // A valid beginning of 4 + 4 + 3 = 11 bytes: signature, name length and name. The cases built on
  // it go wrong only in the sizes after it.
  const std::string named = Bytes().Raw(kSignature).Str("Rec");
  // The total size counts what follows its own field: the data size field, the data and the
  // pocket. So it is at least 4, and the data size may go from 0 to the total minus 4. In the case
  // with 22 bytes available, 11 go to the signature and name and 4 to the total size. That leaves
  // 7, one less than the 8 the record claims.
  const InvalidHeader kInvalidHeaders[] = {
      {"", -1, "Insufficient data: 4 byte(s) needed, 0 available."},
      {"BAG", -1, "Insufficient data: 4 byte(s) needed, 3 available."},
      {"BAG\x1B", -1, "Incorrect object data block."},
      {"PCK\x1A", -1, "Incorrect object data block."},
      {kSignature + "\x03", -1, "Insufficient data: 4 byte(s) needed, 1 available."},
      {Bytes().Raw(kSignature).I32(-1), -1, "Invalid string size: -1."},
      {Bytes().Raw(kSignature).I32(5).Raw("ab"), -1,
       "Insufficient data: 5 byte(s) needed, 2 available."},
      // A huge length fails before anything of that size is allocated.
      {Bytes().Raw(kSignature).I32(0x7FFFFFFF).Raw(std::string(92, 'x')), -1,
       "Insufficient data: 2147483647 byte(s) needed, 92 available."},
      {named, -1, "Insufficient data: 4 byte(s) needed, 0 available."},
      {Bytes().Raw(named).I32(3).I32(0), -1, "Read error: bad total size 3 (less than 4)."},
      {Bytes().Raw(named).I32(-5).I32(0), -1, "Read error: bad total size -5 (less than 4)."},
      {Bytes().Raw(named).I32(4), -1, "Read error: bad total size 4 (greater than 0)."},
      {Bytes().Raw(named).I32(9).I32(0).I32(0), -1,
       "Read error: bad total size 9 (greater than 8)."},
      {Bytes().Raw(named).I32(0x7FFFFFFF).I32(0), -1,
       "Read error: bad total size 2147483647 (greater than 4)."},
      // The record may not reach beyond `available`, whatever the stream holds after it.
      {Record("Rec", Bytes().I32(1)), 22, "Read error: bad total size 8 (greater than 7)."},
      {Record("Rec", "") + "\x01\x02", 14, "Insufficient data: 4 byte(s) needed, 3 available."},
      {Bytes().Raw(named).I32(8).I32(-1).I32(0), -1,
       "Read error: data size -1 is out of range 0...4."},
      {Bytes().Raw(named).I32(8).I32(5).I32(0), -1,
       "Read error: data size 5 is out of range 0...4."},
  };
  for (const InvalidHeader& header : kInvalidHeaders) {
    const int64_t available =
        header.available < 0 ? static_cast<int64_t>(header.bytes.size()) : header.available;
    EXPECT_EQ(header.message, HeaderError(header.bytes, available));
  }
}

TEST(BagReaderTest, ReadsTheHeader) {
  TFastMemoryStream stream;
  // The record lies between other bytes, so the reader has to work from the current position
  // instead of the start of the stream. Its total size is 12: 4 for the data size field, 4 of data
  // and 4 of pocket.
  bagtest::Load(stream, "junk" + Record("Rec\xC0", Bytes().I32(7), "PCKx") + "after");
  stream.SetPosition(4);
  TBagReader reader(stream, stream.Size() - 4);
  EXPECT_EQ("Rec\xC0", reader.TypeName());
  EXPECT_EQ(12, reader.TotalSize());
  EXPECT_EQ(4, reader.DataSize());
  EXPECT_EQ(4 + 4 + 4 + 4 + 4 + 4, reader.DataStart());  // junk, signature, name, sizes
  EXPECT_EQ(TBagProcessor::kOpen, reader.State());
  // Only the data area counts here; the 4 bytes of pocket behind it don't.
  EXPECT_EQ(4, reader.Remaining());
  EXPECT_EQ(7, reader.ReadInteger());
  reader.Commit();
  EXPECT_EQ(TBagProcessor::kCommitted, reader.State());
  // Commit has gone over the pocket and stopped right before the 5 bytes of "after".
  EXPECT_EQ(stream.Size() - 5, stream.Position());
}

// One record of every kind, written with and without its pocket.
void WriteEveryKind(TStream& stream, bool omitPocket) {
  TBagWriter writer(stream, "Every");
  // Set before the first value, so that it holds for the whole record.
  writer.SetOmitPocket(omitPocket);
  TFastMemoryStream binary;
  binary.WriteBuffer("\x00\xFF\x10", 3);
  // The values are chosen to show mistakes: extremes for sign and width, unequal bytes for the
  // byte order, a zero byte inside a string and a negative zero.
  writer.WriteFormat(0xFFFE);
  writer.WriteInteger(std::numeric_limits<int32_t>::min(), "I");
  writer.WriteCardinal(0xFFFFFFFF, "C");
  writer.WriteString(std::string("\xC0\x00z", 3), "S");
  writer.WriteStrings({"", "\xB8"}, "L");
  writer.WriteStrings({}, "E");
  writer.WriteByte(0xAB, "B");
  writer.WriteWord(0x1234, "W");
  writer.WriteBoolean(true, "T");
  writer.WriteBoolean(false, "F");
  writer.WriteInt64(std::numeric_limits<int64_t>::min() + 1, "I64");
  writer.WriteDouble(-0.0, "D");
  writer.WriteSingle(1.5F, "G");
  writer.WriteBinary(binary, "Bin");
  writer.WriteOID(0x0102030405060708, "O");
  writer.WriteSID(-3, "Sid");
  writer.WriteDateTime(45000.75, "Dt");
  auto nested = writer.BeginObject("Sub", "Child");
  nested->WriteInteger(99, "N");
  // The nested record is committed before its owner writes on, so the next value follows the
  // finished record.
  nested->Commit();
  writer.WriteInteger(42, "After");
  writer.Commit();
}

TEST(BagReaderTest, EveryKindRoundTripsWithItsEncoding) {
  // Without the pocket the bytes themselves are compared. With it, the same values must still be
  // read back, the nested pocket included.
  for (const bool omit : {true, false}) {
    TFastMemoryStream stream;
    WriteEveryKind(stream, omit);
    stream.SetPosition(0);
    TBagReader reader(stream, stream.Size());

    if (omit) {  // the data area, byte for byte
      // Numbers are stored with the low byte first. Strings and binary blocks have a 32-bit length
      // in front, lists a 32-bit count and then their strings. A date is stored as a double, an
      // OID as 8 bytes, and a nested record lies whole within the data of its owner.
      const std::string data = Bytes()
                                   .Raw("\xFE\xFF")
                                   .Raw(std::string("\x00\x00\x00\x80", 4))
                                   .Raw("\xFF\xFF\xFF\xFF")
                                   .Raw(std::string("\x03\x00\x00\x00\xC0\x00z", 7))
                                   .I32(2)
                                   .I32(0)
                                   .I32(1)
                                   .Raw("\xB8")
                                   .I32(0)
                                   .Raw("\xAB")
                                   .Raw("\x34\x12")
                                   .U8(1)
                                   .U8(0)
                                   .Raw(std::string("\x01\x00\x00\x00\x00\x00\x00\x80", 8))
                                   .Raw(std::string("\x00\x00\x00\x00\x00\x00\x00\x80", 8))
                                   .Raw(std::string("\x00\x00\xC0\x3F", 4))
                                   .I32(3)
                                   .Raw(std::string("\x00\xFF\x10", 3))
                                   .Raw("\x08\x07\x06\x05\x04\x03\x02\x01")
                                   .I64(-3)
                                   .F64(45000.75)
                                   .Raw(Record("Sub", Bytes().I32(99)))
                                   .I32(42);
      EXPECT_EQ(Record("Every", data), Contents(stream));
    }

    EXPECT_EQ(0xFFFE, reader.ReadFormat());
    EXPECT_EQ(std::numeric_limits<int32_t>::min(), reader.ReadInteger());
    EXPECT_EQ(0xFFFFFFFF, reader.ReadCardinal());
    EXPECT_EQ(std::string("\xC0\x00z", 3), reader.ReadString());
    // Old content in the list must be replaced, not added to. The next read gets the empty list
    // and has to clear it again.
    TStrings list{"stale"};
    reader.ReadStrings(list);
    EXPECT_EQ((TStrings{"", "\xB8"}), list);
    reader.ReadStrings(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(0xAB, reader.ReadByte());
    EXPECT_EQ(0x1234, reader.ReadWord());
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_FALSE(reader.ReadBoolean());
    EXPECT_EQ(std::numeric_limits<int64_t>::min() + 1, reader.ReadInt64());
    const double zero = reader.ReadDouble();
    // Negative zero equals zero, so only the sign bit shows that it came through unchanged.
    EXPECT_TRUE(zero == 0.0 && std::signbit(zero));
    EXPECT_EQ(1.5F, reader.ReadSingle());
    TFastMemoryStream binary;
    binary.WriteBuffer("pre", 3);  // the block goes at the target's position
    reader.ReadBinary(binary);
    EXPECT_EQ(std::string("pre\x00\xFF\x10", 6), Contents(binary));
    EXPECT_EQ(0x0102030405060708, reader.ReadOID());
    EXPECT_EQ(-3, reader.ReadSID());
    EXPECT_EQ(45000.75, reader.ReadDateTime());
    TBagReader nested = reader.OpenObject();
    EXPECT_EQ("Sub", nested.TypeName());
    EXPECT_EQ(99, nested.ReadInteger());
    nested.Commit();  // past the nested pocket, when there is one
    EXPECT_EQ(42, reader.ReadInteger());
    EXPECT_EQ(0, reader.Remaining());
    reader.Commit();
    EXPECT_EQ(stream.Size(), stream.Position());
  }
}

TEST(BagReaderTest, AnyNonZeroByteIsTrue) {
  TFastMemoryStream stream;
  // Neither byte is 1, so a reader that compared with 1 would return false.
  bagtest::Load(stream, Record("B", "\x02\xFF"));
  TBagReader reader(stream, stream.Size());
  EXPECT_TRUE(reader.ReadBoolean());
  EXPECT_TRUE(reader.ReadBoolean());
}

// The pocket lies right after the data area in the stream, but it is not data.
TEST(BagReaderTest, ReadingOneValueTooManyFailsEvenWithThePocketBehind) {
  for (const bool omit : {true, false}) {
    TFastMemoryStream stream;
    {
      TBagWriter writer(stream, "Short");
      writer.SetOmitPocket(omit);
      writer.WriteInteger(1, "Only");
      writer.WriteByte(2, "Last");
      writer.Commit();
    }
    stream.SetPosition(0);
    TBagReader reader(stream, stream.Size());
    EXPECT_EQ(1, reader.ReadInteger());
    // The data area has 5 bytes and 4 are read, so the next integer must fail although the pocket
    // could supply the missing bytes.
    EXPECT_EQ("Insufficient data when reading \"Short\": 4 byte(s) needed, 1 available.",
              ErrorOf([&] { reader.ReadInteger(); }));
    // The refused read took nothing: the last byte is still there for a smaller read.
    EXPECT_EQ(2, reader.ReadByte());
    EXPECT_EQ("Insufficient data when reading \"Short\": 1 byte(s) needed, 0 available.",
              ErrorOf([&] { reader.ReadBoolean(); }));
  }
}

// The bytes of a data area, the read to try on them and the message it must fail with.
struct BadValue {
  std::string data;
  std::function<void(TBagReader&)> read;
  const char* message;
};

// Lengths and counts are checked against the data area before anything is allocated, so that a
// claimed 2 GB string fails at once.
TEST(BagReaderTest, BadLengthsAndCounts) {
  TStrings list;
  TFastMemoryStream target;
  const auto readString = [](TBagReader& r) { r.ReadString(); };
  const auto readStrings = [&](TBagReader& r) { r.ReadStrings(list); };
  const auto readBinary = [&](TBagReader& r) { r.ReadBinary(target); };
  // A list is checked string by string. With a count of 0x7FFFFFFF and one string present, that
  // string is read and the failure comes at the length of the second, with 0 bytes left. A
  // negative count is refused at once.
  const BadValue kBadValues[] = {
      {Bytes().I32(-2), readString, "Invalid string size: -2."},
      {Bytes().I32(0x7FFFFFFF).Raw("abc"), readString,
       "Insufficient data when reading \"\xD0\x96\": 2147483647 byte(s) needed, 3 available."},
      {std::string("\x01\x00", 2), readString,
       "Insufficient data when reading \"\xD0\x96\": 4 byte(s) needed, 2 available."},
      {Bytes().I32(-1), readStrings, "Invalid string count: -1."},
      {Bytes().I32(0x7FFFFFFF).Str("a"), readStrings,
       "Insufficient data when reading \"\xD0\x96\": 4 byte(s) needed, 0 available."},
      {Bytes().I32(3).Str("a").Str("b"), readStrings,
       "Insufficient data when reading \"\xD0\x96\": 4 byte(s) needed, 0 available."},
      {Bytes().I32(1).I32(9).Raw("short"), readStrings,
       "Insufficient data when reading \"\xD0\x96\": 9 byte(s) needed, 5 available."},
      {Bytes().I32(-1), readBinary, "Invalid binary block size: -1."},
      {Bytes().I32(0x7FFFFFFF).Raw("xy"), readBinary,
       "Insufficient data when reading \"\xD0\x96\": 2147483647 byte(s) needed, 2 available."},
  };
  for (const BadValue& value : kBadValues) {
    TFastMemoryStream stream;
    // The name is the single byte 0xC6, the letter Ж in code page 1251, which the messages show as
    // the two UTF-8 bytes D0 96.
    bagtest::Load(stream, Record("\xC6", value.data));  // the type name is shown in UTF-8
    TBagReader reader(stream, stream.Size());
    // The list and the target are shared by all cases through the lambdas, so they are emptied
    // before each one.
    list.clear();
    target.SetSize(0);
    EXPECT_EQ(value.message, ErrorOf([&] { value.read(reader); }));
    EXPECT_TRUE(list.empty()) << value.message;  // a failed list read leaves nothing behind
    EXPECT_EQ(0, target.Size()) << value.message;
  }
}

TEST(BagReaderTest, NothingButCommitOnceAfterCommit) {
  TFastMemoryStream stream;
  bagtest::Load(stream, Record("R", Bytes().I32(5)));
  TBagReader reader(stream, stream.Size());
  // The integer was never read. Committing early is allowed and passes over unread data.
  reader.Commit();
  // State 2 is the one a reader has after Commit. Reading a value and opening an object both fail
  // when they ask for the position.
  EXPECT_EQ("BagReader.Commit: Bad state 2.", ErrorOf([&] { reader.Commit(); }));
  EXPECT_EQ("BagProcessor.GetPosition: Bad state 2.", ErrorOf([&] { reader.ReadInteger(); }));
  EXPECT_EQ("BagProcessor.GetPosition: Bad state 2.", ErrorOf([&] { reader.OpenObject(); }));
  // The refused calls haven't moved the stream from the end of the record.
  EXPECT_EQ(stream.Size(), stream.Position());
}

// A nested record is bounded by what is left of its owner's data area, even when the stream
// goes on after it.
TEST(BagReaderTest, NestedRecordMayNotReachPastItsOwner) {
  std::string inner = Record("In", Bytes().I32(1));
  TFastMemoryStream stream;
  {
    std::string patched = inner;
    // The index passes the signature, the name length and the two letters of "In", and so hits the
    // low byte of the total size, which was 8. After that field the owner has 4 + 4 bytes of the
    // nested record and its own 4 byte integer: 12 in all, one less than claimed. The 100 bytes
    // behind the owner must not count.
    patched[4 + 4 + 2] = 13;  // TotalSize 13; the owner leaves 12 bytes after that field
    bagtest::Load(stream, Record("Out", Bytes().Raw(patched).I32(2)) + std::string(100, 'x'));
  }
  TBagReader reader(stream, stream.Size());
  EXPECT_EQ("Read error: bad total size 13 (greater than 12).",
            ErrorOf([&] { reader.OpenObject(); }));
  EXPECT_EQ("Read error: bad total size 13 (greater than 12).", ErrorOf([&] {
              // Goes back to the first byte of the data area, where the nested record begins, so
              // that SkipObject meets the same header as OpenObject did.
              stream.SetPosition(reader.DataStart());
              reader.SkipObject();
            }));
}

TEST(BagReaderTest, SkipObjectPassesOverTheNestedRecordAndItsPocket) {
  TFastMemoryStream stream;
  {
    TBagWriter writer(stream, "Out");
    writer.WriteInteger(1, "Before");
    auto nested = writer.BeginObject("In", "Child");
    nested->WriteString("unread", "Text");
    // A second level makes sure that one skip covers records inside the skipped one.
    auto deeper = nested->BeginObject("Deep", "Grandchild");
    deeper->WriteInt64(7, "X");
    deeper->Commit();
    nested->Commit();
    writer.WriteInteger(2, "After");
    writer.Commit();
  }
  stream.SetPosition(0);
  TBagReader reader(stream, stream.Size());
  EXPECT_EQ(1, reader.ReadInteger());
  reader.SkipObject();
  // Reading 2 proves that the skip ended exactly behind the nested record; a byte too few or too
  // many would give another value.
  EXPECT_EQ(2, reader.ReadInteger());
  EXPECT_EQ(0, reader.Remaining());
}

// The reader used on every truncation of one record: with the honest byte count it must fail in
// the header; told the full length while the stream ends early, it must fail with an error (never
// crash) unless only pocket bytes are missing.
void ReadTree(TBagReader& reader) {
  // The reads follow the order in which TruncatedAtEverySize writes its record. The two must be
  // changed together, since values are found by position alone.
  CheckFormat(reader.ReadFormat() <= 3);
  reader.ReadString();
  TStrings list;
  reader.ReadStrings(list);
  TBagReader nested = reader.OpenObject();
  nested.ReadDouble();
  // Moves the stream behind the nested record and its pocket, where the binary block of the owner
  // starts.
  nested.Commit();
  TFastMemoryStream binary;
  reader.ReadBinary(binary);
  reader.ReadInteger();
  reader.Commit();
}

TEST(BagReaderTest, TruncatedAtEverySize) {
  TFastMemoryStream full;
  int64_t dataEnd = 0;
  {
    TBagWriter writer(full, "Tree");
    writer.WriteFormat(3);
    writer.WriteString("title", "Title");
    writer.WriteStrings({"a", "bc"}, "Lines");
    auto nested = writer.BeginObject("Leaf", "Leaf");
    nested->WriteDouble(2.5, "Value");
    nested->Commit();
    TFastMemoryStream binary;
    binary.WriteBuffer("0123456789", 10);
    writer.WriteBinary(binary, "Blob");
    writer.WriteInteger(-1, "Tail");
    // Taken before Commit, while the stream still stands right behind the last value, so it marks
    // where the data area ends and the pocket begins.
    dataEnd = full.Position();
    writer.Commit();
  }
  const std::string bytes = Contents(full);
  // Runs from an empty stream up to the whole record, so the last round is the one that must
  // succeed in both parts.
  for (size_t length = 0; length <= bytes.size(); ++length) {
    SCOPED_TRACE(testing::Message() << "length " << length);
    const bool complete = length == bytes.size();
    {
      TFastMemoryStream stream;
      bagtest::Load(stream, bytes.substr(0, length));
      const std::string error = ErrorOf([&] {
        // The reader knows the true length, so any missing byte makes the header fail: either it
        // is cut off itself, or its total size is greater than what is available.
        TBagReader reader(stream, static_cast<int64_t>(length));
        ReadTree(reader);
      });
      EXPECT_EQ(complete, error.empty()) << error;
    }
    {
      TFastMemoryStream stream;
      bagtest::Load(stream, bytes.substr(0, length));
      const std::string error = ErrorOf([&] {
        // The reader is promised the full length, so the size check passes and the lack shows only
        // when bytes are read. From dataEnd on all values are there, and Commit must accept a
        // pocket that is cut short.
        TBagReader reader(stream, static_cast<int64_t>(bytes.size()));
        ReadTree(reader);
      });
      EXPECT_EQ(static_cast<int64_t>(length) >= dataEnd, error.empty()) << error;
    }
  }
}

// An older reader that knows only the first value of each record still lands exactly on the
// next record when it commits, on a stream that can only move forward.
TEST(BagReaderTest, CommitSkipsTheRestOnAForwardOnlyStream) {
  TFastMemoryStream records;
  // Three records in a row, so a Commit that stops at the wrong place makes the next header
  // unreadable.
  for (int32_t i = 0; i < 3; ++i) {
    TBagWriter writer(records, "Versioned");
    writer.WriteInteger(i, "Known");
    // 5000 bytes that are never asked for, a different letter in each record, give Commit
    // something sizeable to pass over.
    writer.WriteString(std::string(5000, static_cast<char>('a' + i)), "Newer");
    auto nested = writer.BeginObject("Newer", "Extra");
    nested->WriteInt64(i, "X");
    nested->Commit();
    writer.Commit();
  }
  const int64_t total = records.Size();

  TFastMemoryStream compressed;
  {
    TCompressionStream deflate(2, false, false, compressed);
    // CopyRest starts at the current position, which is the end after writing.
    records.SetPosition(0);
    CopyRest(records, deflate);
    // The compressed data is complete only after Finish, so it comes before any reading.
    deflate.Finish();
  }
  compressed.SetPosition(0);
  TDecompressionStream inflate(compressed, false);
  for (int32_t i = 0; i < 3; ++i) {
    // The position counts unpacked bytes, so subtracting it from the unpacked total gives what is
    // left for this record and those after it.
    TBagReader reader(inflate, total - inflate.Position());
    EXPECT_EQ(i, reader.ReadInteger());
    // Passes over the long string, the nested record and the pocket. The stream can't seek ahead,
    // so the way there leads through the bytes themselves.
    reader.Commit();
  }
  EXPECT_EQ(total, inflate.Position());
  char byte;
  // Nothing is left after the third record.
  EXPECT_EQ(0, inflate.Read(&byte, 1));
}

}  // namespace
}  // namespace kv
