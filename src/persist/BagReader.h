// TBagReader: reads one bag record (layout in BagFormat.h) from a stream, value by value, in the
// order the record's class wrote them.
//
//   TBagReader reader(stream, available);
//   CheckFormat(reader.ReadFormat() <= 2);
//   const int32_t count = reader.ReadInteger();
//   for (...) { TBagReader child = reader.OpenObject(); /* create from child.TypeName() */
//               ...; child.Commit(); }
//   reader.Commit();
//
// The reader never reads outside the record: the header is checked against the bytes the record
// may occupy, and every value is checked against what is left of the data area before anything
// is read or allocated, so a damaged or hostile record fails with an error and never makes the
// reader allocate what the record merely claims. After a failure the object being read may be
// half filled; the caller discards it. The stream needs no random access: Commit only moves
// forward, which a decompression stream does by reading and discarding.
#pragma once

#include <cstdint>
#include <memory>

#include "persist/AnsiString.h"
#include "persist/BagProcessor.h"

namespace kv {

class TObject;

class TBagReader : public TBagProcessor {
 public:
  // Reads and checks the header at the stream's position; the record may occupy at most
  // `available` (>= 0) bytes from there. Failures, in this order:
  //   a header field beyond `available`: "Insufficient data: %d byte(s) needed, %d available."
  //   signature:      "Incorrect object data block."
  //   type name:      negative length "Invalid string size: %d."
  //   TotalSize < 4:  "Read error: bad total size %d (less than %d)."
  //   TotalSize beyond the bytes available after its field:
  //                   "Read error: bad total size %d (greater than %d)."
  //   DataSize outside 0...TotalSize - 4:
  //                   "Read error: data size %d is out of range 0...%d."
  // The "Insufficient data" and "Invalid string size" texts come from the bounded input
  // (TInputStream) as EReadError; the others are EBagError.
  TBagReader(TStream& stream, int64_t available);

  const AnsiString& TypeName() const { return type_name_; }
  int32_t TotalSize() const { return total_size_; }
  int32_t DataSize() const { return data_size_; }

  // Bytes of the data area not yet read. Only while open (GetPosition's bad-state error).
  int32_t Remaining() const;
  // Fails with EBagError "Insufficient data when reading "%s": %d byte(s) needed, %d
  // available." (the type name, `count`, Remaining()) unless `count` bytes of the data area are
  // left. Every read below calls it with its size first.
  void Require(int32_t count);

  uint16_t ReadFormat();
  int32_t ReadInteger();
  uint32_t ReadCardinal();
  // A negative length fails with EBagError "Invalid string size: %d.".
  AnsiString ReadString();
  // Replaces the list's content. A negative count fails with EBagError "Invalid string count:
  // %d."; on any failure the list is left empty.
  void ReadStrings(TStrings& list);
  uint8_t ReadByte();
  uint16_t ReadWord();
  bool ReadBoolean();  // any non-zero byte is true
  int64_t ReadInt64();
  double ReadDouble();
  float ReadSingle();
  // Copies the block to `target` at its position. A negative length fails with EBagError
  // "Invalid binary block size: %d.".
  void ReadBinary(TStream& target);
  int64_t ReadOID();
  int64_t ReadSID();
  double ReadDateTime();

  // A reader of the nested record at the current position, bounded by what is left of this
  // record's data area. The caller may choose what to create from its TypeName, reads through
  // it, and commits it before reading anything else here. Returned by value (the reader is
  // made in place): a test holds nested records by the hundred thousand.
  TBagReader OpenObject();
  // Passes over the nested record at the current position.
  void SkipObject();

  // The storable form of OpenObject: the object reads the nested record through its storable
  // interface. The record's type name is not compared with the object's class.
  void ReadObject(TObject& object);

  // Moves the stream to the end of the record (past anything not read and past the pocket),
  // whatever has been read. Only once: a second call fails with EBagError
  // "BagReader.Commit: Bad state %d.".
  void Commit() override;

 private:
  AnsiString type_name_;
  int32_t total_size_ = 0;
  int32_t data_size_ = 0;
};

}  // namespace kv
