// Pictures: the stored picture bytes and the compressed source document with its CRC.
#include "paper/GPO.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "../persist/BagTestBytes.h"
#include "PaperTestUtil.h"
#include "persist/BagReader.h"
#include "persist/Exception.h"
#include "persist/FastMemoryStream.h"

namespace kv {
namespace {

using bagtest::Bytes;
using papertest::ErrorOf;
using papertest::LoadRecord;
using papertest::Picture;
using papertest::TCountingListener;

// A source that fails after handing out a few bytes.
class TFailingStream : public TStream {
 public:
  // The first call delivers up to three bytes and the second throws, so the reader fails with part
  // of the data already in its hands.
  int32_t Read(void* buffer, int32_t count) override {
    if (delivered_) throw EReadError("Stream read error");
    delivered_ = true;
    std::memset(buffer, 'x', static_cast<size_t>(std::min(count, 3)));
    return std::min(count, 3);
  }
  int32_t Write(const void*, int32_t) override { return 0; }
  int64_t Seek(int64_t, TSeekOrigin) override { return 0; }

 private:
  bool delivered_ = false;
};

// zlib's raw deflate data of no bytes at its default level.
std::string ZlibRawDeflateOfNothing() {
  // Zeroed fields make zlib use its own memory functions and start with no input.
  z_stream stream{};
  // A negative window size asks for raw deflate data, without the zlib header and checksum around
  // it.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return "no compressor";
  unsigned char out[16];
  stream.next_out = out;
  stream.avail_out = sizeof out;
  // With no input, Z_FINISH writes just a closing empty block, which fits easily into the 16
  // bytes. What was written is the buffer size less the space left over.
  deflate(&stream, Z_FINISH);
  const std::string bytes(reinterpret_cast<const char*>(out), sizeof out - stream.avail_out);
  deflateEnd(&stream);
  return bytes;
}

// A GPO record of the current format with the given picture block and source fields.
std::string GPORecord(std::string_view data, std::string_view sourceData, uint32_t crc,
                      int32_t size) {
  return bagtest::Record(
      "GPO", Bytes().U16(1).U16(2).Str(data).Str("").Str(sourceData).I32(crc).I32(size));
}

TEST(GPOTest, TheImageIsItsFormatNameAndTheRestOfTheStream) {
  TGPO picture;
  EXPECT_TRUE(picture.IsEmpty());
  TFastMemoryStream image;
  // The length is passed because the text contains a zero byte, where a plain literal would end: 4
  // + 7 + 1 + 5 = 17.
  bagtest::Load(image, std::string("skipPICTURE\0BYTES", 17));
  // SetImage takes the stream from its current position, so "skip" must not become part of the
  // picture.
  image.SetPosition(4);
  picture.SetImage("PngObject", image);
  EXPECT_FALSE(picture.IsEmpty());

  TFastMemoryStream target;
  bagtest::Load(target, ">>");
  // GetImage writes from the target's position on, so the two bytes already there are kept: 2 + 13
  // = 15.
  target.SetPosition(2);
  AnsiString format = "stale";
  picture.GetImage(format, target);
  EXPECT_EQ("PngObject", format);
  EXPECT_EQ(std::string(">>PICTURE\0BYTES", 15), papertest::Bytes(target));

  // A second read gives the same: the picture is read from its start each time.
  TFastMemoryStream again;
  picture.GetImage(format, again);
  EXPECT_EQ(std::string("PICTURE\0BYTES", 13), papertest::Bytes(again));
}

TEST(GPOTest, FormatNamesUpToAHundredBytes) {
  TGPO picture;
  TFastMemoryStream image;
  bagtest::Load(image, "b");
  // Exactly at the limit; one byte more is refused below.
  picture.SetImage(AnsiString(100, 'F'), image);
  AnsiString format;
  TFastMemoryStream target;
  picture.GetImage(format, target);
  EXPECT_EQ(AnsiString(100, 'F'), format);
  EXPECT_THROW(picture.SetImage(AnsiString(101, 'F'), image), EAssertionFailed);
}

TEST(GPOTest, AnEmptyPictureCannotBeReadOrSaved) {
  TGPO picture;
  AnsiString format;
  TFastMemoryStream target;
  EXPECT_THROW(picture.GetImage(format, target), EAssertionFailed);
  EXPECT_THROW(papertest::RecordOf(picture), EAssertionFailed);
}

TEST(GPOTest, AFailedSetImageLeavesNoPictureAndIsStillReported) {
  TPaper paper;
  // The paper owns the picture from here on, and the reference is good while the paper lives. The
  // cast throws if Add returns some other kind of object.
  auto& picture = dynamic_cast<TGPO&>(paper.Add(Picture()));
  TCountingListener listener;
  paper.AddListener(listener);
  TFailingStream failing;
  EXPECT_EQ("Stream read error", ErrorOf([&] { picture.SetImage("PngObject", failing); }));
  // The picture had an image before the call. It is gone although the new one never arrived, and
  // that loss is the one change the listener hears of.
  EXPECT_TRUE(picture.IsEmpty());
  EXPECT_EQ(1, listener.count);
}

TEST(GPOTest, ADamagedFormatNameLengthFailsOnReading) {
  TGPO picture;
  // The length in front of the name says 200 though only nine bytes follow. Loading takes the
  // block as it is; the length is looked at when the image is asked for.
  LoadRecord(GPORecord(Bytes().I32(200).Raw("PngObject"), std::string("\x03\x00", 2), 0, 0),
             picture);
  AnsiString format;
  TFastMemoryStream target;
  EXPECT_EQ("String size 200 is out of range 0...100.",
            ErrorOf([&] { picture.GetImage(format, target); }));
}

TEST(GPOTest, SourceDataIsKeptCompressedWithItsCrc) {
  // The product stays below 555 million, so it fits an int. The tail adds zero bytes and a 0xFF,
  // which the loop does not produce and which must survive at the very end.
  std::string source;
  for (int i = 0; i < 70000; ++i) source.push_back(static_cast<char>((i * 7919) % 251));
  source.append(std::string("\0\0\xFF", 3));
  for (const std::string& bytes : {source, std::string("x"), std::string()}) {
    TGPO picture;
    EXPECT_FALSE(picture.HasSourceData());
    EXPECT_EQ("", picture.GetSourceData());
    picture.SetSourceData(bytes);
    // Holds for the empty string as well: a source of no bytes counts as a source, unlike one that
    // was never set, though both read back as "".
    EXPECT_TRUE(picture.HasSourceData());
    EXPECT_EQ(static_cast<int32_t>(bytes.size()), picture.SourceSize());
    EXPECT_EQ(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())),
        picture.SourceCrc32());
    EXPECT_EQ(bytes, picture.GetSourceData());
  }
}

