#include "platform/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace kv::Platform {

namespace {

std::string Reason(int code) { return std::generic_category().message(code); }

}  // namespace

ReadOnlyFile::ReadOnlyFile(std::string path) : path_(std::move(path)) {
  do {
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) Fail("open file", errno);
  // open() accepts a directory for reading; refuse it here, where the message can still say so,
  // rather than at the first read.
  struct stat status {};
  if (::fstat(fd_, &status) != 0) {
    const int code = errno;
    Close();
    Fail("open file", code);
  }
  if (S_ISDIR(status.st_mode)) {
    Close();
    Fail("open file", EISDIR);
  }
}

ReadOnlyFile::~ReadOnlyFile() { Close(); }

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this != &other) {
    Close();
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void ReadOnlyFile::Close() noexcept {
  // A failed close of a descriptor opened for reading loses nothing, and retrying it after
  // EINTR could close a descriptor another thread has just been given.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void ReadOnlyFile::Fail(const char* action, int code) const {
  std::string message = "Cannot ";
  message += action;
  message += " \"";
  message += path_;
  message += "\": ";
  message += Reason(code);
  throw FileError(message, code);
}

size_t ReadOnlyFile::Read(void* buffer, size_t count) {
  auto* bytes = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(fd_, bytes + done, count - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail("read file", errno);
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

int64_t ReadOnlyFile::Seek(int64_t offset, SeekFrom origin) {
  int whence = SEEK_SET;
  if (origin == SeekFrom::Current) whence = SEEK_CUR;
  if (origin == SeekFrom::End) whence = SEEK_END;
  const off_t position = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (position < 0) Fail("seek in file", errno);
  return static_cast<int64_t>(position);
}

int64_t ReadOnlyFile::Size() const {
  struct stat status {};
  if (::fstat(fd_, &status) != 0) Fail("get the size of file", errno);
  return static_cast<int64_t>(status.st_size);
}

}  // namespace kv::Platform
