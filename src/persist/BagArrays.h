// Arrays in bag records: an "INT" count named "Length(<name>)" followed by one value per element
// named "<name>[<index>]" (index from 0).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kv {

class TBagReader;
class TBagWriter;

// Reads the count and that many "INT" values into `array` (its old content is replaced). A
// negative count or one whose byte size does not fit in 31 bits fails with EBagError
// "ReadIntegerArray: Invalid element count: %d."; a count the data area cannot hold fails with
// the reader's "Insufficient data when reading ..." before the array is resized. The writing side
// is written by each class itself, as WriteInteger calls named as above.
void ReadIntegerArray(TBagReader& reader, std::vector<int32_t>& array);

// Writes the count and then each element as a "SID".
void WriteSIDs(TBagWriter& writer, const std::vector<int64_t>& array, std::string_view name);

// Reads what WriteSIDs wrote into `array` (its old content is replaced). A negative count or one
// whose byte size does not fit in 31 bits fails with EBagError "ReadSIDs: Invalid SID count:
// %d."; a count the data area cannot hold fails as in ReadIntegerArray.
void ReadSIDs(TBagReader& reader, std::vector<int64_t>& array);

}  // namespace kv
