/*
 * Adapts a platform file to the stream interface. Each call that reaches the file catches the
 * platform's error and rethrows it as a stream error with the same message, so callers handle one
 * family of exceptions. Operations that would change the file fail without reaching it.
 */
#include "persist/ReadOnlyFileStream.h"

namespace kv {

namespace {

// The platform layer knows nothing of the program's error classes; its errors are translated
// here, keeping their complete messages.
Platform::ReadOnlyFile OpenFile(const std::string& path) {
  try {
    return Platform::ReadOnlyFile(path);
  } catch (const Platform::FileError& error) {
    throw EFileOpenError(error.what());
  }
}

}  // namespace

TReadOnlyFileStream::TReadOnlyFileStream(const std::string& path) : file_(OpenFile(path)) {}

int32_t TReadOnlyFileStream::Read(void* buffer, int32_t count) {
  // Must precede the cast below: a count of -1 would become the largest size_t.
  if (count <= 0) return 0;
  try {
    return static_cast<int32_t>(file_.Read(buffer, static_cast<size_t>(count)));
  } catch (const Platform::FileError& error) {
    throw EReadError(error.what());
  }
}

int32_t TReadOnlyFileStream::Write(const void*, int32_t) { RaiseInvalidStreamOperation(); }

int64_t TReadOnlyFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  // Beginning stays in force for an origin that is neither Current nor End.
  Platform::SeekFrom from = Platform::SeekFrom::Beginning;
  if (origin == TSeekOrigin::Current) from = Platform::SeekFrom::Current;
  if (origin == TSeekOrigin::End) from = Platform::SeekFrom::End;
  try {
    return file_.Seek(offset, from);
  } catch (const Platform::FileError& error) {
    throw EStreamError(error.what());
  }
}

int64_t TReadOnlyFileStream::Size() {
  try {
    return file_.Size();
  } catch (const Platform::FileError& error) {
    throw EStreamError(error.what());
  }
}

void TReadOnlyFileStream::SetSize(int64_t) { RaiseInvalidStreamOperation(); }

}  // namespace kv
