// TReadOnlyFileStream: a stream over a file opened for reading only, such as the program's own
// file that carries the test container. Other readers may open the file at the same time; on
// POSIX systems writers cannot be kept out (see platform/ReadOnlyFile.h).
#pragma once

#include <cstdint>
#include <string>

#include "persist/Exception.h"
#include "persist/Stream.h"
#include "platform/ReadOnlyFile.h"

namespace kv {

// The file could not be opened; the message names the path and the system's reason:
// "Cannot open file "/x/y": No such file or directory".
class EFileOpenError : public EStreamError {
  using EStreamError::EStreamError;
};

class TReadOnlyFileStream : public TStream {
 public:
  // Opens `path` (UTF-8) positioned at 0. Fails with EFileOpenError.
  explicit TReadOnlyFileStream(const std::string& path);

  // Reads up to `count` bytes; fewer only at the end of the file. A failing read raises
  // EReadError "Cannot read file "<path>": <reason>".
  int32_t Read(void* buffer, int32_t count) override;
  // Fails with "Invalid stream operation".
  int32_t Write(const void* buffer, int32_t count) override;
  // Any position from 0 up, also beyond the end. A seek before the start fails with EStreamError
  // "Cannot seek in file "<path>": Invalid argument".
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override;
  // Fails with "Invalid stream operation".
  void SetSize(int64_t size) override;

  const std::string& Path() const noexcept { return file_.Path(); }

 private:
  Platform::ReadOnlyFile file_;
};

}  // namespace kv
