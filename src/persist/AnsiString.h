// AnsiString: the text type of the model and of every bag record. It holds Windows-1251 bytes;
// conversion to and from UTF-8 happens only at the edges (see Cp1251.h).
#pragma once

#include <string>
#include <vector>

namespace kv {

using AnsiString = std::string;
using TStrings = std::vector<AnsiString>;

}  // namespace kv
