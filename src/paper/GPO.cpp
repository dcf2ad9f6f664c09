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

struct TDeflated {
  std::unique_ptr<TFastMemoryStream> data;
  uint32_t crc32 = 0;
};

// What the compressor writes for no bytes at all: one final block with fixed codes holding only
// its end code. Every picture of a test loses its source this way when the session's copies are
// made, and setting up a compressor for nothing costs far more than the rest of that.
constexpr char kDeflatedNothing[] = {0x03, 0x00};

TDeflated DeflateRaw(std::string_view bytes) {
  KV_ASSERT(bytes.size() <= static_cast<size_t>(std::numeric_limits<int32_t>::max()));
  TDeflated result{std::make_unique<TFastMemoryStream>()};
  if (bytes.empty()) {  // the CRC-32 of nothing is 0
    result.data->WriteBuffer(kDeflatedNothing, sizeof kDeflatedNothing);
    result.data->Compact();
    return result;
  }
  TCompressionStream compressor(kDefaultCompression, false, true, *result.data);
  compressor.StartCrc();
  compressor.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  compressor.Finish();
  result.crc32 = compressor.Crc();
  result.data->Compact();
  return result;
}

struct TInflated {
  uint32_t crc32 = 0;
  int32_t size = 0;
};

// Inflates the raw deflate data in `source` from its start, handing the output to `sink` block by
// block. Output beyond what a 32-bit size can describe is treated as damaged data, so that a
// hostile record cannot run the count over.
template <typename Sink>
TInflated InflateRaw(TStream& source, Sink&& sink) {
  source.SetPosition(0);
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

TGPO::TGPO() : data_(std::make_unique<TFastMemoryStream>()) {}

TGPO::~TGPO() = default;

bool TGPO::IsEmpty() const { return data_->Size() == 0; }

void TGPO::GetImage(AnsiString& format, TStream& stream) const {
  KV_ASSERT(!IsEmpty());
  data_->SetPosition(0);
  format = ReadLString(*data_, kMaxFormatLength);
  CopyRest(*data_, stream);
}

void TGPO::SetImage(const AnsiString& format, TStream& stream) {
  KV_ASSERT(format.size() <= static_cast<size_t>(kMaxFormatLength));
  try {
    data_->SetSize(0);
    WriteLString(*data_, format);
    CopyRest(stream, *data_);
    data_->Compact();
  } catch (...) {
    data_->SetSize(0);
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
    source_data_ = std::move(deflated.data);
    source_crc32_ = deflated.crc32;
    source_size_ = static_cast<int32_t>(bytes.size());
  } catch (...) {
    source_data_.reset();
    source_crc32_ = 0;
    source_size_ = 0;
    NotifyChanged();
    throw;
  }
  NotifyChanged();
}

std::string TGPO::GetSourceData() const {
  std::string bytes;
  if (source_data_ == nullptr) return bytes;
  const TInflated inflated = InflateRaw(
      *source_data_, [&](const char* block, int32_t count) { bytes.append(block, count); });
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
  writer.WriteBinary(*data_, "Data");
  writer.WriteString(source_format_, "SourceFormat");
  if (source_data_ != nullptr) {
    writer.WriteBinary(*source_data_, "SourceData");
    writer.WriteCardinal(source_crc32_, "SourceCrc32");
    writer.WriteInteger(source_size_, "SourceSize");
  } else {
    // A picture without a source is written as one whose source is empty.
    TDeflated nothing = DeflateRaw({});
    writer.WriteBinary(*nothing.data, "SourceData");
    writer.WriteCardinal(0, "SourceCrc32");
    writer.WriteInteger(0, "SourceSize");
  }
}

void TGPO::LoadFromBag(TBagReader& reader) {
  TPaperObject::LoadFromBag(reader);
  const uint16_t format = reader.ReadFormat();
  CheckFormat(format <= 2);
  data_->SetSize(0);
  reader.ReadBinary(*data_);
  data_->Compact();
  source_format_ = reader.ReadString();
  source_data_ = std::make_unique<TFastMemoryStream>();
  try {
    if (format < 2) {
      // The older formats kept the source as a complete zlib stream.
      TFastMemoryStream zlib;
      reader.ReadBinary(zlib);
      if (zlib.Size() < kZlibHeaderSize + kZlibTrailerSize)
        throw EDecompressionError("GPO.LoadData: Invalid zlib stream.");
      zlib.SetSize(zlib.Size() - kZlibTrailerSize);
      zlib.SetPosition(kZlibHeaderSize);
      CopyRest(zlib, *source_data_);
      const TInflated inflated = InflateRaw(*source_data_, [](const char*, int32_t) {});
      source_crc32_ = inflated.crc32;
      source_size_ = inflated.size;
    } else {
      reader.ReadBinary(*source_data_);
      source_crc32_ = reader.ReadCardinal();
      source_size_ = reader.ReadInteger();
    }
    source_data_->Compact();
  } catch (...) {
    source_data_.reset();
    source_crc32_ = 0;
    source_size_ = 0;
    throw;
  }
  NotifyChanged();
}

}  // namespace kv
