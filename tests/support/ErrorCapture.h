// Capturing what an action throws, so that a test can compare the whole message.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace kv::testutil {

// The message of the exception that `action` throws, or "" when it throws none.
inline std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return std::string();
}

}  // namespace kv::testutil
