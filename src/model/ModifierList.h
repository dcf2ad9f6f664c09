// TkvModifierList: the ordered owning list of modifiers of a question, a section or a profile.
// Every modifier has the list as its change listener, and the list reports its changes to its own
// listener (the owner), so an edit of a modifier reaches the question, the section and the test.
//
// Bag record "kvModifierList":
//   "FMT"                  1 (formats 0 and 1 are read)
//   "INT" "ModifierCount"  N
//   "OBJ" "Modifiers[%d]"  N modifier records in list order (0-based names); each record's type
//                          name names the modifier class, which must derive from TkvModifier
// Lists are not registered with the class registry: they are only read into the list objects
// that their owners create.
#pragma once

#include <memory>
#include <vector>

#include "persist/Interfaces.h"
#include "persist/VersionedObject.h"

namespace kv {

class TkvAlterantList;
class TkvModifier;
class TQuestion;

class TkvModifierList : public TVersionedObjectEx, public IBagStorable, public IChangeListener {
  KV_CLASS(TkvModifierList, TVersionedObjectEx)

 public:
  TkvModifierList();
  ~TkvModifierList() override;
  TkvModifierList(const TkvModifierList&) = delete;
  TkvModifierList& operator=(const TkvModifierList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // Fails with "Bad modifier index %d (count = %d)." for an index outside 0 .. Count() - 1.
  TkvModifier& Items(int index) const;

  // Takes the modifier over (the caller's pointer is cleared), makes the list its change listener,
  // appends it and raises Changed. When that fails the modifier is freed and the error passes on.
  void Add(std::unique_ptr<TkvModifier>&& modifier);

  // Empties the list; Changed only when it held any modifier.
  void Clear();

  // Apply(question, alterants) of every modifier, in list order.
  void ApplyAll(TQuestion& question, TkvAlterantList& alterants);

  // StripEditorData of every modifier, inside the list's modify bracket.
  void StripEditorData();

  // Reading empties the list and creates each modifier by its record's type name (class registry,
  // base TkvModifier), reading the record into it; it fails with the registry's errors for an
  // unknown or foreign class and with the modifier's own errors. Listeners hear of it once.
  void Save(TBagWriter& writer) const override;
  void Load(TBagReader& reader) override;

  // A modifier of the list changed: the list changed.
  void ObjectChanged(TObject& sender) override;

 private:
  std::vector<std::unique_ptr<TkvModifier>> items_;
};

}  // namespace kv