TEST(GPOTest, StrippedPicturesKeepTheirImageAndAnEmptySource) {
  auto picture = Picture();
  picture->SetSourceFormat("kvDrawing");
  picture->SetSourceData("the drawing");
  picture->StripEditorData();
  EXPECT_EQ("", picture->SourceFormat());
  EXPECT_EQ(0u, picture->SourceCrc32());
  EXPECT_EQ(0, picture->SourceSize());
  EXPECT_EQ("", picture->GetSourceData());
  EXPECT_FALSE(picture->IsEmpty());
  // Written like a picture that never had a source, with what zlib itself makes of nothing.
  EXPECT_EQ(papertest::RecordOf(*Picture()), papertest::RecordOf(*picture));
  // An empty source still has compressed data, the closing block of an empty deflate stream, and
  // not an empty string. Its CRC and size are 0.
  EXPECT_EQ(GPORecord(Bytes().Str("PngObject").Raw("\x89PNG"), ZlibRawDeflateOfNothing(), 0, 0),
            papertest::RecordOf(*picture, true));
}

TEST(GPOTest, DamagedSourceDataFailsWhenItIsAskedFor) {
  const std::string data = Bytes().Str("PngObject").Raw("x");
  const uint32_t crcOfAbc = 0x352441C2;  // CRC-32 of "abc"
  // "abc" as raw deflate data.
  const std::string abc("\x4B\x4C\x4A\x06\x00", 5);
  struct Case {
    std::string sourceData;
    uint32_t crc;
    const char* error;
  };
  // An empty error text stands for success. Flipping one bit of the CRC fails the comparison, as
  // does a CRC of 1 for no bytes, whose CRC is 0. Bytes that are no deflate data, data cut off
  // after 3 of 5 bytes and no data at all fail earlier, in decompression.
  const Case cases[] = {
      {abc, crcOfAbc, ""},
      {abc, crcOfAbc ^ 1, "CRC error on decompressing source data."},
      {std::string("\x03\x00", 2), 1, "CRC error on decompressing source data."},
      {"\xFF\xFF\xFF", crcOfAbc, "Decompression error."},
      {abc.substr(0, 3), crcOfAbc, "Decompression error."},
      {"", 0, "Decompression error."},
  };
  for (const Case& c : cases) {
    TGPO picture;
    // Loading succeeds in each case, since neither the compressed data nor the CRC is checked
    // until the source is asked for.
    LoadRecord(GPORecord(data, c.sourceData, c.crc, 3), picture);
    EXPECT_EQ(c.error, ErrorOf([&] { picture.GetSourceData(); })) << c.error;
  }
}

