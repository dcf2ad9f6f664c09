// The error classes of the program. Every error is an exception derived from kv::Exception whose
// message is complete UTF-8 text, ready for an error box or stderr.
#pragma once

#include <exception>
#include <string>

namespace kv {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string message_;
};

// A failed internal consistency check (KV_ASSERT). Never raised on consistent data.
class EAssertionFailed : public Exception {
  using Exception::Exception;
};

// A stream could not deliver or take the bytes asked for ("Stream read error", "Stream write
// error"), or an operation the stream does not support ("Invalid stream operation").
class EStreamError : public Exception {
  using Exception::Exception;
};
class EReadError : public EStreamError {
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
  using EStreamError::EStreamError;
};

// zlib reported a failure while compressing or decompressing.
class EZlibError : public EStreamError {
  using EStreamError::EStreamError;
};
class ECompressionError : public EZlibError {
  using EZlibError::EZlibError;
};
class EDecompressionError : public EZlibError {
  using EZlibError::EZlibError;
};

}  // namespace kv
