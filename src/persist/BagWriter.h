// TBagWriter: writes one bag record (layout in BagFormat.h) into a stream, value by value.
//
//   TBagWriter writer(stream, "Paper");
//   writer.WriteFormat(2);
//   writer.WriteInteger(count, "ObjectCount");
//   for (...) { auto child = writer.BeginObject("PaperText", fmt::format("Objects[{}]", i));
//               ...; child->Commit(); }
//   writer.Commit();
//
// Values go straight to the stream; only the pocket (one small sticker per value) is held in
// memory until Commit. The stream must allow positioning, because Commit goes back to fill in
// the sizes. Every failure of the stream passes on; a failed writer leaves a partial record that
// the caller discards.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "persist/AnsiString.h"
#include "persist/BagProcessor.h"
#include "persist/Pocket.h"

namespace kv {

class TObject;

class TBagWriter : public TBagProcessor {
 public:
  // Writes the signature, the type name and two zero placeholders for TotalSize and DataSize at
  // the stream's position; the data area starts after them. The pocket is written by default.
  TBagWriter(TStream& stream, std::string_view typeName);
  ~TBagWriter() override;

  const AnsiString& TypeName() const { return type_name_; }

  // When set, Commit writes no pocket and the record ends with its data area (the embedded test
  // container). Writers made by BeginObject copy the flag, so a record tree has pockets
  // everywhere or nowhere. While the flag is set no stickers are collected at all, so it cannot
  // be cleared again once a value has been written under it (internal error).
  bool OmitPocket() const { return omit_pocket_; }
  void SetOmitPocket(bool omit);

  // Each operation records a sticker for the value (unless the pocket is omitted) and writes its
  // encoding. After Commit they fail with EBagError "BagWriter: Bad state %d.".
  void WriteFormat(uint16_t version);                               // "FMT", unsigned 16-bit
  void WriteInteger(int32_t value, std::string_view name);          // "INT", signed 32-bit
  void WriteCardinal(uint32_t value, std::string_view name);        // "CRD", unsigned 32-bit
  void WriteString(const AnsiString& text, std::string_view name);  // "STR", string
  // "STS": count, then each string. An absent list is written as an empty one (count 0).
  void WriteStrings(const TStrings& list, std::string_view name);
  void WriteByte(uint8_t value, std::string_view name);   // "BYT", 1 byte
  void WriteWord(uint16_t value, std::string_view name);  // "WRD", unsigned 16-bit
  void WriteBoolean(bool value, std::string_view name);   // "BLN", 1 byte: 0 or 1
  void WriteInt64(int64_t value, std::string_view name);  // "I64", signed 64-bit
  void WriteDouble(double value, std::string_view name);  // "DBL", IEEE 754 double
  void WriteSingle(float value, std::string_view name);   // "SGL", IEEE 754 single
  // "BIN": the source's size, then its whole content from the beginning, whatever its position.
  // The source is left at its end.
  void WriteBinary(TStream& source, std::string_view name);
  void WriteOID(int64_t value, std::string_view name);      // "OID", signed 64-bit
  void WriteSID(int64_t value, std::string_view name);      // "SID", signed 64-bit
  void WriteDateTime(double value, std::string_view name);  // "DTM", days since 1899-12-30

  // Records a nested-record sticker named `name` and starts a nested record of `typeName` at the
  // current position, returning its writer (which inherits OmitPocket). The caller writes the
  // nested values through it and commits and frees it before writing anything else here.
  std::unique_ptr<TBagWriter> BeginObject(std::string_view typeName, std::string_view name);

  // The storable form of BeginObject: a nested record of the object's stored class name, with the
  // values its storable interface writes. Fails with "Class %s is non-storable." for an object
  // without that interface.
  void WriteObject(const TObject& object, std::string_view name);

  // Writes the pocket (unless omitted), goes back to fill in TotalSize and DataSize and returns
  // to the end of the record. Only once: a second call fails with EBagError
  // "BagWriter.Commit: Bad state %d.". A record whose sizes do not fit in 31 bits fails with
  // EBagError "BagWriter.Commit: Record too large: %d bytes.".
  void Commit() override;

 private:
  // Fails unless open; true when the value's sticker is to be recorded.
  bool StartValue();
  // StartValue, then the plain value's sticker {tag, name}.
  void Record(std::string_view tag, std::string_view name);

  AnsiString type_name_;
  TPocket pocket_;
  bool omit_pocket_ = false;
  bool values_unrecorded_ = false;  // a value was written while the pocket was omitted
};

// The name "list[index]" of a list element's value, or nothing when `writer` omits its pocket:
// names go only into the pocket, and copies write lists of thousands without one.
std::string ElementName(const TBagWriter& writer, std::string_view list, size_t index);

}  // namespace kv
