#include "model/MarkScale.h"

#include <fmt/format.h>

#include "model/ModelStrings.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

namespace {

bool IsValidScale(const std::vector<TMarkScaleItem>& items) {
  if (items.size() > static_cast<size_t>(TkvMarkScale::kMaxItems)) return false;
  if (items.empty()) return true;
  if (items[0].bound != 0) return false;
  for (size_t i = 1; i < items.size(); ++i)
    // Written as negations so that a NaN bound is rejected too.
    if (!(items[i].bound >= items[i - 1].bound) || !(items[i].bound <= 1)) return false;
  return true;
}

}  // namespace

void TkvMarkScale::SetItems(std::vector<TMarkScaleItem> items) {
  if (!IsValidScale(items)) throw Exception(std::string(ResStr(ModelStr::InvalidMarkScale)));
  items_ = std::move(items);
  Changed();
}

int TkvMarkScale::MarkIndexFor(float share) const {
  if (items_.empty()) return -1;
  int index = 0;
  for (int j = 1; j < Count(); ++j) {
    if (items_[static_cast<size_t>(j)].bound > share) break;
    index = j;
  }
  return index;
}

AnsiString TkvMarkScale::MarkFor(float share) const {
  const int index = MarkIndexFor(share);
  return index < 0 ? AnsiString() : items_[static_cast<size_t>(index)].mark;
}

void TkvMarkScale::Save(TBagWriter& writer) const {
  writer.WriteFormat(1);
  writer.WriteInteger(Count(), "ItemCount");
  for (int i = 0; i < Count(); ++i) {
    writer.WriteString(items_[static_cast<size_t>(i)].mark, fmt::format("Marks[{}]", i));
    writer.WriteSingle(items_[static_cast<size_t>(i)].bound, fmt::format("Bounds[{}]", i));
  }
}

void TkvMarkScale::Load(TBagReader& reader) {
  LoadInModifyBracket([&] {
    CheckFormat(reader.ReadFormat() <= 1);
    const int32_t count = reader.ReadInteger();
    std::vector<TMarkScaleItem> items;
    // A count beyond the limit fails in SetItems; reading stops at the limit plus one so that a
    // huge stored count does not make the reader walk through the whole record first.
    for (int32_t i = 0; i < count && i <= kMaxItems; ++i) {
      TMarkScaleItem item;
      item.mark = reader.ReadString();
      item.bound = reader.ReadSingle();
      items.push_back(std::move(item));
    }
    if (count < 0) throw Exception(std::string(ResStr(ModelStr::InvalidMarkScale)));
    SetItems(std::move(items));
  });
}

}  // namespace kv
