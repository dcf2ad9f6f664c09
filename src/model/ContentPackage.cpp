/*
 * Keeps the owned items and turns each change notice from an item into a change of the package.
 * Items enter through Add, which loading also uses, so each one in the list has the package as its
 * listener. They leave through Clear, which destroys them, or TakeItems, which unsubscribes them
 * first. Edits across the whole list run inside a modify bracket that is open before the first
 * item reports.
 */
#include "model/ContentPackage.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"
#include "persist/ObjectStreaming.h"

namespace kv {

TContentPackage::TContentPackage() = default;

TContentPackage::~TContentPackage() = default;

TContentItem& TContentPackage::Items(int index) {
  const auto& self = *this;
  // The const overload does the range check. Casting its result back is legal because this
  // overload runs on a non-const package.
  return const_cast<TContentItem&>(self.Items(index));
}

const TContentItem& TContentPackage::Items(int index) const {
  if (index < 0 || index >= Count())
    throw Exception(
        fmt::sprintf("ContentPackage: Bad item index %d (count = %d).", index, Count()));
  return *items_[static_cast<size_t>(index)];
}

TContentItem& TContentPackage::Add(std::unique_ptr<TContentItem>&& item) {
  // Moving into a local clears the caller's pointer at once and frees the item if a later step
  // throws before the list owns it.
  std::unique_ptr<TContentItem> owned = std::move(item);
  KV_ASSERT(owned != nullptr);
  owned->AddListener(*this);
  items_.push_back(std::move(owned));
  TContentItem& added = *items_.back();
  Changed();
  return added;
}

void TContentPackage::Clear() {
  items_.clear();
  Changed();
}

std::vector<std::unique_ptr<TContentItem>> TContentPackage::TakeItems() {
  std::vector<std::unique_ptr<TContentItem>> taken;
  taken.swap(items_);
  // These items live on with the caller, so they must stop reporting here before they are handed
  // over.
  for (const auto& item : taken) item->RemoveListener(*this);
  Changed();
  return taken;
}

void TContentPackage::Assign(const TContentPackage& source) { AssignObject(*this, source); }

void TContentPackage::StripEditorData() {
  TModifyBracket bracket(*this);
  for (const auto& item : items_) item->StripEditorData();
}

int TContentPackage::ReplaceText(const AnsiString& oldText, const AnsiString& newText) {
  TModifyBracket bracket(*this);
  int count = 0;
  for (const auto& item : items_) count += item->ReplaceText(oldText, newText);
  return count;
}

void TContentPackage::SaveToBag(TBagWriter& writer) const {
  writer.WriteFormat(1);
  writer.WriteInteger(Count(), "Count");
  for (size_t i = 0; i < items_.size(); ++i)
    writer.WriteObject(*items_[i], ElementName(writer, "Items", i));
}

void TContentPackage::LoadFromBag(TBagReader& reader) {
  CheckFormat(reader.ReadFormat() <= 1);
  Clear();
  const int32_t count = reader.ReadInteger();
  // No writer makes a negative count; reading it as "no items" would turn a damaged record into
  // a question without items.
  if (count < 0) throw Exception(fmt::sprintf("ContentPackage: Invalid item count: %d.", count));
  // The stored count alone must not decide the allocation. With a count of 1000000 and input left
  // for at most 50 smallest records, only 50 slots are reserved, while the loop still goes by the
  // full count.
  items_.reserve(static_cast<size_t>(std::min(count, reader.Remaining() / kSmallestRecord)));
  for (int32_t i = 0; i < count; ++i) {
    auto item = std::make_unique<TContentItem>();
    reader.ReadObject(*item);
    Add(std::move(item));
  }
}

void TContentPackage::Load(TBagReader& reader) {
  LoadInModifyBracket([&] { LoadFromBag(reader); });
}

void TContentPackage::ObjectChanged(TObject& /*sender*/) { Changed(); }

}  // namespace kv
