#include "paper/GPO.h"

#include <limits>

#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"
#include "persist/StreamIO.h"
#include "persist/ZlibStream.h"

namespace kv {

namespace {

constexpr int kDefaultCompression = 2;  // TCompressionStream's index of zlib's default level
constexpr int32_t kInflateBlock = 4096;
constexpr int64_t kZlibHeaderSize = 2;
constexpr int64_t kZlibTrailerSize = 4;  // Adler-32

// Reads a binary block of the record and interns it. The block is read into a buffer kept for
// the next picture, so that bytes already held (the usual case: the student's copy of a question,
// a diagram shown by many questions) cost no allocation of their own.
TSharedBytesPtr ReadInterned(TBagReader& reader, bool emptyIsNone) {
  constexpr size_t kKeptBuffer = 1 << 20;  // a rare huge picture does not stay in memory twice
  thread_local std::string buffer;
  buffer.clear();
  TByteSinkStream sink(buffer);
  reader.ReadBinary(sink);
  TSharedBytesPtr block;
  if (!buffer.empty() || !emptyIsNone) block = TBytesTable::Global().Intern(buffer);
  if (buffer.capacity() > kKeptBuffer) std::string().swap(buffer);
  return block;
}

// What the compressor writes for no bytes at all: one final block with fixed codes holding only
// its end code. Every picture of a test loses its source this way when the session's copies are
// made, and setting up a compressor for nothing costs far more than the rest of that.
constexpr std::string_view kDeflatedNothing("\x03\x00", 2);

struct TDeflated {
  TSharedBytesPtr data;
  uint32_t crc32 = 0;
};

TDeflated DeflateRaw(std::string_view bytes) {
  KV_ASSERT(bytes.size() <= static_cast<size_t>(std::numeric_limits<int32_t>::max()));
  if (bytes.empty())
    return {TBytesTable::Global().Intern(kDeflatedNothing)};  // CRC-32 of nothing: 0
  std::string deflated;
  TByteSinkStream sink(deflated);
  TCompressionStream compressor(kDefaultCompression, false, true, sink);
  compressor.StartCrc();
  compressor.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  compressor.Finish();
  return {TBytesTable::Global().Intern(deflated), compressor.Crc()};
}

struct TInflated {
  uint32_t crc32 = 0;
  int32_t size = 0;
};

// Inflates the raw deflate data `deflated`, handing the output to `sink` block by block. Output
// beyond what a 32-bit size can describe is treated as damaged data, so that a hostile record
// cannot run the count over.
template <typename Sink>
TInflated InflateRaw(std::string_view deflated, Sink&& sink) {
  TByteViewStream source(deflated);
  TDecompressionStream decompressor(source, true);
  decompressor.StartCrc();
  char block[kInflateBlock];
  for (;;) {
    const int32_t done = decompressor.Read(block, kInflateBlock);
    if (done <= 0) break;
    if (decompressor.TotalUncompressed() > std::numeric_limits<int32_t>::max())
      throw EDecompressionError("Decompression error.");
    sink(block, done);
  }
  return {decompressor.Crc(), static_cast<int32_t>(decompressor.TotalUncompressed())};
}

}  // namespace

TGPO::TGPO() = default;

TGPO::~TGPO() = default;

bool TGPO::IsEmpty() const { return data_ == nullptr || data_->Size() == 0; }

void TGPO::GetImage(AnsiString& format, TStream& stream) const {
  KV_ASSERT(!IsEmpty());
  // A view of its own: another picture may be reading the same block.
  TByteViewStream view(data_->View());
  format = ReadLString(view, kMaxFormatLength);
  CopyRest(view, stream);
}

void TGPO::SetImage(const AnsiString& format, TStream& stream) {
  KV_ASSERT(format.size() <= static_cast<size_t>(kMaxFormatLength));
  data_.reset();
  try {
    std::string bytes;
    TByteSinkStream sink(bytes);
    WriteLString(sink, format);
    CopyRest(stream, sink);
    data_ = TBytesTable::Global().Intern(bytes);
  } catch (...) {
    NotifyChanged();
    throw;
  }
  NotifyChanged();
}

void TGPO::SetSourceFormat(const AnsiString& format) {
  if (format == source_format_) return;
  source_format_ = format;
  NotifyChanged();
}

void TGPO::SetSourceData(std::string_view bytes) {
  try {
    TDeflated deflated = DeflateRaw(bytes);
    source_ = std::move(deflated.data);
    source_crc32_ = deflated.crc32;
    source_size_ = static_cast<int32_t>(bytes.size());
  } catch (...) {
    source_.reset();
    source_crc32_ = 0;
    source_size_ = 0;
    NotifyChanged();
    throw;
  }
  NotifyChanged();
}

std::string TGPO::GetSourceData() const {
  std::string bytes;
  if (source_ == nullptr) return bytes;
  const TInflated inflated = InflateRaw(
      source_->View(), [&](const char* block, int32_t count) { bytes.append(block, count); });
  if (inflated.crc32 != source_crc32_)
    throw EDecompressionError("CRC error on decompressing source data.");
  return bytes;
}

void TGPO::StripEditorData() {
  SetSourceData({});
  SetSourceFormat({});
}

void TGPO::SaveToBag(TBagWriter& writer) const {
  TPaperObject::SaveToBag(writer);
  KV_ASSERT(!IsEmpty());
  writer.WriteFormat(2);
  TByteViewStream data(data_->View());
  writer.WriteBinary(data, "Data");
  writer.WriteString(source_format_, "SourceFormat");
  // A picture without a source is written as one whose source is empty.
  TByteViewStream source(source_ != nullptr ? source_->View() : kDeflatedNothing);
  writer.WriteBinary(source, "SourceData");
  writer.WriteCardinal(source_ != nullptr ? source_crc32_ : 0, "SourceCrc32");
  writer.WriteInteger(source_ != nullptr ? source_size_ : 0, "SourceSize");
}

void TGPO::LoadFromBag(TBagReader& reader) {
  TPaperObject::LoadFromBag(reader);
  const uint16_t format = reader.ReadFormat();
  CheckFormat(format <= 2);
  data_.reset();
  data_ = ReadInterned(reader, true);
  source_format_ = reader.ReadString();
  source_.reset();
  try {
    if (format < 2) {
      // The older formats kept the source as a complete zlib stream.
      std::string zlib;
      TByteSinkStream sink(zlib);
      reader.ReadBinary(sink);
      if (zlib.size() < static_cast<size_t>(kZlibHeaderSize + kZlibTrailerSize))
        throw EDecompressionError("GPO.LoadData: Invalid zlib stream.");
      const std::string_view deflated = std::string_view(zlib).substr(
          kZlibHeaderSize, zlib.size() - kZlibHeaderSize - kZlibTrailerSize);
      const TInflated inflated = InflateRaw(deflated, [](const char*, int32_t) {});
      source_ = TBytesTable::Global().Intern(deflated);
      source_crc32_ = inflated.crc32;
      source_size_ = inflated.size;
    } else {
      source_ = ReadInterned(reader, false);
      source_crc32_ = reader.ReadCardinal();
      source_size_ = reader.ReadInteger();
    }
  } catch (...) {
    source_.reset();
    source_crc32_ = 0;
    source_size_ = 0;
    throw;
  }
  NotifyChanged();
}

}  // namespace kv
