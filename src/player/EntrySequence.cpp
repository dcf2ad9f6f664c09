#include "player/EntrySequence.h"

#include <stdexcept>
#include <string_view>

#include "persist/Exception.h"
#include "persist/ReadOnlyFileStream.h"
#include "platform/SystemInfo.h"
#include "player/ContainerReader.h"

namespace kv {

namespace {

bool SameAsciiText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

bool HasReportLeaksSwitch(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i] ? argv[i] : "";
    if (argument.size() > 1 && argument[0] == '-' &&
        SameAsciiText(argument.substr(1), "reportleaks"))
      return true;
  }
  return false;
}

void LoadEmbeddedTest(const std::string& path, const TLaunchSession& launch) {
  TReadOnlyFileStream file(path);
  TContainerReader container(file);
  launch(container.Payload(), container.Title());
}

void LoadEmbeddedTest(const TLaunchSession& launch) {
  std::string path;
  try {
    path = Platform::ExecutablePath();
  } catch (const std::runtime_error& error) {
    throw Exception(error.what());
  }
  LoadEmbeddedTest(path, launch);
}

}  // namespace kv
