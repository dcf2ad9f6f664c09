#include "persist/BagFormat.h"

#include <string>

#include "persist/ResourceStrings.h"

namespace kv {

void CheckFormat(bool supported) {
  if (!supported) throw EBagError(std::string(ResStr(Res::UnknownDataFormat)));
}

}  // namespace kv
