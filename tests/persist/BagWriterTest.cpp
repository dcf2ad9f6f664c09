/*
 * Checks, byte for byte, what a bag writer puts into a stream. The layout cases write values,
 * commit, and compare the stream with a record assembled independently by the helpers in
 * BagTestBytes.h; others read the result back through a reader or look at the writer's state. The
 * order of calls matters: first decide whether to omit the pocket, then write values and nested
 * records, commit a nested writer before its parent, and commit the parent last. The finished
 * record has its data area first and the pocket with the stickers behind it.
 */
#include "persist/BagWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BagTestBytes.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/Exception.h"
#include "persist/FastMemoryStream.h"

namespace kv {
namespace {

using bagtest::Bytes;
using bagtest::Contents;
using bagtest::Pocket;
using bagtest::Record;

// The usual shape: a format word, a value and a nested record with a value of its own.
void WritePaper(TStream& stream, bool omitPocket) {
  TBagWriter writer(stream, "Paper");
  writer.SetOmitPocket(omitPocket);
  writer.WriteFormat(2);
  writer.WriteInteger(-2, "ObjectCount");
  // The nested record lands in the same stream, inside the parent's data area, so it is committed
  // before the parent closes its own record around it.
  auto nested = writer.BeginObject("Txt", "Objects[0]");
  EXPECT_EQ(omitPocket, nested->OmitPocket());
  nested->WriteBoolean(true, "Bold");
  nested->Commit();
  writer.Commit();
}

TEST(BagWriterTest, LayoutWithPocket) {
  // Positions inside a nested record start again at 0, because they count from that record's own
  // data area and not from the parent's.
  const std::string nested =
      Record("Txt", Bytes().U8(1), Pocket(1, Bytes().Sticker("ELEM", {"BLN", "Bold"}, 0)));
  // Sticker positions are the offsets at which the values begin: the format word at 0 takes 2
  // bytes, so the integer is at 2; it takes 4, so the nested record begins at 6.
  const std::string expected = Record("Paper", Bytes().U16(2).I32(-2).Raw(nested),
                                      Pocket(3, Bytes()
                                                    .Sticker("ELEM", {"FMT"}, 0)
                                                    .Sticker("ELEM", {"INT", "ObjectCount"}, 2)
                                                    .Sticker("OBJ ", {"Objects[0]"}, 6)));
  TFastMemoryStream stream;
  WritePaper(stream, false);
  EXPECT_EQ(expected, Contents(stream));
  EXPECT_EQ(stream.Size(), stream.Position());  // Commit returns to the end
}

TEST(BagWriterTest, LayoutWithoutPocket) {
  // Neither level has a pocket here. The nested record is 4 + 7 + 4 + 4 + 1 = 20 bytes, so the
  // outer data area is 2 + 4 + 20 = 26 bytes and the outer TotalSize is 30.
  const std::string expected =
      Record("Paper", Bytes().U16(2).I32(-2).Raw(Record("Txt", Bytes().U8(1))));
  TFastMemoryStream stream;
  WritePaper(stream, true);
  EXPECT_EQ(expected, Contents(stream));
  EXPECT_EQ(stream.Size(), stream.Position());
}

// TotalSize counts the DataSize field, the data area and the pocket; the pocket is its signature
// and count plus each sticker: kind, string count, the strings, position.
TEST(BagWriterTest, SizesWithAndWithoutPocket) {
  const auto stickerBytes = [](std::initializer_list<std::string_view> strings) {
    // The fixed part is the kind, the string count and the position, 4 bytes each. {"STR",
    // "Title"} gives 12 + 7 + 9 = 28.
    int32_t size = 4 + 4 + 4;
    for (std::string_view text : strings) size += 4 + static_cast<int32_t>(text.size());
    return size;
  };
  for (const bool omit : {false, true}) {
    for (const bool withValues : {false, true}) {
      TFastMemoryStream stream;
      TBagWriter writer(stream, "Sizes");
      writer.SetOmitPocket(omit);
      int32_t data = 0;
      int32_t stickers = 0;
      if (withValues) {
        writer.WriteFormat(7);
        writer.WriteString("abc", "Title");
        writer.WriteStrings({"x", "yz"}, "Lines");
        writer.WriteDouble(0.5, "Weight");
        // In order: the format word, a length-prefixed string, a string list (its count, then each
        // string with its length) and a double, together 2 + 7 + 15 + 8 = 32 bytes. The four
        // stickers add up to 19 + 28 + 28 + 29 = 104.
        data = 2 + (4 + 3) + (4 + 4 + 1 + 4 + 2) + 8;
        stickers = stickerBytes({"FMT"}) + stickerBytes({"STR", "Title"}) +
                   stickerBytes({"STS", "Lines"}) + stickerBytes({"DBL", "Weight"});
      }
      writer.Commit();
      // An empty pocket still costs 8 bytes for its signature and count; an omitted one costs
      // nothing.
      const int32_t pocket = omit ? 0 : 8 + stickers;

      stream.SetPosition(0);
      TBagReader reader(stream, stream.Size());
      SCOPED_TRACE(testing::Message() << "omit " << omit << ", values " << withValues);
      EXPECT_EQ(data, reader.DataSize());
      EXPECT_EQ(4 + data + pocket, reader.TotalSize());
      // TotalSize does not cover what precedes it: signature, name length and the TotalSize field
      // itself are 12 bytes, and the name "Sizes" is 5. With values and a pocket that is 17 + (4 +
      // 32 + 112) = 165.
      EXPECT_EQ(12 + 5 + reader.TotalSize(), stream.Size());
      if (!withValues) {
        EXPECT_EQ(omit ? 4 : 12, reader.TotalSize());
      }
    }
  }
}

// A nested writer takes over the flag as it stands when the nested record begins.
TEST(BagWriterTest, NestedWritersInheritOmitPocket) {
  for (const bool omit : {false, true}) {
    TFastMemoryStream stream;
    TBagWriter writer(stream, "Outer");
    writer.SetOmitPocket(omit);
    auto nested = writer.BeginObject("Inner", "Child");
    auto deeper = nested->BeginObject("Deepest", "Grandchild");
    EXPECT_EQ(omit, nested->OmitPocket());
    EXPECT_EQ(omit, deeper->OmitPocket());
  }
}

// Without stickers for the values already written a pocket would be wrong, so the flag cannot
// go back once it has been used.
TEST(BagWriterTest, PocketCannotBeTurnedBackOnAfterOmittedValues) {
  TFastMemoryStream stream;
  TBagWriter writer(stream, "T");
  // The flag may be switched freely while the record has no values. The integer below is written
  // without a sticker, and from then on switching back must fail.
  writer.SetOmitPocket(true);
  writer.SetOmitPocket(false);  // nothing written yet: allowed
  writer.SetOmitPocket(true);
  writer.WriteInteger(1, "A");
  EXPECT_THROW(writer.SetOmitPocket(false), EAssertionFailed);
}

TEST(BagWriterTest, WriteBinaryWritesTheWholeSourceWhateverItsPosition) {
  TFastMemoryStream source;
  std::string content(5000, '\0');  // more than one copy block
  // The period 253 does not divide a power-of-two block size, so a block that is repeated, skipped
  // or copied out of order would change the bytes compared below.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 253);
  bagtest::Load(source, content);
  // With the source at its end, a copy that started from the current position would write no
  // content at all.
  source.SetPosition(source.Size());

  TFastMemoryStream stream;
  TBagWriter writer(stream, "Bin");
  writer.SetOmitPocket(true);
  writer.WriteBinary(source, "Data");
  writer.Commit();
  EXPECT_EQ(Record("Bin", Bytes().I32(5000).Raw(content)), Contents(stream));
}

TEST(BagWriterTest, RecordsFollowEachOther) {
  TFastMemoryStream stream;
  for (const int32_t value : {10, 20}) {
    TBagWriter writer(stream, "Rec");
    writer.WriteInteger(value, "V");
    writer.Commit();
  }
  stream.SetPosition(0);
  for (const int32_t value : {10, 20}) {
    // The reader is given just the bytes that remain, so the second record is opened with a limit
    // that excludes the first.
    TBagReader reader(stream, stream.Size() - stream.Position());
    EXPECT_EQ(value, reader.ReadInteger());
    // Reading the integer leaves the pocket unread. Commit has to move past it, or the next reader
    // would start in the middle of this record.
    reader.Commit();
  }
  EXPECT_EQ(stream.Size(), stream.Position());
}

TEST(BagWriterTest, NothingButCommitOnceAfterCommit) {
  // State 2 is the state after Commit. The messages show which check refuses the call: Commit and
  // GetPosition name themselves, while the writing calls share one general text.
  const std::pair<std::function<void(TBagWriter&)>, const char*> kCases[] = {
      {[](TBagWriter& w) { w.Commit(); }, "BagWriter.Commit: Bad state 2."},
      {[](TBagWriter& w) { w.WriteFormat(1); }, "BagWriter: Bad state 2."},
      {[](TBagWriter& w) { w.WriteInteger(1, "A"); }, "BagWriter: Bad state 2."},
      {[](TBagWriter& w) { w.WriteString("x", "A"); }, "BagWriter: Bad state 2."},
      {[](TBagWriter& w) { w.BeginObject("T", "A"); }, "BagWriter: Bad state 2."},
      {[](TBagWriter& w) { w.GetPosition(); }, "BagProcessor.GetPosition: Bad state 2."},
  };
  for (const bool omit : {false, true}) {
    for (const auto& [action, message] : kCases) {
      TFastMemoryStream stream;
      TBagWriter writer(stream, "T");
      writer.SetOmitPocket(omit);
      writer.Commit();
      // The size is taken after the first Commit, so a refused call that wrote even part of a
      // value before throwing would be noticed.
      const int64_t size = stream.Size();
      try {
        action(writer);
        ADD_FAILURE() << "no error, expected " << message;
      } catch (const EBagError& e) {
        EXPECT_STREQ(message, e.what());
      }
      EXPECT_EQ(size, stream.Size()) << message;  // nothing was written
    }
  }
}

TEST(BagWriterTest, GetPositionCountsFromTheDataArea) {
  TFastMemoryStream stream;
  stream.WriteBuffer("prefix", 6);  // records need not start at the stream's beginning
  TBagWriter writer(stream, "T");
  // The data area begins after the 6 prefix bytes, the 4-byte signature, the name (4 + 1) and the
  // two size fields (8), at 23. Position is relative to that point, so it is 10 after a 2-byte
  // format word and an 8-byte integer.
  EXPECT_EQ(6 + 4 + 5 + 8, writer.DataStart());
  EXPECT_EQ(0, writer.GetPosition());
  writer.WriteFormat(1);
  writer.WriteInt64(5, "Id");
  EXPECT_EQ(10, writer.GetPosition());
}

// The pocket keeps its stickers encoded; each one decodes as it was added. A kind with 0x7E as
// its most significant byte carries no strings.
TEST(BagWriterTest, PocketKeepsItsStickers) {
  TPocket pocket;
  pocket.Add(kStickerValue, 3, {"INT", "Count"});
  pocket.Add(0x7E000001, 9, {"dropped"});
  pocket.Add(kStickerObject, 12, {"Objects[0]"});
  ASSERT_EQ(3, pocket.Count());
  const auto expectSticker = [&](int32_t index, uint32_t kind, int32_t position,
                                 const TStrings& strings) {
    const TSticker sticker = pocket[index];
    EXPECT_EQ(kind, sticker.Kind());
    EXPECT_EQ(position, sticker.Position());
    EXPECT_EQ(strings, sticker.Strings());
  };
  expectSticker(0, kStickerValue, 3, {"INT", "Count"});
  expectSticker(1, 0x7E000001, 9, {});
  expectSticker(2, kStickerObject, 12, {"Objects[0]"});

  const std::string expected = Pocket(3, Bytes()
                                             .Sticker("ELEM", {"INT", "Count"}, 3)
                                             .I32(0x7E000001)
                                             .I32(9)
                                             .Sticker("OBJ ", {"Objects[0]"}, 12));
  TFastMemoryStream stream;
  pocket.WriteTo(stream);
  EXPECT_EQ(expected, Contents(stream));
  // ByteSize must agree with what WriteTo produces: 8 for the signature and count, then 28, 8 and
  // 26 for the stickers, 70 in total. The middle one is just kind and position.
  EXPECT_EQ(static_cast<int64_t>(expected.size()), pocket.ByteSize());
  pocket.Clear();
  EXPECT_EQ(0, pocket.Count());
  EXPECT_EQ(8, pocket.ByteSize());
}

}  // namespace
}  // namespace kv