TEST(GPOTest, ChangesAreReportedToThePaper) {
  TPaper paper;
  auto& picture = dynamic_cast<TGPO&>(paper.Add(Picture()));
  TCountingListener listener;
  paper.AddListener(listener);
  TFastMemoryStream image;
  bagtest::Load(image, "y");
  picture.SetImage("JPEGImage", image);
  picture.SetSourceData("s");
  picture.SetSourceFormat("kvDrawing");
  picture.SetSourceFormat("kvDrawing");
  // Four calls but three reports: setting the source format to the value it already has changes
  // nothing.
  EXPECT_EQ(3, listener.count);
  picture.Assign(*Picture());
  EXPECT_EQ(4, listener.count) << "a picture in a paper reports a load";
}

// Sharing of picture bytes between pictures (SharedBytes.h).

// A picture record with bytes no other test uses, so that the process-wide table holds its blocks
// only for the pictures of this test.
std::string UniqueRecord(std::string_view tag, std::string_view source = "",
                         size_t pictureSize = 2000) {
  // The tag makes the bytes differ from test to test, and the loop then fills them up to the
  // wanted size.
  std::string bytes = "\x89PNG " + std::string(tag) + " ";
  for (size_t i = 0; bytes.size() < pictureSize; ++i) bytes.push_back(static_cast<char>(i * 31));
  TGPO picture;
  LoadRecord(GPORecord(Bytes().Str("PngObject").Raw(bytes), std::string("\x03\x00", 2), 0, 0),
             picture);
  if (!source.empty()) {
    picture.SetSourceFormat("kvDrawing");
    picture.SetSourceData(source);
  }
  // The local picture is destroyed on return, so the caller gets a record and no picture that
  // still holds its blocks.
  return papertest::RecordOf(picture, true);
}

std::string ImageOf(const TGPO& picture) {
  AnsiString format;
  TFastMemoryStream target;
  picture.GetImage(format, target);
  return format + ":" + papertest::Bytes(target);
}

