#include "persist/BagArrays.h"

#include <fmt/printf.h>

#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

namespace {

// The count of an array whose elements take `elementSize` bytes each, checked against the data
// area before anything is allocated.
int32_t ReadCount(TBagReader& reader, int64_t elementSize, const char* error) {
  const int32_t count = reader.ReadInteger();
  const int64_t bytes = count * elementSize;
  if (count < 0 || bytes > INT32_MAX) throw EBagError(fmt::sprintf(error, count));
  reader.Require(static_cast<int32_t>(bytes));
  return count;
}

}  // namespace

void ReadIntegerArray(TBagReader& reader, std::vector<int32_t>& array) {
  const int32_t count = ReadCount(reader, 4, "ReadIntegerArray: Invalid element count: %d.");
  array.resize(static_cast<size_t>(count));
  for (int32_t& value : array) value = reader.ReadInteger();
}

void WriteSIDs(TBagWriter& writer, const std::vector<int64_t>& array, std::string_view name) {
  KV_ASSERT(array.size() <= INT32_MAX);
  // The names only go into the pocket; do not format a million of them for nothing.
  const bool named = !writer.OmitPocket();
  writer.WriteInteger(static_cast<int32_t>(array.size()),
                      named ? fmt::sprintf("Length(%s)", name) : std::string());
  for (size_t i = 0; i < array.size(); ++i) writer.WriteSID(array[i], ElementName(writer, name, i));
}

void ReadSIDs(TBagReader& reader, std::vector<int64_t>& array) {
  const int32_t count = ReadCount(reader, 8, "ReadSIDs: Invalid SID count: %d.");
  array.resize(static_cast<size_t>(count));
  for (int64_t& value : array) value = reader.ReadSID();
}

}  // namespace kv
