#include "persist/Resources.h"

#include "persist/Cp1251.h"

namespace kv {

namespace {

class TEmbeddedResourceSource final : public TResourceSource {
 public:
  std::optional<std::string_view> Find(std::string_view type,
                                       std::string_view name) const override {
    return FindResource(type, name);
  }
};

}  // namespace

std::optional<std::string_view> FindResource(std::string_view type, std::string_view name) {
  // A hundred entries, looked up once per registered class at start-up: a scan is enough.
  for (const TResourceEntry& entry : EmbeddedResourceTable())
    if (Cp1251::SameText(entry.name, name) && Cp1251::SameText(entry.type, type)) return entry.data;
  return std::nullopt;
}

const TResourceSource& EmbeddedResources() {
  static const TEmbeddedResourceSource source;
  return source;
}

}  // namespace kv