TEST(GPOTest, PicturesOfTheSameBytesHoldOneBlock) {
  // Two loads and a clone are the ways to the same bytes compared here. The checks are on block
  // addresses, because equal contents in separate blocks would not be sharing.
  const std::string record = UniqueRecord("shared", "the drawing");
  TGPO first;
  TGPO second;
  LoadRecord(record, first);
  LoadRecord(record, second);
  const auto copy = Clone(first);
  ASSERT_NE(nullptr, first.DataBlock());
  ASSERT_NE(nullptr, first.SourceBlock());
  for (const TGPO* other : {&second, copy.get()}) {
    EXPECT_EQ(first.DataBlock(), other->DataBlock());
    EXPECT_EQ(first.SourceBlock(), other->SourceBlock());
  }
  // The table finds the block by its contents and returns the very one the pictures hold.
  EXPECT_EQ(first.DataBlock(), TBytesTable::Global().Find(first.DataBlock()->View()).get());

  // A picture given the same image by hand joins them; its bytes are compared, not its origin.
  AnsiString format;
  TFastMemoryStream image;
  second.GetImage(format, image);
  // GetImage left the position at the end, and SetImage reads from the current position.
  image.SetPosition(0);
  TGPO third;
  third.SetImage("PngObject", image);
  EXPECT_EQ(first.DataBlock(), third.DataBlock());
  // Every picture without a source, or stripped of it, holds the one empty source.
  TGPO stripped;
  LoadRecord(UniqueRecord("no source"), stripped);
  // The copy gives up its drawing and moves to the empty source, where it meets a picture loaded
  // without one.
  copy->StripEditorData();
  EXPECT_EQ(stripped.SourceBlock(), copy->SourceBlock());
  EXPECT_TRUE(stripped.HasSourceData()) << "a loaded picture has a source, if an empty one";
}

TEST(GPOTest, ChangingOnePictureLeavesTheOthersOfItsBlockAlone) {
  struct Case {
    const char* name;
    std::function<void(TGPO&)> change;
  };
  const Case cases[] = {
      {"SetImage",
       [](TGPO& picture) {
         TFastMemoryStream image;
         bagtest::Load(image, "other bytes");
         picture.SetImage("JPEGImage", image);
       }},
      {"SetSourceData", [](TGPO& picture) { picture.SetSourceData("another drawing"); }},
      {"StripEditorData", [](TGPO& picture) { picture.StripEditorData(); }},
      {"a failed SetImage",
       [](TGPO& picture) {
         TFailingStream failing;
         EXPECT_THROW(picture.SetImage("PngObject", failing), EReadError);
       }},
  };
  for (const Case& c : cases) {
    // The case name serves as the tag, so each case starts with blocks of its own.
    const std::string record = UniqueRecord(c.name, "the drawing");
    TGPO changed;
    TGPO kept;
    LoadRecord(record, changed);
    LoadRecord(record, kept);
    const std::string image = ImageOf(kept);
    c.change(changed);
    // A failed SetImage leaves the picture empty, and saving an empty picture throws, so that case
    // is compared as an empty string.
    EXPECT_NE(record, changed.IsEmpty() ? "" : papertest::RecordOf(changed, true)) << c.name;
    EXPECT_EQ(record, papertest::RecordOf(kept, true)) << c.name;
    EXPECT_EQ(image, ImageOf(kept)) << c.name;
    EXPECT_EQ("the drawing", kept.GetSourceData()) << c.name;
    EXPECT_EQ("kvDrawing", kept.SourceFormat()) << c.name;
  }
}

TEST(GPOTest, ABlockIsFreedWithItsLastPicture) {
  auto first = std::make_unique<TGPO>();
  LoadRecord(UniqueRecord("freed", "a drawing nobody else has"), *first);
  auto second = Clone(*first);
  // Kept as a weak pointer so that the test does not hold the block itself; the temporary shared
  // pointer from Find is gone at the end of the statement.
  const std::weak_ptr<const TSharedBytes> data =
      TBytesTable::Global().Find(first->DataBlock()->View());
  const std::weak_ptr<const TSharedBytes> source =
      TBytesTable::Global().Find(first->SourceBlock()->View());
  ASSERT_FALSE(data.expired());
  ASSERT_FALSE(source.expired());
  first.reset();
  EXPECT_FALSE(data.expired());
  // The clone was the last holder of the old source, so that block goes at once, while the image
  // block it also holds stays.
  second->SetSourceData("changed");
  EXPECT_TRUE(source.expired()) << "the old source had no picture left";
  EXPECT_FALSE(data.expired());
  second.reset();
  EXPECT_TRUE(data.expired());
}

