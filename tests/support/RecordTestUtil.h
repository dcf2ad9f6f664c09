// Bag records as byte strings, for tests that compare records, feed hand-made or damaged records
// to readers, or round-trip objects.
#pragma once

#include <string>
#include <string_view>

#include "persist/BagWriter.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"

namespace kv::testutil {

// What a reader says of a record written in a newer format than it knows.
inline constexpr const char* kUnknownFormat =
    "Неизвестный формат данных. Для работы с этим файлом нужно установить обновленную версию "
    "программы.";

// Every byte of the stream, whatever its position.
inline std::string Contents(TFastMemoryStream& stream) {
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

// Replaces the stream's content by `bytes` and rewinds it.
inline void Fill(TFastMemoryStream& stream, std::string_view bytes) {
  stream.SetSize(0);
  stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.SetPosition(0);
}

// The object's record, with its pocket unless `omitPocket` (as the container holds records).
inline std::string RecordOf(const TObject& object, bool omitPocket = false) {
  return SaveObjectToBytes(object, omitPocket);
}

// Reads `record` into `object` through its storable interface.
inline void LoadRecord(std::string_view record, TObject& object) {
  TFastMemoryStream stream;
  Fill(stream, record);
  LoadObject(stream, stream.Size(), object);
}

// A record of type `type` whose values `write(TBagWriter&)` writes by hand, for old, newer or
// damaged layouts.
template <typename Write>
std::string BuildRecord(std::string_view type, Write&& write, bool omitPocket = false) {
  TFastMemoryStream stream;
  {
    TBagWriter writer(stream, type);
    writer.SetOmitPocket(omitPocket);
    write(writer);
    writer.Commit();
  }
  return Contents(stream);
}

}  // namespace kv::testutil
