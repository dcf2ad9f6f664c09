// The resource strings of the persistence foundation (see persist/ResourceStrings.h).
#pragma once

#include "persist/ResourceStrings.h"

namespace kv::PersistStr {

// clang-format off
#define KV_PERSIST_STRINGS(S)                                                                      \
  /* CheckFormat: a record written by a newer version of the program. */                           \
  S(UnknownDataFormat, 65264,                                                                      \
    "Неизвестный формат данных. Для работы с этим файлом нужно установить обновленную версию "     \
    "программы.")                                                                                  \
  /* ShiftRegexBackReferences: an answer pattern referring to group 9. */                          \
  S(BackReferenceNineUnsupported, 65277, "Ссылка \"\\9\" не поддерживается.")                      \
  /* CheckStackDepth: a recursion deeper than the stack allows. */                                \
  S(StackDepthExceeded, 65278, "Превышена допустимая глубина вложенности.")                       \
  /* DisplayDecimalSeparator and the script's real numbers written as text. */                     \
  S(DecimalSeparator, 65295, ",")
// clang-format on

KV_RESOURCE_STRINGS(KV_PERSIST_STRINGS);

}  // namespace kv::PersistStr
