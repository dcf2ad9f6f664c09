// The resource strings of the results window (see persist/ResourceStrings.h).
#pragma once

#include "persist/ResourceStrings.h"

namespace kv::SessionResultStr {

// clang-format off
#define KV_SESSION_RESULT_STRINGS(S)                                                               \
  S(WeightRightOf, 65230, "%s из %d")                                                              \
  S(QuestionOrdinal, 65231, "Вопрос %d из %d")                                                     \
  S(DateLocale, 65293, "$00000419")
// clang-format on

KV_RESOURCE_STRINGS(KV_SESSION_RESULT_STRINGS);

}  // namespace kv::SessionResultStr
