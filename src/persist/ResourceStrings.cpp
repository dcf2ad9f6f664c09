#include "persist/ResourceStrings.h"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

#include "persist/Assert.h"
#include "persist/Cp1251.h"

namespace kv {

namespace {

struct ResourceString {
  int id;
  std::string_view text;
};

// Sorted by number. Later modules add the texts of their subsystems here.
constexpr ResourceString kResourceStrings[] = {
    {65098, "Ошибка компиляции сценария:\r\n%s"},
    {65099, "Ошибка выполнения сценария:\r\n%s"},
    {65100, "Превышено допустимое время выполнения сценария."},
    {65101, "Недопустимый символ в тексте сценария."},
    {65184, "Установить верную последовательность."},
    {65187, "Превышена допустимая длина ответа (%d)."},
    {65188, "Ошибка обработки регулярного выражения: %s"},
    {65193, "Недопустимый символ в ответе."},
    {65194, "Среди предложенных вариантов нет верного."},
    {65208, "Провести классификацию."},
    {65213, "Установить соответствие."},
    {65216, "<безымянный>"},
    {65217, "Недопустимая метка вопроса: \"%s\"."},
    {65218, "Ошибочное выражение: \"%s\"."},
    {65219, "Превышена допустимая длина выражения (%d)."},
    {65220, "Ошибочная шкала оценивания."},
    {65221, "Тест"},
    {65223, "Обнаружена ошибка в тесте: \"%s\". Код ошибочного вопроса: %s."},
    {65224, "Тест не содержит доступных для использования вопросов."},
    {65247, "Вес вопроса должен быть в пределах от 1 до %d."},
    {65264,
     "Неизвестный формат данных. Для работы с этим файлом нужно установить обновленную версию "
     "программы."},
    {65277, "Ссылка \"\\9\" не поддерживается."},
    {65295, ","},
};

// The lookup is a binary search: the table must stay sorted, with each number once.
constexpr bool IsStrictlySorted() {
  for (size_t i = 1; i < std::size(kResourceStrings); ++i)
    if (kResourceStrings[i - 1].id >= kResourceStrings[i].id) return false;
  return true;
}
static_assert(IsStrictlySorted(), "resource strings must be sorted by number, each number once");

}  // namespace

std::string_view ResStr(int id) {
  const auto* end = std::end(kResourceStrings);
  const auto* found = std::lower_bound(std::begin(kResourceStrings), end, id,
                                       [](const ResourceString& r, int key) { return r.id < key; });
  if (found == end || found->id != id)
    RaiseAssertionFailure(fmt::format("Unknown resource string {}", id), __FILE__, __LINE__);
  return found->text;
}

AnsiString ResStrAnsi(int id) { return Cp1251::FromUtf8(ResStr(id)); }

}  // namespace kv
