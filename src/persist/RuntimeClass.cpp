/*
 * Maps a descriptor's declared name to its stored one.
 */
#include "persist/RuntimeClass.h"

#include <fmt/printf.h>

#include "persist/Exception.h"

namespace kv {

std::string StoredClassName(const TClass& type) {
  // The empty test comes first: indexing an empty view is undefined.
  if (type.name.empty() || (type.name[0] != 'T' && type.name[0] != 't'))
    throw Exception(
        fmt::sprintf("The first character of the name \"%s\" must be \"T\".", type.name));
  return std::string(type.name.substr(1));
}

}  // namespace kv
