// Pictures: the stored picture bytes and the compressed source document with its CRC.
#include "paper/GPO.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "../persist/BagTestBytes.h"
#include "PaperTestUtil.h"
#include "persist/BagReader.h"
#include "persist/Exception.h"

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
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return "no compressor";
  unsigned char out[16];
  stream.next_out = out;
  stream.avail_out = sizeof out;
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
  bagtest::Load(image, std::string("skipPICTURE\0BYTES", 17));
  image.SetPosition(4);
  picture.SetImage("PngObject", image);
  EXPECT_FALSE(picture.IsEmpty());

  TFastMemoryStream target;
  bagtest::Load(target, ">>");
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
  auto& picture = dynamic_cast<TGPO&>(paper.Add(Picture()));
  TCountingListener listener;
  paper.AddListener(listener);
  TFailingStream failing;
  EXPECT_EQ("Stream read error", ErrorOf([&] { picture.SetImage("PngObject", failing); }));
  EXPECT_TRUE(picture.IsEmpty());
  EXPECT_EQ(1, listener.count);
}

TEST(GPOTest, ADamagedFormatNameLengthFailsOnReading) {
  TGPO picture;
  LoadRecord(GPORecord(Bytes().I32(200).Raw("PngObject"), std::string("\x03\x00", 2), 0, 0),
             picture);
  AnsiString format;
  TFastMemoryStream target;
  EXPECT_EQ("String size 200 is out of range 0...100.",
            ErrorOf([&] { picture.GetImage(format, target); }));
}

TEST(GPOTest, SourceDataIsKeptCompressedWithItsCrc) {
  std::string source;
  for (int i = 0; i < 70000; ++i) source.push_back(static_cast<char>((i * 7919) % 251));
  source.append(std::string("\0\0\xFF", 3));
  for (const std::string& bytes : {source, std::string("x"), std::string()}) {
    TGPO picture;
    EXPECT_FALSE(picture.HasSourceData());
    EXPECT_EQ("", picture.GetSourceData());
    picture.SetSourceData(bytes);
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
  EXPECT_EQ(3, listener.count);
  picture.Assign(*Picture());
  EXPECT_EQ(4, listener.count) << "a picture in a paper reports a load";
}

}  // namespace
}  // namespace kv
