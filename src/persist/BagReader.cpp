/*
 * Reads one record by checking its header first and then every value against the data area that is
 * left. Reads go through Require, which measures the shared stream's position against DataSize, so
 * no separate count of consumed bytes exists. Nested readers work on the same stream, and the
 * outer reader can go on once the nested one has been committed, since Commit places the stream
 * just past the record.
 */
#include "persist/BagReader.h"

#include <algorithm>

#include <fmt/printf.h>

#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/Cp1251.h"
#include "persist/InputStream.h"
#include "persist/ObjectStreaming.h"
#include "persist/Stream.h"
#include "persist/StreamIO.h"

namespace kv {

TBagReader::TBagReader(TStream& stream, int64_t available) : TBagProcessor(stream) {
  KV_ASSERT(available >= 0);
  TInputStream header(stream, available);
  if (header.ReadUInt32() != kBagSignature) throw EBagError("Incorrect object data block.");
  type_name_ = header.ReadString();

  const int32_t totalSize = header.ReadInt32();
  if (totalSize < 4)
    throw EBagError(fmt::sprintf("Read error: bad total size %d (less than %d).", totalSize, 4));
  // Remaining() no longer includes the TotalSize field here. With 16 bytes available and an empty
  // type name, 12 are consumed, so the largest TotalSize accepted is 4.
  if (totalSize > header.Remaining())
    throw EBagError(fmt::sprintf("Read error: bad total size %d (greater than %d).", totalSize,
                                 header.Remaining()));

  // TotalSize counts this field, so the data area and the pocket now lie within `available`.
  const int32_t dataSize = header.ReadInt32();
  // The 4 taken off is the DataSize field itself: a TotalSize of 30 allows 0 to 26 data bytes, and
  // what DataSize leaves over is the pocket.
  if (dataSize < 0 || dataSize > totalSize - 4)
    throw EBagError(
        fmt::sprintf("Read error: data size %d is out of range 0...%d.", dataSize, totalSize - 4));

  total_size_ = totalSize;
  data_size_ = dataSize;
  Open(stream.Position());
}

int32_t TBagReader::Remaining() const {
  // GetPosition throws unless the reader is open, so every read that starts with Require also
  // fails after Commit.
  const int32_t remaining = data_size_ - GetPosition();
  KV_ASSERT(remaining >= 0);
  return remaining;
}

void TBagReader::Require(int32_t count) {
  KV_ASSERT(count >= 0);
  const int32_t remaining = Remaining();
  if (remaining < count)
    throw EBagError(
        fmt::sprintf("Insufficient data when reading \"%s\": %d byte(s) needed, %d "
                     "available.",
                     Cp1251::ToUtf8(type_name_), count, remaining));
}

uint16_t TBagReader::ReadFormat() {
  Require(2);
  return ReadUInt16(Stream());
}

int32_t TBagReader::ReadInteger() {
  Require(4);
  return ReadInt32(Stream());
}

uint32_t TBagReader::ReadCardinal() {
  Require(4);
  return ReadUInt32(Stream());
}

AnsiString TBagReader::ReadString() {
  const int32_t length = ReadInteger();
  if (length < 0) throw EBagError(fmt::sprintf("Invalid string size: %d.", length));
  // Checked before ReadBytes so that a huge stated length fails here instead of being allocated.
  // The 4 length bytes are already consumed by then.
  Require(length);
  return ReadBytes(Stream(), length);
}

void TBagReader::ReadStrings(TStrings& list) {
  list.clear();
  try {
    const int32_t count = ReadInteger();
    if (count < 0) throw EBagError(fmt::sprintf("Invalid string count: %d.", count));
    // Each string takes at least its 4-byte length, which bounds what is worth reserving.
    list.reserve(static_cast<size_t>(std::min(count, Remaining() / 4)));
    // A count larger than the data can hold ends in ReadString's Require error, not in a read past
    // the data area.
    for (int32_t i = 0; i < count; ++i) list.push_back(ReadString());
  } catch (...) {
    list.clear();
    throw;
  }
}

uint8_t TBagReader::ReadByte() {
  Require(1);
  return ReadByte8(Stream());
}

uint16_t TBagReader::ReadWord() {
  Require(2);
  return ReadUInt16(Stream());
}

bool TBagReader::ReadBoolean() {
  Require(1);
  return ReadBool8(Stream());
}

int64_t TBagReader::ReadInt64() {
  Require(8);
  // The qualification is needed because the member of the same name hides the stream function.
  return kv::ReadInt64(Stream());
}

double TBagReader::ReadDouble() {
  Require(8);
  return ReadReal64(Stream());
}

float TBagReader::ReadSingle() {
  Require(4);
  return ReadReal32(Stream());
}

void TBagReader::ReadBinary(TStream& target) {
  const int32_t length = ReadInteger();
  if (length < 0) throw EBagError(fmt::sprintf("Invalid binary block size: %d.", length));
  Require(length);
  char block[4096];
  for (int32_t left = length; left > 0;) {
    // A block of 10000 bytes goes over in pieces of 4096, 4096 and 1808.
    const int32_t piece = std::min<int32_t>(left, sizeof block);
    Stream().ReadBuffer(block, piece);
    target.WriteBuffer(block, piece);
    left -= piece;
  }
}

int64_t TBagReader::ReadOID() { return ReadInt64(); }

int64_t TBagReader::ReadSID() { return ReadInt64(); }

double TBagReader::ReadDateTime() { return ReadDouble(); }

TBagReader TBagReader::OpenObject() { return TBagReader(Stream(), Remaining()); }

void TBagReader::ReadObject(TObject& object) {
  // Fetched before the nested header is read, so a failure here leaves the stream where it was.
  IBagStorable& storable = GetStorable(object);
  TBagReader nested = OpenObject();
  storable.Load(nested);
  // Skips whatever Load left unread, and the pocket. Load must not commit the reader itself, as a
  // second Commit throws.
  nested.Commit();
}

void TBagReader::SkipObject() { OpenObject().Commit(); }

void TBagReader::Commit() {
  if (State() != kOpen) throw EBagError(fmt::sprintf("BagReader.Commit: Bad state %d.", State()));
  SetCommitted();
  // TotalSize also counts the 4-byte DataSize field, which lies before DataStart(). With
  // DataStart() 100 and TotalSize 30 the record ends at 126.
  Stream().Seek(DataStart() + total_size_ - 4, TSeekOrigin::Beginning);
}

}  // namespace kv
