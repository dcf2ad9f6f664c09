#include "model/ModifierList.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "model/Modifier.h"
#include "model/ReadRegistered.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"
#include "persist/ObjectStreaming.h"

namespace kv {

TkvModifierList::TkvModifierList() = default;
TkvModifierList::~TkvModifierList() = default;

TkvModifier& TkvModifierList::Items(int index) const {
  if (index < 0 || index >= Count())
    throw Exception(fmt::sprintf("Bad modifier index %d (count = %d).", index, Count()));
  return *items_[static_cast<size_t>(index)];
}

void TkvModifierList::Add(std::unique_ptr<TkvModifier>&& modifier) {
  std::unique_ptr<TkvModifier> owned = std::move(modifier);
  KV_ASSERT(owned != nullptr);
  owned->AddListener(*this);
  items_.push_back(std::move(owned));
  Changed();
}

void TkvModifierList::Clear() {
  if (items_.empty()) return;
  decltype(items_)().swap(items_);  // every student copy is cleared: the storage goes too
  Changed();
}

void TkvModifierList::ApplyAll(TQuestion& question, TkvAlterantList& alterants) {
  for (const auto& modifier : items_) modifier->Apply(question, alterants);
}

void TkvModifierList::StripEditorData() {
  TModifyBracket bracket(*this);
  for (const auto& modifier : items_) modifier->StripEditorData();
}

void TkvModifierList::Save(TBagWriter& writer) const {
  writer.WriteFormat(1);
  writer.WriteInteger(Count(), "ModifierCount");
  for (int i = 0; i < Count(); ++i)
    writer.WriteObject(*items_[static_cast<size_t>(i)], ElementName(writer, "Modifiers", i));
}

void TkvModifierList::Load(TBagReader& reader) {
  CheckFormat(reader.ReadFormat() <= 1);
  LoadInModifyBracket([&] {
    Clear();
    const int32_t count = reader.ReadInteger();
    for (int32_t i = 0; i < count; ++i) {
      Add(ReadRegisteredObject<TkvModifier>(reader));
    }
  });
}

void TkvModifierList::ObjectChanged(TObject& /*sender*/) { Changed(); }

}  // namespace kv
