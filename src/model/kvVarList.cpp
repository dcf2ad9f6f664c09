/*
 * Holds variables in order and passes their changes on: Add hooks each one up to the list,
 * ObjectChanged turns its notification into one from the list, and Load rebuilds the contents
 * through Clear and Add.
 */
#include "model/kvVarList.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "model/kvVar.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"

namespace kv {

TkvVarList::TkvVarList() = default;
TkvVarList::~TkvVarList() = default;

TkvVar& TkvVarList::Items(int index) const {
  if (index < 0 || index >= Count())
    throw Exception(fmt::sprintf("Bad variable index %d (count = %d).", index, Count()));
  return *items_[static_cast<size_t>(index)];
}

void TkvVarList::Add(std::unique_ptr<TkvVar>&& var) {
  // Binding to an rvalue reference moves nothing by itself; this move is what empties the caller's
  // pointer.
  std::unique_ptr<TkvVar> owned = std::move(var);
  KV_ASSERT(owned != nullptr);
  owned->AddListener(*this);
  items_.push_back(std::move(owned));
  Changed();
}

void TkvVarList::Clear() {
  if (items_.empty()) return;
  items_.clear();
  Changed();
}

void TkvVarList::Save(TBagWriter& writer) const {
  writer.WriteFormat(1);
  writer.WriteInteger(Count(), "VarCount");
  for (int i = 0; i < Count(); ++i)
    writer.WriteObject(*items_[static_cast<size_t>(i)], ElementName(writer, "Vars", i));
}

void TkvVarList::Load(TBagReader& reader) {
  // Clear and Add each call Changed, four times when three variables replace a filled list; the
  // bracket merges them.
  LoadInModifyBracket([&] {
    CheckFormat(reader.ReadFormat() <= 1);
    Clear();
    const int32_t count = reader.ReadInteger();
    for (int32_t i = 0; i < count; ++i) {
      auto var = std::make_unique<TkvVar>();
      // Read before Add attaches the listener, so the variable's own setters don't notify the
      // list.
      reader.ReadObject(*var);
      Add(std::move(var));
    }
  });
}

void TkvVarList::ObjectChanged(TObject& /*sender*/) { Changed(); }

}  // namespace kv
