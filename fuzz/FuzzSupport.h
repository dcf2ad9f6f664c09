// What the fuzz targets share: the program's classes registered once, outside bytes as a stream,
// and the rule that decides what counts as a finding.
//
// Every target feeds bytes to an entry point that the player exposes to a file it did not write.
// An error the program reports (any kv::Exception, the texts a student would see in the error
// box) is the expected answer to damaged input; anything else that escapes - another exception
// type, a crash, a sanitizer report, a hang past libFuzzer's -timeout - is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>

#include "persist/Exception.h"
#include "persist/FastMemoryStream.h"
#include "player/SessionLaunch.h"

namespace kv::fuzz {

inline void EnsureProgramClassesRegistered() {
  static std::once_flag once;
  std::call_once(once, RegisterProgramClasses);
}

inline std::string_view BytesOf(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A stream at position 0 holding `bytes`.
inline void FillStream(TFastMemoryStream& stream, std::string_view bytes) {
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.SetPosition(0);
}

inline std::string Contents(TFastMemoryStream& stream) {
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

// A broken promise of the program (a round trip that changes the data, say): stops the run so
// that libFuzzer keeps the input.
[[noreturn]] inline void Finding(const char* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

// Runs `action`; the program's own errors are the expected outcome of damaged input.
template <typename Action>
void ExpectingProgramErrors(Action&& action) {
  try {
    action();
  } catch (const Exception&) {
  }
}

}  // namespace kv::fuzz
