// Stored records through the class registry: the input is one bag record. Its type name picks the
// class (as every owner of nested parts does when it reads them), the record is read into a new
// object of it, and whatever was read must survive a save-load-save round trip unchanged: the
// second record written equals the first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "persist/BagReader.h"
#include "persist/ObjectStreaming.h"
#include "persist/RuntimeClass.h"

namespace {

using namespace kv;

std::unique_ptr<TObject> ReadRecord(std::string_view record) {
  TFastMemoryStream stream;
  fuzz::FillStream(stream, record);
  AnsiString typeName;
  {
    const TBagReader header(stream, stream.Size());
    typeName = header.TypeName();
  }
  std::unique_ptr<TObject> object = CreateRegistered(TObject::StaticClass(), typeName);
  stream.SetPosition(0);
  LoadObject(stream, stream.Size(), *object);
  return object;
}

std::string RecordOf(const TObject& object) { return SaveObjectToBytes(object, false); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnsureProgramClassesRegistered();
  std::string first;
  fuzz::ExpectingProgramErrors([&] {
    const std::unique_ptr<TObject> object = ReadRecord(fuzz::BytesOf(data, size));
    first = RecordOf(*object);
  });
  if (first.empty()) return 0;
  // What the program wrote itself it must read back, whatever it was made from.
  std::string second;
  try {
    second = RecordOf(*ReadRecord(first));
  } catch (const Exception& e) {
    std::fprintf(stderr, "rereading the written record failed: %s\n", e.what());
    fuzz::Finding("a record the program wrote does not read back");
  }
  if (second != first) fuzz::Finding("save-load-save changed the record");
  return 0;
}
