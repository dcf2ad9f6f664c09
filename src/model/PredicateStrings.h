// The resource strings of the question predicates (see persist/ResourceStrings.h).
#pragma once

#include "persist/ResourceStrings.h"

namespace kv::PredicateStr {

// clang-format off
#define KV_PREDICATE_STRINGS(S)                                                                    \
  /* The paper question's problem check. */                                                        \
  S(NoQuestionText, 65222, "Не задан текст вопроса.")
// clang-format on

KV_RESOURCE_STRINGS(KV_PREDICATE_STRINGS);

}  // namespace kv::PredicateStr
