// The archive's lists (section and question headers, users, items) own their entries and are
// read by index; an index outside the list is a damaged or mistaken caller, reported by name.
#pragma once

#include <memory>
#include <vector>

#include <fmt/printf.h>

#include "persist/Exception.h"

namespace kv {

// The entry at `index`; fails with "Bad <what> index %d (count=%d)." outside 0 .. size - 1.
template <typename Item>
Item& ArcListItem(const std::vector<std::unique_ptr<Item>>& items, int index, const char* what) {
  const int count = static_cast<int>(items.size());
  if (index < 0 || index >= count)
    throw Exception(fmt::sprintf("Bad %s index %d (count=%d).", what, index, count));
  return *items[static_cast<size_t>(index)];
}

}  // namespace kv
