// The numbered resource strings: the program's fixed texts that a student or a teacher may see,
// looked up by their number. The table lives in ResourceStrings.cpp, written in UTF-8.
#pragma once

#include <string_view>

#include "persist/AnsiString.h"

namespace kv {

// The text of resource string `id` in UTF-8 (for messages and the user interface).
// An unknown number is an internal error (EAssertionFailed).
std::string_view ResStr(int id);

// The same text in Windows-1251, for texts that go into the model.
AnsiString ResStrAnsi(int id);

// Well-known numbers, so that call sites read as what they mean.
namespace Res {
inline constexpr int InvalidMarkScale = 65220;
inline constexpr int TestError = 65223;
inline constexpr int NoAvailableQuestions = 65224;
inline constexpr int UnknownDataFormat = 65264;
}  // namespace Res

}  // namespace kv
