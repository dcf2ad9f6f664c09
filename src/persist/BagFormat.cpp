/*
 * Turns a failed format-version test into an EBagError with the resource text.
 */
#include "persist/BagFormat.h"

#include <string>

#include "persist/PersistStrings.h"

namespace kv {

void CheckFormat(bool supported) {
  if (!supported) throw EBagError(std::string(ResStr(PersistStr::UnknownDataFormat)));
}

}  // namespace kv
