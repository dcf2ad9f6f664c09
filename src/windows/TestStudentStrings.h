// The resource strings of the testing window (see persist/ResourceStrings.h).
#pragma once

#include "persist/ResourceStrings.h"

namespace kv::TestStudentStr {

// clang-format off
#define KV_TEST_STUDENT_STRINGS(S)                                                                 \
  S(NoViewerClass, 65200, "Ошибка при отображении вопроса.")                                      \
  S(QuestionOrdinal, 65225, "Вопрос %d из %d")                                                     \
  S(RunningResult, 65226, "Текущий результат: %d%%")                                               \
  S(FinishLosingAnswers, 65227,                                                                    \
    "Завершить работу?\r\n\r\nПРЕДУПРЕЖДЕНИЕ.\r\nНесохраненные ответы (%d) будут потеряны.\r\n")   \
  S(FinishWork, 65228, "Завершить работу?\r\n")                                                    \
  S(Confirmation, 65229, "Подтверждение")
// clang-format on

KV_RESOURCE_STRINGS(KV_TEST_STUDENT_STRINGS);

}  // namespace kv::TestStudentStr
