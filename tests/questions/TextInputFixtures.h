// Shared helpers of the text-input tests: class registration, 1251 texts from UTF-8 literals and
// a thread with the program's stack size for the nesting guards.
#pragma once

#include <functional>
#include <string_view>

#include "persist/AnsiString.h"

namespace kv::textinputtest {

// The 1251 text of a UTF-8 literal.
AnsiString Ansi(std::string_view utf8);

// Runs `action` on a thread with 1 MiB of stack, the size of the program's threads, and passes on
// what it throws.
void RunOnProgramSizedStack(const std::function<void()>& action);

inline constexpr const char* kUnknownFormat =
    "Неизвестный формат данных. Для работы с этим файлом нужно установить обновленную версию "
    "программы.";
inline constexpr const char* kTooDeep = "Превышена допустимая глубина вложенности.";

}  // namespace kv::textinputtest
