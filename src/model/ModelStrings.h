// The resource strings of the test model (see persist/ResourceStrings.h).
#pragma once

#include "persist/ResourceStrings.h"

namespace kv::ModelStr {

// clang-format off
#define KV_MODEL_STRINGS(S)                                                                        \
  /* The script engine (kvPascalScriptVM). */                                                      \
  S(ScriptCompileError, 65098, "Ошибка компиляции сценария:\r\n%s")                                \
  S(ScriptRunError, 65099, "Ошибка выполнения сценария:\r\n%s")                                    \
  S(ScriptTimeLimit, 65100, "Превышено допустимое время выполнения сценария.")                     \
  S(ScriptBadCharacter, 65101, "Недопустимый символ в тексте сценария.")                           \
  /* Sections, questions, label expressions, the mark scale and the test. */                       \
  S(UnnamedSection, 65216, "<безымянный>")                                                         \
  S(BadLabel, 65217, "Недопустимая метка вопроса: \"%s\".")                                        \
  S(InvalidExpression, 65218, "Ошибочное выражение: \"%s\".")                                      \
  S(ExpressionTooLong, 65219, "Превышена допустимая длина выражения (%d).")                        \
  S(InvalidMarkScale, 65220, "Ошибочная шкала оценивания.")                                        \
  S(TestName, 65221, "Тест")                                                                       \
  S(BadPoints, 65247, "Вес вопроса должен быть в пределах от 1 до %d.")
// clang-format on

KV_RESOURCE_STRINGS(KV_MODEL_STRINGS);

}  // namespace kv::ModelStr
