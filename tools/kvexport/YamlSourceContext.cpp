/*
 * Turns YAML nodes into checked values: a conversion returns the value in the asked form or throws
 * ESourceError at the node's place in the text. The conversions build on each other, Ansi on Utf8
 * and Int on Int64, so a node of the wrong type is reported by the inner one. ReadFile resolves a
 * named file against the source's folder before it returns the bytes. The methods share just the
 * file name, text and folder given at construction and change none of them.
 */
#include "YamlSourceContext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "SourceFile.h"

namespace kv {

TSourcePosition TYamlSourceContext::PositionOf(const YAML::Mark& mark) const {
  // A node or error without a place in the text has a negative mark; it is reported at the first
  // character.
  if (mark.pos < 0) return {file_, 1, 1};
  return PositionOfOffset(file_, text_, static_cast<size_t>(mark.pos));
}

TSourcePosition TYamlSourceContext::PositionOf(const YAML::Node& node) const {
  return PositionOf(node.Mark());
}

void TYamlSourceContext::Fail(const YAML::Node& node, std::string_view message) const {
  throw ESourceError(PositionOf(node), message);
}

std::string TYamlSourceContext::Utf8(const YAML::Node& node, std::string_view what) const {
  if (node.IsNull()) return {};
  if (!node.IsScalar()) Fail(node, fmt::format("{} must be a text", what));
  return node.Scalar();
}

AnsiString TYamlSourceContext::Ansi(const YAML::Node& node, std::string_view what) const {
  const std::string utf8 = Utf8(node, what);
  const int pos = node.Mark().pos;
  // The node's offset goes along so that a failing character can be located inside the scalar;
  // npos says that the node has no offset.
  return SourceToAnsi(utf8, text_, pos < 0 ? std::string::npos : static_cast<size_t>(pos),
                      PositionOf(node));
}

// The words are matched exactly, so True or YES fails. A list or map becomes an empty string here,
// which matches neither group and ends in the same message.
bool TYamlSourceContext::Bool(const YAML::Node& node, std::string_view what) const {
  const std::string value = node.IsScalar() ? node.Scalar() : std::string();
  if (value == "true" || value == "yes" || value == "on") return true;
  if (value == "false" || value == "no" || value == "off") return false;
  Fail(node, fmt::format("{} must be true or false", what));
}

int64_t TYamlSourceContext::Int64(const YAML::Node& node, std::string_view what) const {
  const std::string value = node.IsScalar() ? node.Scalar() : std::string();
  int64_t number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The number must use up the whole scalar: for "12x" the parse stops at x and fails. A value
  // beyond 64 bits sets error.
  if (value.empty() || error != std::errc() || end != value.data() + value.size())
    Fail(node, fmt::format("{} must be a whole number", what));
  return number;
}

int32_t TYamlSourceContext::Int(const YAML::Node& node, std::string_view what, int64_t min,
                                int64_t max) const {
  const int64_t number = Int64(node, what);
  // Compared before the cast, while still 64 bits wide: 4294967297 would otherwise wrap to 1. The
  // caller's bounds must themselves fit in int32_t.
  if (number < min || number > max)
    Fail(node, fmt::format("{} must lie between {} and {}", what, min, max));
  return static_cast<int32_t>(number);
}

float TYamlSourceContext::Float(const YAML::Node& node, std::string_view what, float min,
                                float max) const {
  std::string value = node.IsScalar() ? node.Scalar() : std::string();
  // from_chars takes no leading plus sign, so one is dropped first.
  if (!value.empty() && value.front() == '+') value.erase(0, 1);
  float number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // from_chars also reads "nan" and "inf". NaN compares false with both bounds, so the range check
  // below would let it through.
  if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
      !std::isfinite(number))
    Fail(node, fmt::format("{} must be a number", what));
  if (number < min || number > max)
    Fail(node, fmt::format("{} must lie between {} and {}", what, min, max));
  return number;
}

void TYamlSourceContext::CheckMap(const YAML::Node& node, std::string_view what,
                                  std::span<const std::string_view> allowed) const {
  if (!node.IsMap()) Fail(node, fmt::format("{} must be a map of keys and values", what));
  std::set<std::string> seen;
  for (const auto& entry : node) {
    const YAML::Node& key = entry.first;
    const std::string name = key.IsScalar() ? key.Scalar() : std::string();
    bool known = false;
    for (const std::string_view a : allowed) known = known || a == name;
    if (!known) {
      std::string list;
      for (const std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      Fail(key, fmt::format("unknown key \"{}\" in {} (known keys: {})", name, what, list));
    }
    // A lookup by key yields just one of two equal keys, so the other would be lost without a
    // message.
    if (!seen.insert(name).second) Fail(key, fmt::format("the key \"{}\" is given twice", name));
  }
}

void TYamlSourceContext::CheckSequence(const YAML::Node& node, std::string_view what) const {
  if (!node.IsSequence()) Fail(node, fmt::format("{} must be a list", what));
}

YAML::Node TYamlSourceContext::Required(const YAML::Node& map, std::string_view key,
                                        std::string_view what) const {
  const YAML::Node value = map[std::string(key)];
  // A key written without a value is a null node and counts as present.
  if (!value) Fail(map, fmt::format("{} needs the key \"{}\"", what, key));
  return value;
}

std::string TYamlSourceContext::ReadFile(const YAML::Node& pathNode,
                                         std::filesystem::path* resolved) const {
  const std::string name = Utf8(pathNode, "a file name");
  if (name.empty()) Fail(pathNode, "the file name is empty");
  // An absolute name replaces the folder in this join, which is why the resolved paths are
  // compared below.
  const std::filesystem::path path = base_folder_ / std::filesystem::u8path(name);
  // Only files of the source's own folder tree: a source from elsewhere must not be able to
  // carry any readable file of the machine (a key, a password file) into a player file.
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::weakly_canonical(
      base_folder_.empty() ? std::filesystem::current_path() : base_folder_, error);
  const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
  // Compared by path component, not by character: for the folder /t/src, the target /t/src2/a.png
  // stops at src2 and fails.
  const auto [folderEnd, targetAt] =
      std::mismatch(folder.begin(), folder.end(), target.begin(), target.end());
  if (error || folderEnd != folder.end())
    Fail(pathNode, fmt::format("the file \"{}\" lies outside the source's folder; put it in "
                               "that folder or below it",
                               name));
  std::string problem;
  std::optional<std::string> bytes = ReadSourceFile(path, problem);
  if (!bytes) Fail(pathNode, problem);
  if (resolved) *resolved = path;
  return std::move(*bytes);
}

}  // namespace kv
