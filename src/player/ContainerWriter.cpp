#include "player/ContainerWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "persist/BagReader.h"
#include "persist/FastMemoryStream.h"
#include "persist/ReadOnlyFileStream.h"
#include "persist/StreamIO.h"
#include "persist/ZlibStream.h"
#include "platform/Ripemd160.h"
#include "player/ContainerFormat.h"

namespace kv {

namespace {

// Passes every byte on to the target and hashes it on the way, so that the digest is made in the
// same pass as the file.
class THashingWriter : public TStream {
 public:
  explicit THashingWriter(TStream& target) : target_(target) {}

  int32_t Read(void*, int32_t) override { RaiseInvalidStreamOperation(); }
  int32_t Write(const void* buffer, int32_t count) override {
    target_.WriteBuffer(buffer, count);
    if (count > 0) hasher_.Update(buffer, static_cast<size_t>(count));
    written_ += std::max(count, 0);
    return count;
  }
  // Only the position query, which the compression stream's callers do not need but TStream
  // offers.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    if (offset != 0 || origin != TSeekOrigin::Current) RaiseInvalidStreamOperation();
    return written_;
  }

  int64_t Written() const { return written_; }
  TRipemd160Digest Digest() { return hasher_.Final(); }

 private:
  TStream& target_;
  TRipemd160 hasher_;
  int64_t written_ = 0;
};

void CheckRecord(const std::string& record, const char* type, const char* what) {
  TFastMemoryStream stream;
  stream.WriteBuffer(record.data(), static_cast<int32_t>(record.size()));
  stream.SetPosition(0);
  try {
    TBagReader reader(stream, stream.Size());
    if (reader.TypeName() != type)
      throw EContainerError(
          fmt::format("The {} is a \"{}\" record, not \"{}\".", what, reader.TypeName(), type));
    const int64_t length = reader.DataStart() + reader.TotalSize() - 4;
    if (length != stream.Size())
      throw EContainerError(
          fmt::format("The {} has {} bytes after its record.", what, stream.Size() - length));
  } catch (const EContainerError&) {
    throw;
  } catch (const Exception& e) {
    throw EContainerError(fmt::format("The {} is not a valid record: {}", what, e.what()));
  }
}

void WriteRecord(TStream& stream, const std::string& record) {
  WriteInt32(stream, static_cast<int32_t>(record.size()));
  stream.WriteBuffer(record.data(), static_cast<int32_t>(record.size()));
}

}  // namespace

void CheckContainerContents(const TContainerContents& contents) {
  if (contents.title.size() > kMaxContainerTitleLength)
    throw EContainerError(fmt::format("The title is {} bytes long; at most {} bytes fit.",
                                      contents.title.size(), kMaxContainerTitleLength));
  CheckRecord(contents.testRecord, kTestRecordType, "test");
  CheckRecord(contents.profileRecord, kProfileRecordType, "profile");
}

void WriteContainer(TStream& player, const TContainerContents& contents, TStream& target) {
  CheckContainerContents(contents);
  THashingWriter out(target);
  player.SetPosition(0);
  CopyRest(player, out);
  out.WriteBuffer(kPayloadMarker.data(), static_cast<int32_t>(kPayloadMarker.size()));

  const int64_t streamStart = out.Written();
  {
    TCompressionStream payload(3, true, false, out);
    WriteLString(payload, contents.title);
    WriteRecord(payload, contents.testRecord);
    WriteRecord(payload, contents.profileRecord);
    payload.Finish();
  }
  const int64_t payloadLength =
      static_cast<int64_t>(kPayloadMarker.size()) + out.Written() - streamStart;
  if (payloadLength > UINT32_MAX) throw EContainerError("The test is too large for a container.");
  WriteUInt32(out, static_cast<uint32_t>(payloadLength));
  const TRipemd160Digest digest = out.Digest();
  target.WriteBuffer(digest.data(), static_cast<int32_t>(digest.size()));
}

void WritePlayerFile(const std::string& playerPath, const TContainerContents& contents,
                     const std::string& outPath) {
  TReadOnlyFileStream player(playerPath);
  TFastMemoryStream file;
  WriteContainer(player, contents, file);

  std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
  if (!out) throw Exception("Cannot create file \"" + outPath + "\".");
  file.SetPosition(0);
  char block[65536];
  for (int32_t got; (got = file.Read(block, sizeof block)) > 0;) out.write(block, got);
  out.close();
  if (!out) throw Exception("Cannot write file \"" + outPath + "\".");
  std::filesystem::permissions(outPath, std::filesystem::status(playerPath).permissions());
}

}  // namespace kv
