/*
 * Keeps alterants in order, owns them, and passes their change notices on to the list's own
 * listeners. Entries from callers and from a stored record alike go through Add, which checks and
 * connects them.
 */
#include "model/AlterantList.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "model/Alterant.h"
#include "model/ReadRegistered.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"
#include "persist/ObjectStreaming.h"

namespace kv {

TkvAlterantList::TkvAlterantList() = default;
TkvAlterantList::~TkvAlterantList() = default;

TkvAlterant& TkvAlterantList::Items(int index) const {
  if (index < 0 || index >= Count())
    throw Exception(fmt::sprintf("Bad alterant index %d (count = %d).", index, Count()));
  return *items_[static_cast<size_t>(index)];
}

void TkvAlterantList::Add(std::unique_ptr<TkvAlterant>&& alterant) {
  // Taking ownership first clears the caller's pointer even if a step below throws.
  std::unique_ptr<TkvAlterant> owned = std::move(alterant);
  KV_ASSERT(owned != nullptr);
  owned->AddListener(*this);
  items_.push_back(std::move(owned));
  Changed();
}

void TkvAlterantList::AddAndApply(std::unique_ptr<TkvAlterant>&& alterant, TQuestion& question) {
  std::unique_ptr<TkvAlterant> owned = std::move(alterant);
  KV_ASSERT(owned != nullptr);
  // Taken before Add empties the pointer; the alterant itself does not move in memory, so the
  // reference stays valid.
  const TkvAlterant& added = *owned;
  Add(std::move(owned));
  added.Apply(question);
}

void TkvAlterantList::Clear() {
  if (items_.empty()) return;
  items_.clear();
  Changed();
}

void TkvAlterantList::ApplyAll(TQuestion& question) const {
  for (const auto& alterant : items_) alterant->Apply(question);
}

void TkvAlterantList::Save(TBagWriter& writer) const {
  writer.WriteFormat(1);
  writer.WriteInteger(Count(), "AlterantCount");
  for (int i = 0; i < Count(); ++i)
    writer.WriteObject(*items_[static_cast<size_t>(i)], ElementName(writer, "Alterants", i));
}

void TkvAlterantList::Load(TBagReader& reader) {
  CheckFormat(reader.ReadFormat() <= 1);
  LoadInModifyBracket([&] {
    // The format was checked before this point, so a record that is too new leaves the old content
    // in place, while a failure further on does not bring it back.
    Clear();
    const int32_t count = reader.ReadInteger();
    for (int32_t i = 0; i < count; ++i) {
      Add(ReadRegisteredObject<TkvAlterant>(reader));
    }
  });
}

void TkvAlterantList::ObjectChanged(TObject& /*sender*/) { Changed(); }

}  // namespace kv
