#include "TestSource.h"

#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"

namespace kv {

namespace {

std::string RecordOf(const TObject& object) {
  TFastMemoryStream stream;
  SaveObject(object, stream, true);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

}  // namespace

std::string TestRecordOf(const TTestSource& source) { return RecordOf(*source.test); }

std::string ProfileRecordOf(const TTestSource& source) { return RecordOf(*source.profile); }

}  // namespace kv
