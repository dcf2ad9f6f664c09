// The records of the paper and its objects: their layout, round trips, the older formats and
// damaged input.
#include "paper/Paper.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "../persist/BagTestBytes.h"
#include "PaperTestUtil.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ZlibStream.h"

namespace kv {
namespace {

using bagtest::Bytes;
using papertest::A;
using papertest::Describe;
using papertest::ErrorOf;
using papertest::LoadRecord;
using papertest::MakePaper;
using papertest::Picture;
using papertest::RecordOf;
using papertest::TCountingListener;

// Builds the record of one paper object. Two format numbers lead its data, one for the part the
// objects share and one for the class itself, so a test can age or advance either alone. The
// class's own values follow as raw bytes.
std::string ObjectRecord(std::string_view type, uint16_t objectFormat, uint16_t format,
                         std::string_view rest = {}) {
  return bagtest::Record(type, Bytes().U16(objectFormat).U16(format).Raw(rest));
}

// Builds a paper's record: the format, the object count, then the objects' whole records end to
// end. The count comes from the vector, so a test that needs a wrong count has to alter the bytes
// afterwards.
std::string PaperRecord(uint16_t format, const std::vector<std::string>& objects) {
  Bytes data;
  data.U16(format).I32(static_cast<int64_t>(objects.size()));
  for (const std::string& object : objects) data.Raw(object);
  return bagtest::Record("Paper", data);
}

std::string TPORecord(std::string_view text) {
  return ObjectRecord("TPO", 1, 1, Bytes().Str(text));
}

// Without a pocket the values are told apart by order alone, so a value added, dropped or moved in
// a writer changes these bytes.
TEST(PaperRecordTest, RecordsWithoutPocketHoldTheValuesInOrder) {
  auto paper = MakePaper("[ab]/");
  paper->Add(Picture("PngObject", "\x89PNG"));
  // Index 2 is the picture, after the run and the line break. Its five values are written even
  // with no source: the strings and numbers are then empty or 0, but SourceData still holds a
  // two-byte deflate stream.
  paper->Objects(2).StripEditorData();
  // The image is one string value: the class name with its own length, then the image bytes, which
  // run to the end of the outer string.
  const std::string picture = Bytes().Str("PngObject").Raw("\x89PNG");
  const std::string expected = PaperRecord(
      2, {TPORecord("ab"), ObjectRecord("LPO", 1, 1),
          ObjectRecord("GPO", 1, 2,
                       Bytes()
                           .Str(picture)                     // Data
                           .Str("")                          // SourceFormat
                           .Str(std::string("\x03\x00", 2))  // SourceData: deflate of nothing
                           .I32(0)                           // SourceCrc32
                           .I32(0))});                       // SourceSize
  EXPECT_EQ(expected, RecordOf(*paper, true));
}

// A sticker's number is the offset of its value from the start of the record's data. In the run
// the two formats take bytes 0 to 3, so Text stands at 4; in the paper the count follows the
// format at 2 and the first object's record starts at 6.
TEST(PaperRecordTest, ThePocketNamesEveryValue) {
  auto paper = MakePaper("[ab]");
  const std::string run =
      bagtest::Record("TPO", Bytes().U16(1).U16(1).Str("ab"),
                      bagtest::Pocket(3, Bytes()
                                             .Sticker("ELEM", {"FMT"}, 0)
                                             .Sticker("ELEM", {"FMT"}, 2)
                                             .Sticker("ELEM", {"STR", "Text"}, 4)));
  const std::string expected =
      bagtest::Record("Paper", Bytes().U16(2).I32(1).Raw(run),
                      bagtest::Pocket(3, Bytes()
                                             .Sticker("ELEM", {"FMT"}, 0)
                                             .Sticker("ELEM", {"INT", "ObjectCount"}, 2)
                                             .Sticker("OBJ ", {"Objects[0]"}, 6)));
  EXPECT_EQ(expected, RecordOf(*paper));

  // The offsets follow from the lengths. Data starts at 4 and takes 4 bytes of length, 4 more for
  // the name's length and the 9 letters of the name, with no image bytes, which puts SourceFormat
  // at 21. The empty string there takes 4 bytes, SourceData 4 + 2 and SourceCrc32 4, giving 25, 31
  // and 35.
  TGPO picture;
  TFastMemoryStream image;
  picture.SetImage("JPEGImage", image);
  TFastMemoryStream stream;
  SaveObject(picture, stream, false);
  stream.SetPosition(0);
  TBagReader reader(stream, stream.Size());
  const std::string bytes = papertest::Bytes(stream);
  // The pocket follows the data, so cutting at DataStart plus DataSize leaves the stickers alone,
  // and the header and values need not be spelled out.
  const std::string stickers =
      bytes.substr(static_cast<size_t>(reader.DataStart() + reader.DataSize()));
  EXPECT_EQ(bagtest::Pocket(7, Bytes()
                                   .Sticker("ELEM", {"FMT"}, 0)
                                   .Sticker("ELEM", {"FMT"}, 2)
                                   .Sticker("ELEM", {"BIN", "Data"}, 4)
                                   .Sticker("ELEM", {"STR", "SourceFormat"}, 21)
                                   .Sticker("ELEM", {"BIN", "SourceData"}, 25)
                                   .Sticker("ELEM", {"CRD", "SourceCrc32"}, 31)
                                   .Sticker("ELEM", {"INT", "SourceSize"}, 35)),
            stickers);
}

TEST(PaperRecordTest, EveryKindSurvivesARoundTripByteForByte) {
  auto source = MakePaper("[" + A("Вопрос №1") + "]//[b]");
  // The length is passed because the last two of the ten bytes are zero, where a plain literal
  // would end. They show that image bytes are carried by length.
  auto picture = Picture("PngObject", std::string("\x89PNG\r\n\x1A\n\0\0", 10));
  picture->SetSourceFormat("kvDrawing");
  picture->SetSourceData(std::string(5000, '\x07') + "tail");
  // Inserted at 1, this picture stands before the two breaks; the objects added after it take
  // indexes 5 and 6. The casts below rely on 1 being the picture with a source and 5 the one
  // without.
  source->Insert(std::move(picture), 1);
  source->Add(Picture("JPEGImage", "\xFF\xD8\xFF"));
  source->Add(std::make_unique<TTPO>(""));

  // Saving the loaded copy must give the same bytes with and without a pocket, so loading may not
  // depend on the stickers. The value checks that follow catch a mistake that reading and writing
  // share, which equal bytes would hide.
  for (const bool omitPocket : {false, true}) {
    const std::string record = RecordOf(*source, omitPocket);
    TPaper copy;
    LoadRecord(record, copy);
    EXPECT_EQ(record, RecordOf(copy, omitPocket));
    EXPECT_EQ("[" + A("Вопрос №1") + "]#//[b]#[]", Describe(copy));
    EXPECT_EQ(3, copy.TextObjectCount());

    const auto& loaded = dynamic_cast<const TGPO&>(copy.Objects(1));
    AnsiString format;
    TFastMemoryStream image;
    loaded.GetImage(format, image);
    EXPECT_EQ("PngObject", format);
    EXPECT_EQ(std::string("\x89PNG\r\n\x1A\n\0\0", 10), papertest::Bytes(image));
    EXPECT_EQ("kvDrawing", loaded.SourceFormat());
    // 5000 + 4 bytes: the size is that of the source as given, not of its compressed form.
    EXPECT_EQ(5004, loaded.SourceSize());
    EXPECT_EQ(std::string(5000, '\x07') + "tail", loaded.GetSourceData());
    const auto& withoutSource = dynamic_cast<const TGPO&>(copy.Objects(5));
    EXPECT_EQ("", withoutSource.GetSourceData());
    EXPECT_EQ(0, withoutSource.SourceSize());
  }
}

TEST(PaperRecordTest, OlderPaperFormatsLoad) {
  struct Case {
    uint16_t format;
    const char* paper;
    const char* expected;
  };
  // Format 1 joins a text run to the run before it with one space; 0 and 2 keep runs apart.
  const Case cases[] = {
      {1, "[a][b]/[c][d][e]", "[a b]/[c d e]"},
      {1, "#[a][b]", "#[a b]"},
      {1, "[a]#[b]/[c]", "[a]#[b]/[c]"},
      {1, "[][]", "[ ]"},
      {0, "[a][b]", "[a][b]"},
      {2, "[a][b]", "[a][b]"},
  };
  for (const Case& c : cases) {
    auto source = MakePaper(c.paper);
    std::vector<std::string> objects;
    // The objects keep their current records, so only the paper's own format differs between cases
    // and the joining comes from loading the paper. The space goes in even between empty runs,
    // which is why [][] becomes one run holding a space.
    for (int i = 0; i < source->Count(); ++i) objects.push_back(RecordOf(source->Objects(i)));
    // The paper starts with a run of its own, so a load that added to the old content instead of
    // replacing it would show in Describe.
    auto paper = MakePaper("[old]");
    TCountingListener listener;
    paper->AddListener(listener);
    LoadRecord(PaperRecord(c.format, objects), *paper);
    EXPECT_EQ(c.expected, Describe(*paper)) << "format " << c.format << ": " << c.paper;
    EXPECT_EQ(1, listener.count) << "a load is heard once, the clearing included";
  }
}

TEST(PaperRecordTest, FormatZeroObjectsLoad) {
  // The two format numbers are read independently: the third record pairs object format 1 with
  // class format 0. A run's text has the same layout in class formats 0 and 1, a length and the
  // bytes.
  const std::string record =
      PaperRecord(2, {ObjectRecord("TPO", 0, 0, Bytes().Str("zero")), ObjectRecord("LPO", 0, 0),
                      ObjectRecord("tpo", 1, 0, Bytes().Str("lower")), ObjectRecord("lPo", 1, 1)});
  TPaper paper;
  LoadRecord(record, paper);
  EXPECT_EQ("[zero]/[lower]/", Describe(paper)) << "type names match in any letter case";
}

TEST(PaperRecordTest, NewerFormatsAndUnknownObjectsAreRefused) {
  struct Case {
    const char* name;
    std::string record;
    std::string error;
  };
  const std::string unknown(papertest::kUnknownFormat);
  // Formats 3 for the paper and the picture, and 2 for the shared object part, the run and the
  // line break, are each one above the highest accepted. Byte 23 is the low byte of the object
  // count: raised from 1 to 2, it sends the loader after a second record where the data has ended.
  // The short text declares 3 bytes and has 2.
  const Case cases[] = {
      {"paper 3", PaperRecord(3, {}), unknown},
      {"object level 2", PaperRecord(2, {ObjectRecord("TPO", 2, 1, Bytes().Str("a"))}), unknown},
      {"TPO 2", PaperRecord(2, {ObjectRecord("TPO", 1, 2, Bytes().Str("a"))}), unknown},
      {"LPO 2", PaperRecord(2, {ObjectRecord("LPO", 1, 2)}), unknown},
      {"GPO 3", PaperRecord(2, {ObjectRecord("GPO", 1, 3)}), unknown},
      {"a paper inside", PaperRecord(2, {PaperRecord(2, {})}),
       "Unknown paper object class: \"Paper\"."},
      {"a Cyrillic name", PaperRecord(2, {bagtest::Record(A("Картинка"), "")}),
       "Unknown paper object class: \"Картинка\"."},
      {"more objects than records", PaperRecord(2, {TPORecord("a")}).replace(23, 1, "\x02"),
       "Insufficient data: 4 byte(s) needed, 0 available."},
      {"a short text", PaperRecord(2, {ObjectRecord("TPO", 1, 1, Bytes().I32(3).Raw("ab"))}),
       "Insufficient data when reading \"TPO\": 3 byte(s) needed, 2 available."},
  };
  for (const Case& c : cases) {
    TPaper paper;
    EXPECT_EQ(c.error, ErrorOf([&] { LoadRecord(c.record, paper); })) << c.name;
    // A failed load must leave no update open, or the paper would go on holding back notices of
    // later changes.
    EXPECT_EQ(0, paper.UpdateCount()) << c.name;
  }
}

// Every cut through a record fails with an error of the record layer; none reads beyond the
// bytes there are.
TEST(PaperRecordTest, TruncatedRecordsFail) {
  auto source = MakePaper("[ab]/");
  auto picture = Picture();
  picture->SetSourceData("source");
  source->Add(std::move(picture));
  const std::string record = RecordOf(*source);
  // The loop stops below the full length, so each case lacks at least one byte; length 0 is an
  // empty stream. A new paper for each cut keeps one failure from colouring the next.
  for (size_t length = 0; length < record.size(); ++length) {
    TPaper paper;
    TFastMemoryStream stream;
    stream.WriteBuffer(record.data(), static_cast<int32_t>(length));
    stream.SetPosition(0);
    EXPECT_THROW(LoadObject(stream, stream.Size(), paper), Exception) << length;
    EXPECT_EQ(0, paper.UpdateCount());
  }
  // The total size counts what follows the record's first 17 bytes. With the last byte cut off,
  // totalSize - 1 bytes are left there, and the message names both numbers.
  const auto totalSize = static_cast<int32_t>(record.size() - 17);
  TPaper paper;
  EXPECT_EQ(
      fmt::format("Read error: bad total size {} (greater than {}).", totalSize, totalSize - 1),
      ErrorOf([&] { LoadRecord(record.substr(0, record.size() - 1), paper); }));
}

TEST(PaperRecordTest, OlderPictureFormatsConvertTheirZlibSource) {
  const std::string source = "the source document, " + std::string(3000, 'x');
  TFastMemoryStream zlib;
  {
    TCompressionStream compressor(2, false, false, zlib);
    compressor.WriteBuffer(source.data(), static_cast<int32_t>(source.size()));
    // Finish writes the end of the zlib stream; without it the bytes taken below would be
    // incomplete.
    compressor.Finish();
  }
  const std::string zlibBytes = papertest::Bytes(zlib);
  const std::string picture = Bytes().Str("PngObject").Raw("img");
  // Formats 0 and 1 share a layout: the image, the source format and a whole zlib stream, with no
  // size or checksum beside it. The loader has to work these out from the data; the size here is
  // 21 + 3000 = 3021.
  for (const uint16_t format : {uint16_t{0}, uint16_t{1}}) {
    TGPO gpo;
    LoadRecord(ObjectRecord("GPO", 1, format, Bytes().Str(picture).Str("kvDrawing").Str(zlibBytes)),
               gpo);
    EXPECT_EQ("kvDrawing", gpo.SourceFormat());
    EXPECT_EQ(static_cast<int32_t>(source.size()), gpo.SourceSize());
    EXPECT_EQ(source, gpo.GetSourceData());
    // Written again, it is a current record whose source is the raw deflate data of the old one.
    const std::string raw = zlibBytes.substr(2, zlibBytes.size() - 6);
    // A zlib stream is a 2-byte header, the deflate data and a 4-byte checksum, so raw starts at
    // byte 2 and is 6 bytes shorter. Equal records then show that the old data was carried over as
    // it was, not compressed anew.
    TGPO expected;
    LoadRecord(ObjectRecord("GPO", 1, 2,
                            Bytes()
                                .Str(picture)
                                .Str("kvDrawing")
                                .Str(raw)
                                .I32(gpo.SourceCrc32())
                                .I32(static_cast<int64_t>(source.size()))),
               expected);
    EXPECT_EQ(RecordOf(expected), RecordOf(gpo)) << format;
    EXPECT_EQ(source, expected.GetSourceData());
  }
}

TEST(PaperRecordTest, DamagedOlderPictureSourcesFail) {
  struct Case {
    std::string block;
    const char* error;
  };
  // Header and trailer need 6 bytes, so blocks of 0 and 5 bytes are refused as no zlib stream,
  // while one of exactly 6 gets as far as the decompressor and fails there. The explicit lengths
  // keep the zero bytes of the literals.
  const Case cases[] = {
      {"", "GPO.LoadData: Invalid zlib stream."},
      {std::string("\x78\x9C\x03\x00\x00", 5), "GPO.LoadData: Invalid zlib stream."},
      // No deflate data between the header and the trailer.
      {std::string("\x78\x9C\x00\x00\x00\x01", 6), "Decompression error."},
      // A block of the reserved type.
      {std::string("\x78\x9C\xFF\xFF\x00\x00\x00\x01", 8), "Decompression error."},
      // The deflate data of "abc" without its end.
      {std::string("\x78\x9C\x4B\x4C\x00\x00\x00\x01", 8), "Decompression error."},
  };
  for (const Case& c : cases) {
    TGPO gpo;
    const std::string record = ObjectRecord(
        "GPO", 1, 1, Bytes().Str(Bytes().Str("PngObject").Raw("x")).Str("").Str(c.block));
    EXPECT_EQ(c.error, ErrorOf([&] { LoadRecord(record, gpo); })) << c.block.size();
    // The picture may take the source over only once it has decompressed, so a failed load leaves
    // none behind.
    EXPECT_FALSE(gpo.HasSourceData());
  }
}

}  // namespace
}  // namespace kv
