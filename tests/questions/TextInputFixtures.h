// Shared helpers of the text-input tests: class registration, 1251 texts from UTF-8 literals and
// a thread with the program's stack size for the nesting guards.
#pragma once

#include <functional>
#include <string_view>

#include "persist/AnsiString.h"
#include "support/ProgramSizedStack.h"

namespace kv::textinputtest {

// The 1251 text of a UTF-8 literal.
AnsiString Ansi(std::string_view utf8);

using testutil::RunOnProgramSizedStack;

inline constexpr const char* kUnknownFormat =
    "Неизвестный формат данных. Для работы с этим файлом нужно установить обновленную версию "
    "программы.";
inline constexpr const char* kTooDeep = "Превышена допустимая глубина вложенности.";

}  // namespace kv::textinputtest
