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
    {65264,
     "Неизвестный формат данных. Для работы с этим файлом нужно установить обновленную версию "
     "программы."},
    {65277, "Ссылка \"\\9\" не поддерживается."},
    {65295, ","},
};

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
