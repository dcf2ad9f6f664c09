/*
 * Reads a whole file into memory as raw bytes and reports failure through a message instead of an
 * exception.
 */
#include "SourceFile.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>

namespace kv {

std::optional<std::string> ReadSourceFile(const std::filesystem::path& path, std::string& problem) {
  const std::string name = path.string();
  std::error_code error;
  // This overload sets `error` instead of throwing; a missing path is simply not a folder and
  // fails at the open below.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::is_directory(status)) {
    problem = fmt::format("\"{}\" is a folder, not a file", name);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = fmt::format("cannot open the file \"{}\"", name);
    return std::nullopt;
  }
  // Reading fails with an exception, not a state, when the system refuses it.
  try {
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal; only a bad stream counts as failure.
    if (!in.bad()) return bytes;
  } catch (const std::exception&) {
  }
  problem = fmt::format("cannot read the file \"{}\"", name);
  return std::nullopt;
}

}  // namespace kv
