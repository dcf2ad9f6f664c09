/*
 * Writes a record in one forward pass and patches its two size fields at the end. Each Write
 * method first passes through StartValue, which checks the state and decides whether a sticker is
 * wanted, and then sends the encoded value to the stream. Nested writers share that stream, so a
 * nested record must be committed before the outer writer is used again. Commit appends the
 * collected stickers as the pocket and closes the writer.
 */
#include "persist/BagWriter.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/ObjectStreaming.h"
#include "persist/Stream.h"
#include "persist/StreamIO.h"

namespace kv {

TBagWriter::TBagWriter(TStream& stream, std::string_view typeName)
    : TBagProcessor(stream), type_name_(typeName) {
  KV_ASSERT(type_name_.size() <= INT32_MAX);
  WriteUInt32(stream, kBagSignature);
  WriteLString(stream, type_name_);
  // Commit finds these two fields by seeking to DataStart() - 8, so they must stay the last thing
  // written before Open.
  WriteInt32(stream, 0);  // TotalSize, filled in by Commit
  WriteInt32(stream, 0);  // DataSize, filled in by Commit
  Open(stream.Position());
}

TBagWriter::~TBagWriter() = default;

// Turning the pocket off late is allowed: stickers collected so far are simply not written by
// Commit.
void TBagWriter::SetOmitPocket(bool omit) {
  // Values written while omitting have no stickers, so a pocket written now would be wrong.
  KV_ASSERT_MSG(omit || !values_unrecorded_,
                "Assertion failure: pocket turned back on after values were written without it");
  omit_pocket_ = omit;
}

bool TBagWriter::StartValue() {
  if (State() != kOpen) throw EBagError(fmt::sprintf("BagWriter: Bad state %d.", State()));
  // Stays set for the writer's life, which is how SetOmitPocket knows that the stickers are
  // incomplete.
  if (omit_pocket_) values_unrecorded_ = true;
  return !omit_pocket_;
}

void TBagWriter::Record(std::string_view tag, std::string_view name) {
  // Must run before the value is written, because GetPosition then still gives the offset of the
  // value's first byte.
  if (StartValue()) pocket_.Add(kStickerValue, GetPosition(), {tag, name});
}

void TBagWriter::WriteFormat(uint16_t version) {
  if (StartValue()) pocket_.Add(kStickerValue, GetPosition(), {"FMT"});
  WriteUInt16(Stream(), version);
}

void TBagWriter::WriteInteger(int32_t value, std::string_view name) {
  Record("INT", name);
  WriteInt32(Stream(), value);
}

void TBagWriter::WriteCardinal(uint32_t value, std::string_view name) {
  Record("CRD", name);
  WriteUInt32(Stream(), value);
}

void TBagWriter::WriteString(const AnsiString& text, std::string_view name) {
  KV_ASSERT(text.size() <= INT32_MAX);
  Record("STR", name);
  WriteLString(Stream(), text);
}

void TBagWriter::WriteStrings(const TStrings& list, std::string_view name) {
  KV_ASSERT(list.size() <= INT32_MAX);
  Record("STS", name);
  WriteStringList(Stream(), list);
}

void TBagWriter::WriteByte(uint8_t value, std::string_view name) {
  Record("BYT", name);
  WriteByte8(Stream(), value);
}

void TBagWriter::WriteWord(uint16_t value, std::string_view name) {
  Record("WRD", name);
  WriteUInt16(Stream(), value);
}

void TBagWriter::WriteBoolean(bool value, std::string_view name) {
  Record("BLN", name);
  WriteByte8(Stream(), value ? 1 : 0);
}

void TBagWriter::WriteInt64(int64_t value, std::string_view name) {
  Record("I64", name);
  kv::WriteInt64(Stream(), value);
}

void TBagWriter::WriteDouble(double value, std::string_view name) {
  Record("DBL", name);
  WriteReal64(Stream(), value);
}

void TBagWriter::WriteSingle(float value, std::string_view name) {
  Record("SGL", name);
  WriteReal32(Stream(), value);
}

void TBagWriter::WriteBinary(TStream& source, std::string_view name) {
  const int64_t size = source.Size();
  // Checked before Record, since the size has to fit the signed 32-bit length field.
  KV_ASSERT(size >= 0 && size <= INT32_MAX);
  Record("BIN", name);
  WriteInt32(Stream(), static_cast<int32_t>(size));
  // Exactly `size` bytes, so that the length written always matches what follows it.
  source.SetPosition(0);
  char block[4096];
  for (int64_t left = size; left > 0;) {
    // The minimum is taken in 64 bits and is at most 4096, so the cast loses nothing: 5000 bytes
    // go as 4096 and 904.
    const auto piece = static_cast<int32_t>(std::min<int64_t>(left, sizeof block));
    source.ReadBuffer(block, piece);
    Stream().WriteBuffer(block, piece);
    left -= piece;
  }
}

void TBagWriter::WriteOID(int64_t value, std::string_view name) {
  Record("OID", name);
  kv::WriteInt64(Stream(), value);
}

void TBagWriter::WriteSID(int64_t value, std::string_view name) {
  Record("SID", name);
  kv::WriteInt64(Stream(), value);
}

void TBagWriter::WriteDateTime(double value, std::string_view name) {
  Record("DTM", name);
  WriteReal64(Stream(), value);
}

std::unique_ptr<TBagWriter> TBagWriter::BeginObject(std::string_view typeName,
                                                    std::string_view name) {
  // Comes before the nested writer is made, because its constructor writes the header at once and
  // the sticker must point at the nested signature.
  if (StartValue()) pocket_.Add(kStickerObject, GetPosition(), {name});
  auto nested = std::make_unique<TBagWriter>(Stream(), typeName);
  // The new writer holds no values yet, so either setting passes the check in SetOmitPocket.
  nested->SetOmitPocket(omit_pocket_);
  return nested;
}

void TBagWriter::WriteObject(const TObject& object, std::string_view name) {
  // Obtained first, so that an object without the interface fails before a sticker or a byte of
  // the nested record is written.
  const IBagStorable& storable = GetStorable(object);
  // BeginObject's work, with the nested writer on the stack: a record has many nested objects.
  if (StartValue()) pocket_.Add(kStickerObject, GetPosition(), {name});
  TBagWriter nested(Stream(), StoredClassName(object.ClassType()));
  nested.SetOmitPocket(omit_pocket_);
  storable.Save(nested);
  // Leaves the stream at the end of the nested record, where the outer record's next value
  // belongs.
  nested.Commit();
}

void TBagWriter::Commit() {
  if (State() != kOpen) throw EBagError(fmt::sprintf("BagWriter.Commit: Bad state %d.", State()));
  // Set before anything is written, so a Commit that fails halfway cannot be repeated.
  SetCommitted();
  TStream& stream = Stream();
  // Taken before the pocket is written, as DataSize must not include it.
  const int64_t dataEnd = stream.Position();
  if (!omit_pocket_) pocket_.WriteTo(stream);
  const int64_t recordEnd = stream.Position();
  // The 4 is the DataSize field. With DataStart() 20, the data ending at 30 and the pocket at 70,
  // TotalSize is 54 and DataSize 10.
  const int64_t totalSize = recordEnd - DataStart() + 4;
  KV_ASSERT(dataEnd >= DataStart() && recordEnd >= dataEnd);
  // Tested before the casts below. DataSize is smaller than TotalSize, so this one test covers
  // both.
  if (totalSize > INT32_MAX)
    throw EBagError(fmt::sprintf("BagWriter.Commit: Record too large: %d bytes.", totalSize - 4));
  stream.Seek(DataStart() - 8, TSeekOrigin::Beginning);
  WriteInt32(stream, static_cast<int32_t>(totalSize));
  WriteInt32(stream, static_cast<int32_t>(dataEnd - DataStart()));
  // Without this the next write to the stream would overwrite the start of the data area.
  stream.Seek(recordEnd, TSeekOrigin::Beginning);
}

// For list "Objects" and index 3 the result is "Objects[3]". The early return saves the formatting
// for each element when no sticker will use the name.
std::string ElementName(const TBagWriter& writer, std::string_view list, size_t index) {
  if (writer.OmitPocket()) return {};
  return fmt::format("{}[{}]", list, index);
}

}  // namespace kv
