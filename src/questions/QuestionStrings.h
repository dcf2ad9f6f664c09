// The resource strings of the question types (see persist/ResourceStrings.h).
#pragma once

#include "persist/ResourceStrings.h"

namespace kv::QuestionStr {

// clang-format off
#define KV_QUESTION_STRINGS(S)                                                                     \
  /* The paper text of a new question of each kind. */                                             \
  S(NewSequenceQuestion, 65184, "Установить верную последовательность.")                           \
  S(NewArrangeQuestion, 65208, "Провести классификацию.")                                          \
  S(NewBindQuestion, 65213, "Установить соответствие.")                                            \
  /* The text-input question and its answer patterns. */                                           \
  S(AnswerTooLong, 65187, "Превышена допустимая длина ответа (%d).")                               \
  S(RegExpFailure, 65188, "Ошибка обработки регулярного выражения: %s")                            \
  S(BadAnswerCharacter, 65193, "Недопустимый символ в ответе.")                                    \
  /* The option that the multiple-choice question and its modifier add. */                         \
  S(NoCorrectAnswer, 65194, "Среди предложенных вариантов нет верного.")
// clang-format on

KV_RESOURCE_STRINGS(KV_QUESTION_STRINGS);

}  // namespace kv::QuestionStr
