// Reading the files a test source consists of: the source itself, its pictures and its script
// files. A folder in place of a file is refused by name instead of failing the read midway.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kv {

// The bytes of the file at `path`, or nothing with `problem` saying why, the file named
// ("cannot open the file \"x.png\"", "\"pictures\" is a folder, not a file", ...).
std::optional<std::string> ReadSourceFile(const std::filesystem::path& path, std::string& problem);

}  // namespace kv
