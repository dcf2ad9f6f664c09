// What the YAML source reader needs around every node: the file's name and text (to turn a node's
// mark into a line and a character column), the folder that relative paths start from, and the
// checked conversions of scalars into the model's values, each failing with ESourceError at the
// node.
#pragma once

#include <yaml-cpp/yaml.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "SourceError.h"
#include "persist/AnsiString.h"

namespace kv {

class TYamlSourceContext {
 public:
  TYamlSourceContext(std::string file, std::string text, std::filesystem::path baseFolder)
      : file_(std::move(file)), text_(std::move(text)), base_folder_(std::move(baseFolder)) {}

  const std::string& File() const { return file_; }
  const std::string& Text() const { return text_; }

  TSourcePosition PositionOf(const YAML::Node& node) const;
  TSourcePosition PositionOf(const YAML::Mark& mark) const;
  [[noreturn]] void Fail(const YAML::Node& node, std::string_view message) const;

  // A scalar as UTF-8 (a null scalar is empty); anything else fails.
  std::string Utf8(const YAML::Node& node, std::string_view what) const;
  // A scalar in Windows-1251; a character the code page lacks fails at that character.
  AnsiString Ansi(const YAML::Node& node, std::string_view what) const;
  bool Bool(const YAML::Node& node, std::string_view what) const;
  int32_t Int(const YAML::Node& node, std::string_view what, int64_t min, int64_t max) const;
  int64_t Int64(const YAML::Node& node, std::string_view what) const;
  // A decimal number in [min, max]; read as the nearest float, so that the shortest text of a
  // float reads back as the same float.
  float Float(const YAML::Node& node, std::string_view what, float min, float max) const;

  // The node must be a map (`what` names it in the message) whose keys are all in `allowed`,
  // each once.
  void CheckMap(const YAML::Node& node, std::string_view what,
                std::span<const std::string_view> allowed) const;
  void CheckMap(const YAML::Node& node, std::string_view what,
                std::initializer_list<std::string_view> allowed) const {
    CheckMap(node, what, std::span<const std::string_view>(allowed.begin(), allowed.size()));
  }
  void CheckSequence(const YAML::Node& node, std::string_view what) const;
  // The value of `key` in the map; a missing key fails at the map, naming the key.
  YAML::Node Required(const YAML::Node& map, std::string_view key, std::string_view what) const;

  // The bytes of the file the scalar names, relative to the source's folder. A file outside that
  // folder's tree (an absolute name, "..", a link that leads out) fails.
  std::string ReadFile(const YAML::Node& pathNode, std::filesystem::path* resolved = nullptr) const;

 private:
  std::string file_;
  std::string text_;
  std::filesystem::path base_folder_;
};

}  // namespace kv
