#include "persist/ObjectStreaming.h"

#include <cstring>

#include <fmt/printf.h>

#include "persist/Assert.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ClassRegistry.h"
#include "persist/Exception.h"
#include "persist/FastMemoryStream.h"

namespace kv {

namespace {

[[noreturn]] void RaiseNonStorable(const TObject& object) {
  throw Exception(fmt::sprintf("Class %s is non-storable.", object.ClassType().name));
}

std::string_view WithoutFirstLetter(std::string_view name) {
  return name.empty() ? name : name.substr(1);
}

// A copy writes a record of a few kilobytes and reads it back. The outermost copy on a thread
// reuses one stream for that, so that copies do not each allocate and free a 32 KB block; a copy
// made while another is under way (a Save or Load that copies) gets a stream of its own. A large
// record's blocks are not kept after its copy.
class TCopyRecord {
 public:
  TCopyRecord() : stream_(depth_++ == 0 ? shared_ : own_) { stream_.SetPosition(0); }
  ~TCopyRecord() {
    --depth_;
    if (stream_.Size() > kKeptBytes) stream_.SetSize(0);
  }
  TCopyRecord(const TCopyRecord&) = delete;
  TCopyRecord& operator=(const TCopyRecord&) = delete;

  TStream& Stream() { return stream_; }

 private:
  static constexpr int64_t kKeptBytes = 1 << 20;
  static thread_local TFastMemoryStream shared_;
  static thread_local int depth_;
  TFastMemoryStream own_;
  TFastMemoryStream& stream_;
};

thread_local TFastMemoryStream TCopyRecord::shared_;
thread_local int TCopyRecord::depth_ = 0;

std::unique_ptr<TObject> CreateInstance(const TClass& type) {
  if (type.factory == nullptr)
    throw Exception(fmt::sprintf("Can't create an object of the abstract class %s.", type.name));
  return type.factory();
}

}  // namespace

IBagStorable& GetStorable(TObject& object) {
  // The class's own cast when its declared class implements the interface; a cross-cast
  // otherwise (a subclass without a class declaration of its own could still implement it).
  if (const TClass::StorableCast cast = object.ClassType().storable) return *cast(object);
  auto* storable = dynamic_cast<IBagStorable*>(&object);
  if (storable == nullptr) RaiseNonStorable(object);
  return *storable;
}

const IBagStorable& GetStorable(const TObject& object) {
  return GetStorable(const_cast<TObject&>(object));
}

void SaveObject(const TObject& object, TStream& stream, bool omitPocket) {
  const IBagStorable& storable = GetStorable(object);
  TBagWriter writer(stream, StoredClassName(object.ClassType()));
  writer.SetOmitPocket(omitPocket);
  storable.Save(writer);
  writer.Commit();
}

std::string SaveObjectToBytes(const TObject& object, bool omitPocket) {
  TFastMemoryStream stream;
  SaveObject(object, stream, omitPocket);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

void LoadObject(TStream& stream, int64_t available, TObject& object) {
  IBagStorable& storable = GetStorable(object);
  TBagReader reader(stream, available);
  storable.Load(reader);
  reader.Commit();
}

void CopyObject(const TObject& source, TObject& target) {
  TCopyRecord copy;
  TStream& record = copy.Stream();
  // Reading never looks at a record's pocket, so the copy's record goes without one: the object
  // read back is the same. The stream may hold an earlier, longer record beyond this one: the
  // record's own length, not the stream's size, bounds what is read.
  SaveObject(source, record, true);
  const int64_t length = record.Position();
  record.SetPosition(0);
  LoadObject(record, length, target);
}

void AssignObject(TObject& target, const TObject& source) {
  KV_ASSERT(&target.ClassType() == &source.ClassType());
  CopyObject(source, target);
}

std::unique_ptr<TObject> CloneObject(const TObject& object) {
  std::unique_ptr<TObject> copy = CreateInstance(object.ClassType());
  AssignObject(*copy, object);
  return copy;
}

bool ObjectsEqual(const TObject& a, const TObject& b) {
  if (&a.ClassType() != &b.ClassType()) return false;
  TFastMemoryStream recordA;
  TFastMemoryStream recordB;
  SaveObject(a, recordA, false);
  SaveObject(b, recordB, false);
  if (recordA.Size() != recordB.Size()) return false;
  recordA.SetPosition(0);
  recordB.SetPosition(0);
  char blockA[4096];
  char blockB[4096];
  for (;;) {
    const int32_t readA = recordA.Read(blockA, sizeof blockA);
    const int32_t readB = recordB.Read(blockB, sizeof blockB);
    if (readA != readB) return false;
    if (readA == 0) return true;
    if (std::memcmp(blockA, blockB, static_cast<size_t>(readA)) != 0) return false;
  }
}

const TClass* CheckClass(const TClass* type, const TClass& base) {
  if (type != nullptr && !type->InheritsFrom(base))
    throw Exception(fmt::sprintf("Can't convert class \"%s\" to \"%s\".",
                                 WithoutFirstLetter(type->name), WithoutFirstLetter(base.name)));
  return type;
}

TObject* CheckClass(TObject* object, const TClass& base) {
  if (object != nullptr) CheckClass(&object->ClassType(), base);
  return object;
}

std::unique_ptr<TObject> CreateRegistered(const TClass& base, std::string_view typeName) {
  return CreateRegistered(Registry(), base, typeName);
}

std::unique_ptr<TObject> CreateRegistered(TClassRegistry& registry, const TClass& base,
                                          std::string_view typeName) {
  const TClass& type = registry.GetClass(typeName);
  CheckClass(&type, base);
  return CreateInstance(type);
}

}  // namespace kv
