// The resource strings of the question kinds' problem checks (see persist/ResourceStrings.h).
#pragma once

#include "persist/ResourceStrings.h"

namespace kv::QuestionCheckStr {

// clang-format off
#define KV_QUESTION_CHECK_STRINGS(S)                                                               \
  /* The ordering question. */                                                                     \
  S(NoSequenceItemText, 65185, "Не задан текст элемента.")                                         \
  S(TooFewSequenceItems, 65186, "Недостаточное количество элементов.")                             \
  /* The text-input question. */                                                                   \
  S(NoPatterns, 65189, "Не указаны эталоны ответов.")                                              \
  S(NoPatternText, 65190, "Не задан текст эталона ответа.")                                        \
  S(NoFullQualityPattern, 65191, "Отсутствует эталон ответа со степенью корректности 100%.")       \
  S(PatternsOutOfOrder, 65192,                                                                     \
    "Эталоны ответов расположены не в порядке убывания степени корректности.")                     \
  /* The multiple-choice question. */                                                              \
  S(NoOptionText, 65195, "Не задан текст варианта ответа.")                                        \
  S(TooFewOptions, 65196, "Количество вариантов ответов менее 2.")                                 \
  S(NoRightOption, 65197, "Не указан правильный вариант ответа.")                                  \
  S(NoCorrectAnswerOptionRight, 65198,                                                             \
    "Вариант \"Верных ответов нет\" отмечен как правильный совместно с другими вариантами.")       \
  S(AllOptionsRight, 65199, "Все варианты ответов отмечены как правильные.")                       \
  /* The classification question. */                                                               \
  S(NoCategoryTitle, 65209, "Не задано название категории.")                                       \
  S(NoCategoryItemText, 65210, "Не задан текст элемента.")                                         \
  S(TooFewCategories, 65211, "Количество категорий менее 2.")                                      \
  S(NoCategoryItems, 65212, "Не заданы элементы.")                                                 \
  /* The matching question. */                                                                     \
  S(NoBindItemText, 65214, "Не задан текст элемента.")                                             \
  S(TooFewBindItems, 65215, "Недостаточное количество элементов.")
// clang-format on

KV_RESOURCE_STRINGS(KV_QUESTION_CHECK_STRINGS);

}  // namespace kv::QuestionCheckStr
