// The resource strings of the question views and the windows that host them (see
// persist/ResourceStrings.h).
#pragma once

#include "persist/ResourceStrings.h"

namespace kv::ViewStr {

// clang-format off
#define KV_VIEW_STRINGS(S)                                                                         \
  /* What a host shows in place of a question whose view could not be made. */                    \
  S(QuestionViewError, 65200, "Ошибка при отображении вопроса.")
// clang-format on

KV_RESOURCE_STRINGS(KV_VIEW_STRINGS);

}  // namespace kv::ViewStr