// A target that, at its first piece, has another picture read in full into a stream of its own:
// the two reads of one block run interleaved.
class TInterleavingTarget : public TStream {
 public:
  std::string bytes;
  // Runs in the middle of the first Write, while the copy that called it is still under way.
  std::function<void()> on_first_write;

  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void* buffer, int32_t count) override {
    bytes.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
    // The callback is cleared before it is called, so it runs once and later pieces are only
    // collected.
    if (on_first_write) std::exchange(on_first_write, nullptr)();
    return count;
  }
  // Writing only appends, so the position reported is the end of what has been collected, whatever
  // was asked for.
  int64_t Seek(int64_t, TSeekOrigin) override { return static_cast<int64_t>(bytes.size()); }
};

TEST(GPOTest, InterleavedReadsOfOneBlockEachGetTheWholePicture) {
  // Larger than a copy's piece and than a memory stream's block, so each read takes many steps.
  const std::string record = UniqueRecord("interleaved", "", 70000);
  TGPO first;
  TGPO second;
  LoadRecord(record, first);
  LoadRecord(record, second);
  ASSERT_EQ(first.DataBlock(), second.DataBlock());
  const std::string whole = ImageOf(first);

  AnsiString outerFormat;
  AnsiString innerFormat;
  TInterleavingTarget outer;
  TInterleavingTarget inner;
  std::string record_inside;
  // Reads and saves the second picture completely while the first is still being copied. A read
  // position kept in the shared block would be moved here, and the outer read would go on from the
  // wrong place.
  outer.on_first_write = [&] {
    second.GetImage(innerFormat, inner);
    record_inside = papertest::RecordOf(second, true);
  };
  first.GetImage(outerFormat, outer);
  EXPECT_EQ(whole, outerFormat + ":" + outer.bytes);
  EXPECT_EQ(whole, innerFormat + ":" + inner.bytes);
  EXPECT_EQ(record, record_inside);
}

TEST(GPOTest, RecordsAreTheSameAfterReadingAndWritingAgain) {
  TGPO large;
  // Both the image and the source are tens of thousands of bytes long, so records that don't fit
  // into one small piece are covered too.
  LoadRecord(UniqueRecord("round trip", std::string(50000, 's'), 40000), large);
  // Besides ordinary records there are odd ones: an empty format name with no compressed source
  // data at all, and a format name with no image bytes after it. They must come back byte for
  // byte, since loading and saving don't interpret these blocks.
  const std::string records[] = {
      GPORecord(Bytes().Str("PngObject").Raw("x"), std::string("\x03\x00", 2), 0, 0),
      GPORecord(Bytes().Str("").Raw(std::string("\0\x01", 2)), "", 0, 0),
      GPORecord(Bytes().Str("PngObject"), std::string("\x4B\x4C\x4A\x06\x00", 5), 0x352441C2, 3),
      UniqueRecord("with a source", "the drawing"),
      papertest::RecordOf(large, true),
  };
  for (const std::string& record : records) {
    TGPO first;
    LoadRecord(record, first);
    const std::string written = papertest::RecordOf(first, true);
    EXPECT_EQ(record, written);
    TGPO second;
    LoadRecord(written, second);
    EXPECT_EQ(record, papertest::RecordOf(second, true));
    // The first picture is saved again after another was loaded from its record, so neither saving
    // nor sharing may have altered it.
    EXPECT_EQ(record, papertest::RecordOf(first, true)) << "writing twice gives the same";
  }
}

}  // namespace
}  // namespace kv
