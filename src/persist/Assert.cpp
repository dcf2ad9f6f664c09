#include "persist/Assert.h"

#include <fmt/format.h>

#include "persist/Exception.h"

namespace kv {

namespace {

// The build passes absolute paths; the part from the project's "src/" on is what a developer
// reading the message needs.
std::string_view ProjectRelative(std::string_view file) {
  const auto pos = file.rfind("/src/");
  return pos == std::string_view::npos ? file : file.substr(pos + 1);
}

}  // namespace

void RaiseAssertionFailure(std::string_view text, const char* file, int line) {
  throw EAssertionFailed(fmt::format("{} ({}, line {})", text, ProjectRelative(file), line));
}

}  // namespace kv
