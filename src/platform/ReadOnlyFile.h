// ReadOnlyFile: an operating-system file handle opened for reading only. It is the one place that
// talks to the OS about files; TReadOnlyFileStream puts the stream interface on top of it.
//
// Sharing: the file is opened so that other readers may open it too. The program's own file is
// expected to stay unchanged while it is read, but POSIX has no way to deny other processes write
// access (there are no mandatory share modes), so a concurrent writer is not kept out; readers
// that must not see a changing file check a digest of what they read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace kv::Platform {

// A failed file operation. The message is complete UTF-8 text naming the operation, the path and
// the system's reason, e.g. "Cannot open file "/x/y": No such file or directory".
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
  // The errno value reported by the system.
  int Code() const noexcept { return code_; }

 private:
  int code_;
};

enum class SeekFrom { Beginning, Current, End };

class ReadOnlyFile {
 public:
  // Opens `path` for reading. Fails with FileError "Cannot open file "<path>": <reason>" when the
  // file cannot be opened or is a directory.
  explicit ReadOnlyFile(std::string path);
  ~ReadOnlyFile();

  // A moved-from file holds no handle; it may only be destroyed or assigned to.
  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Reads from the current position until `count` bytes have been read or the file ends, and
  // returns how many were read (less than `count` only at the end). Interrupted system calls are
  // retried. Fails with FileError "Cannot read file "<path>": <reason>".
  size_t Read(void* buffer, size_t count);

  // Moves the position and returns the new one; a position beyond the end is allowed (reads there
  // return 0 bytes). Fails with FileError "Cannot seek in file "<path>": <reason>", among others
  // when the new position would be negative.
  int64_t Seek(int64_t offset, SeekFrom origin);

  // The current size of the file. Fails with FileError "Cannot get the size of file "<path>":
  // <reason>".
  int64_t Size() const;

  const std::string& Path() const noexcept { return path_; }

 private:
  // Throws FileError "Cannot <action> \"<path>\": <reason>".
  // Throws FileError "Cannot <action> "<path>": <reason>".
  [[noreturn]] void Fail(const char* action, int code) const;
  void Close() noexcept;

  std::string path_;
  int fd_ = -1;
};

}  // namespace kv::Platform
