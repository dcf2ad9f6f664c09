/*
 * Checks that a container appended to a player image reads back unchanged, and that damaged files
 * and unsuitable contents are refused with exact messages. Good files go through WriteContainer by
 * way of PlayerFile, while files with bad content are assembled by hand in PlayerFileAround.
 * OpenError turns either outcome of building a TContainerReader into a string, so that a table of
 * cases can compare it. Both kinds of file start from the same kPlayerImage, which lets a test
 * tell image bytes from container bytes.
 */
#include "player/ContainerReader.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <string>

#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/FastMemoryStream.h"
#include "persist/StreamIO.h"
#include "platform/Ripemd160.h"
#include "player/ContainerFormat.h"
#include "player/ContainerWriter.h"

namespace kv {
namespace {

// The literal is split after \x7F because a hex escape takes in every hex digit that follows, and
// the E of ELF is one. The length 23 is that byte plus 22 characters, so the image is 23 + 5000 =
// 5023 bytes long.
const std::string kPlayerImage = std::string(
                                     "\x7F"
                                     "ELF fake player image ",
                                     23) +
                                 std::string(5000, 'p');

// Commit has to come before the size is taken, so that the bytes copied out are those of the
// finished record.
std::string Record(const char* type, int32_t value) {
  TFastMemoryStream stream;
  TBagWriter writer(stream, type);
  writer.SetOmitPocket(true);
  writer.WriteFormat(1);
  writer.WriteInteger(value, "Value");
  writer.Commit();
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

TContainerContents Contents(AnsiString title = "\xD2\xE5\xF1\xF2") {  // "Тест"
  return {std::move(title), Record(kTestRecordType, 11), Record(kProfileRecordType, 22)};
}

std::string Bytes(TFastMemoryStream& stream) {
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

std::string PlayerFile(const TContainerContents& contents) {
  TFastMemoryStream player;
  player.WriteBuffer(kPlayerImage.data(), static_cast<int32_t>(kPlayerImage.size()));
  TFastMemoryStream file;
  WriteContainer(player, contents, file);
  return Bytes(file);
}

// A player file around a payload zlib stream given as it is, with a correct digest, so that the
// reader's checks after the digest can be reached with bad content.
std::string PlayerFileAround(const std::string& zlibStream, int64_t lengthAdjustment = 0) {
  std::string file = kPlayerImage;
  file.append(reinterpret_cast<const char*>(kPayloadMarker.data()), kPayloadMarker.size());
  file += zlibStream;
  // For a stream of n bytes, the adjustment -n - 10 gives 16 + n - n - 10 = 6. The sum may wrap in
  // unsigned arithmetic, but the cast keeps the low 32 bits, which are still right.
  const auto length = static_cast<uint32_t>(16 + zlibStream.size() + lengthAdjustment);
  file.append(reinterpret_cast<const char*>(&length), 4);
  // The digest is taken after the length field is appended, so a file with a wrong length still
  // carries a matching digest.
  const TRipemd160Digest digest = Ripemd160(file);
  file.append(reinterpret_cast<const char*>(digest.data()), digest.size());
  return file;
}

std::string Compress(const std::string& data) {
  // compressBound gives the worst case for the buffer; compress then overwrites size with the real
  // length, and the resize cuts off the rest.
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
           data.size());
  out.resize(size);
  return out;
}

std::string TitlePayload(int32_t length) {
  std::string payload(reinterpret_cast<const char*>(&length), 4);
  // The max keeps a negative length from becoming a huge size_t: for -1 the payload is just the
  // four length bytes.
  payload += std::string(static_cast<size_t>(std::max(length, 0)), 'T');
  return payload;
}

std::string OpenError(const std::string& file) {
  TFastMemoryStream stream;
  stream.WriteBuffer(file.data(), static_cast<int32_t>(file.size()));
  try {
    // Nothing is read from the reader here, so each expected error has to come out of its
    // constructor.
    TContainerReader reader(stream);
    return "(opened)";
  } catch (const std::exception& e) {
    return e.what();
  }
}

TEST(ContainerTest, AWrittenContainerReadsBackTitleAndRecords) {
  const TContainerContents contents = Contents();
  const std::string file = PlayerFile(contents);
  ASSERT_EQ(0, file.compare(0, kPlayerImage.size(), kPlayerImage)) << "the image is kept as is";

  TFastMemoryStream stream;
  stream.WriteBuffer(file.data(), static_cast<int32_t>(file.size()));
  TContainerReader reader(stream);
  EXPECT_EQ(contents.title, reader.Title());
  // The payload is one forward stream: each length must be read just before its record, and the
  // test before the profile.
  const int32_t testLength = ReadInt32(reader.Payload());
  EXPECT_EQ(contents.testRecord, ReadBytes(reader.Payload(), testLength));
  const int32_t profileLength = ReadInt32(reader.Payload());
  {
    TBagReader profile(reader.Payload(), profileLength);
    EXPECT_EQ(kProfileRecordType, profile.TypeName());
    profile.ReadFormat();
    EXPECT_EQ(22, profile.ReadInteger());
    profile.Commit();
  }
}

TEST(ContainerTest, TitlesOfZeroAndOneHundredBytesLoad) {
  for (const size_t length : {size_t{0}, size_t{100}}) {
    const std::string file = PlayerFile(Contents(AnsiString(length, '\xC0')));
    TFastMemoryStream stream;
    stream.WriteBuffer(file.data(), static_cast<int32_t>(file.size()));
    EXPECT_EQ(AnsiString(length, '\xC0'), TContainerReader(stream).Title());
  }
}

// Any single changed byte, in the image, the payload or the trailer, is found.
TEST(ContainerTest, EveryFlippedByteIsFound) {
  const std::string good = PlayerFile(Contents());
  for (size_t at = 0; at < good.size(); at += (at < kPlayerImage.size() ? 397 : 1)) {
    // A fresh copy each round keeps changes from piling up, and XOR with 1 always alters the byte,
    // so bad differs from good in exactly one place.
    std::string bad = good;
    bad[at] = static_cast<char>(bad[at] ^ 0x01);
    ASSERT_EQ("Файл поврежден.", OpenError(bad)) << "byte " << at;
  }
}

TEST(ContainerTest, DamagedContainers) {
  const std::string good = Compress(TitlePayload(4));
  struct Case {
    const char* what;
    std::string file;
    const char* error;
  };
  const Case cases[] = {
      {"a bare player", kPlayerImage, "Файл поврежден."},
      {"a file shorter than the trailer", "short", "Файл поврежден."},
      {"an empty file", "", "Файл поврежден."},
      {"PayloadLength one too big", PlayerFileAround(good, 1), "Файл поврежден."},
      {"PayloadLength one too small", PlayerFileAround(good, -1), "Файл поврежден."},
      {"PayloadLength beyond the file", PlayerFileAround(good, 1 << 30), "Файл поврежден."},
      {"PayloadLength below the marker size",
       PlayerFileAround(good, -static_cast<int>(good.size()) - 10), "Файл поврежден."},
      {"a truncated zlib stream", PlayerFileAround(good.substr(0, 2)), "Decompression error."},
      {"a stream that is not zlib", PlayerFileAround("not a zlib stream at all"),
       "Decompression error."},
      {"a 101-byte title", PlayerFileAround(Compress(TitlePayload(101))),
       "String size 101 is out of range 0...100."},
      {"a negative title length", PlayerFileAround(Compress(TitlePayload(-1))),
       "String size -1 is out of range 0...100."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, OpenError(c.file)) << c.what;
}

TEST(ContainerTest, TheWriterRefusesWhatCannotFormAContainer) {
  const auto error = [](const TContainerContents& contents) {
    try {
      CheckContainerContents(contents);
      return std::string("(accepted)");
    } catch (const EContainerError& e) {
      // Only EContainerError is caught. A record reader's own exception would escape and fail the
      // test, so the garbage case also shows that such an error is wrapped.
      return std::string(e.what());
    }
  };
  EXPECT_EQ("The title is 101 bytes long; at most 100 bytes fit.",
            error(Contents(AnsiString(101, 'x'))));
  TContainerContents swapped = Contents();
  std::swap(swapped.testRecord, swapped.profileRecord);
  EXPECT_EQ("The test is a \"kvTestProfile\" record, not \"kvTest\".", error(swapped));
  TContainerContents trailing = Contents();
  trailing.profileRecord += "xx";
  EXPECT_EQ("The profile has 2 bytes after its record.", error(trailing));
  TContainerContents garbage = Contents();
  garbage.testRecord = "garbage!";
  EXPECT_EQ("The test is not a valid record: Incorrect object data block.", error(garbage));
  // Unaltered contents pass, so the refusals above come from the one change made in each case.
  EXPECT_EQ("(accepted)", error(Contents()));
}

}  // namespace
}  // namespace kv
