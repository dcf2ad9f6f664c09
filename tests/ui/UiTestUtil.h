// Shared pieces of the widget tests: a system whose start-up answers a test chooses, and a
// capture of what the program writes to stderr.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/SystemInfo.h"
#include "ui/MainForm.h"

namespace kv::test {

class FakeSystem : public Platform::SystemInfo {
 public:
  uint32_t locale = Platform::kRussianLocaleId;
  Platform::OsVersionInfo version{10, 0, Platform::OsPlatform::NT};

  uint32_t DefaultLocaleId() const override { return locale; }
  Platform::OsVersionInfo OsVersion() const override { return version; }
};

// An environment in which every start-up check passes, whatever machine runs the test.
inline TShellEnvironment PassingEnvironment() {
  static const FakeSystem system;
  TShellEnvironment environment;
  environment.system = &system;
  environment.logicalDpiX = [] { return 96.0; };
  return environment;
}

// Sends stderr to a temporary file while it exists; Text() is what was written so far.
class CapturedStderr {
 public:
  CapturedStderr() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
    std::fflush(stderr);
    dup2(fileno(file_), STDERR_FILENO);
  }
  ~CapturedStderr() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::fclose(file_);
  }
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;

  std::string Text() {
    std::fflush(stderr);
    std::string text;
    std::rewind(file_);
    char block[4096];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file_)) > 0) text.append(block, got);
    // The descriptor shares the file position with stderr: later writes go after the text.
    std::fseek(file_, 0, SEEK_END);
    return text;
  }

 private:
  std::FILE* file_;
  int saved_;
};

}  // namespace kv::test
