// The resource strings of the testing session (see persist/ResourceStrings.h).
#pragma once

#include "persist/ResourceStrings.h"

namespace kv::SessionStr {

// clang-format off
#define KV_SESSION_STRINGS(S)                                                                      \
  S(TestError, 65223, "Обнаружена ошибка в тесте: \"%s\". Код ошибочного вопроса: %s.")            \
  S(NoAvailableQuestions, 65224, "Тест не содержит доступных для использования вопросов.")
// clang-format on

KV_RESOURCE_STRINGS(KV_SESSION_STRINGS);

}  // namespace kv::SessionStr
