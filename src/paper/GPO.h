// TGPO: a picture in a paper. The model keeps the picture's bytes only; decoding them is the
// viewer's job, chosen by the format name stored in front of the bytes.
//
// The picture (`Data`): a length-prefixed string of at most 100 bytes naming the picture format
// (the decoder the viewer is to use), followed by the picture file's bytes. Empty in a new
// object.
//
// The source (`SourceData`, optional): the document the picture was made from, kept for editors
// and compressed as raw deflate (no zlib header, no trailer), with the CRC-32 (zlib's) and the
// length of the uncompressed bytes, and the source's format name (`SourceFormat`).
//
// Record (after the TPaperObject level):
//   "FMT" 2
//   "BIN" "Data"
//   "STR" "SourceFormat"
//   "BIN" "SourceData"     two bytes (03 00, the raw deflate of nothing) when there is no source
//   "CRD" "SourceCrc32"
//   "INT" "SourceSize"
// Formats 0 and 1 hold, after "SourceFormat", one "BIN" with a complete zlib stream of the source
// and nothing more. Reading converts it: the bytes without the 2-byte zlib header and the
// 4-byte Adler-32 trailer are the raw deflate data, which is inflated once to learn the CRC-32
// and the length of the source.
//
// Both Data and SourceData are immutable blocks interned by content (SharedBytes.h): a picture
// read from a test, from the student's copy of its question and from every other question that
// shows it holds one block of its bytes. Changing a picture gives it a new block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "paper/PaperObject.h"
#include "paper/SharedBytes.h"

namespace kv {

class TGPO : public TPaperObject {
  KV_CLASS(TGPO, TPaperObject)

 public:
  // The longest picture format name Data may carry.
  static constexpr int32_t kMaxFormatLength = 100;

  TGPO();
  ~TGPO() override;

  // No picture has been set.
  bool IsEmpty() const;
  // The picture's format name and, copied to `stream` at its position, the picture file's bytes.
  // The picture must be present (internal check). A damaged length in front of the name fails
  // with EReadError "String size %d is out of range 0...%d.".
  void GetImage(AnsiString& format, TStream& stream) const;
  // Data becomes `format` (at most kMaxFormatLength bytes, internal check) followed by the rest of
  // `stream` from its position. When that fails, Data is left empty and the error passes on. The
  // paper hears of the change in either case.
  void SetImage(const AnsiString& format, TStream& stream);

  const AnsiString& SourceFormat() const { return source_format_; }
  // Stores the name and tells the paper, when it differs from the current one.
  void SetSourceFormat(const AnsiString& format);

  bool HasSourceData() const { return source_ != nullptr; }
  uint32_t SourceCrc32() const { return source_crc32_; }
  int32_t SourceSize() const { return source_size_; }
  // Compresses `bytes` (raw deflate, default level) into a new SourceData and keeps their CRC-32
  // and length. When compression fails the source is dropped and the error passes on. The paper
  // hears of the change in either case.
  void SetSourceData(std::string_view bytes);
  // The uncompressed source; empty when there is none. Fails with EDecompressionError
  // "Decompression error." when SourceData is not valid raw deflate (or would inflate beyond
  // 2^31 - 1 bytes), and with EDecompressionError "CRC error on decompressing source data." when
  // the bytes it gives do not have SourceCrc32.
  std::string GetSourceData() const;

  // Writing needs the picture (internal check).
  void SaveToBag(TBagWriter& writer) const override;
  // Besides the bag reader's errors: format 0/1 source blocks shorter than 6 bytes fail with
  // EDecompressionError "GPO.LoadData: Invalid zlib stream.", and ones whose deflate data is
  // damaged with "Decompression error."; the source is then dropped. The paper hears of a
  // successful load.
  void LoadFromBag(TBagReader& reader) override;
  // Drops the source: SourceData becomes the compression of nothing and SourceFormat empty.
  void StripEditorData() override;
  bool HasContent() const override { return true; }
  int Length() const override { return 1; }
  AnsiString GetText() const override { return " "; }

  // The blocks holding Data and SourceData (null when there is none), shared with every picture
  // of the same bytes: for tests and memory accounting.
  const TSharedBytes* DataBlock() const { return data_.get(); }
  const TSharedBytes* SourceBlock() const { return source_.get(); }

 private:
  TSharedBytesPtr data_;  // null when there is no picture
  AnsiString source_format_;
  TSharedBytesPtr source_;  // SourceData; null when there is no source
  uint32_t source_crc32_ = 0;
  int32_t source_size_ = 0;
};

}  // namespace kv
