// The error of every compiler stage: a message with the line and column where it was found.
// what() is "Line L, column C: message"; Text() is the message alone.
#pragma once

#include <string>

#include "persist/Exception.h"

namespace kv::pascal {

class ECompileError : public Exception {
 public:
  ECompileError(int line, int col, const std::string& text);
  int Line() const { return line_; }
  int Col() const { return col_; }
  const std::string& Text() const { return text_; }

 private:
  int line_;
  int col_;
  std::string text_;
};

}  // namespace kv::pascal
