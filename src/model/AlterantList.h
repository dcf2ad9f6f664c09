// TkvAlterantList: the ordered owning list of alterants that a session keeps for one planned
// question. Applying it in order to a fresh copy of the test's question rebuilds the session
// variant. Every alterant has the list as its change listener; the list reports to its own
// listeners.
//
// Bag record "kvAlterantList":
//   "FMT"                  1 (formats 0 and 1 are read)
//   "INT" "AlterantCount"  N
//   "OBJ" "Alterants[%d]"  N alterant records in list order (0-based names); each record's type
//                          name names the alterant class, which must derive from TkvAlterant
#pragma once

#include <memory>
#include <vector>

#include "persist/Interfaces.h"
#include "persist/VersionedObject.h"

namespace kv {

class TkvAlterant;
class TQuestion;

class TkvAlterantList : public TVersionedObjectEx, public IBagStorable, public IChangeListener {
  KV_CLASS(TkvAlterantList, TVersionedObjectEx)

 public:
  TkvAlterantList();
  ~TkvAlterantList() override;
  TkvAlterantList(const TkvAlterantList&) = delete;
  TkvAlterantList& operator=(const TkvAlterantList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // Fails with "Bad alterant index %d (count = %d)." for an index outside 0 .. Count() - 1.
  TkvAlterant& Items(int index) const;

  // Takes the alterant over (the caller's pointer is cleared), makes the list its change
  // listener, appends it and raises Changed. When that fails the alterant is freed and the error
  // passes on.
  void Add(std::unique_ptr<TkvAlterant>&& alterant);

  // The last step of a modifier's or a default variation: Add, then the alterant's
  // Apply(question). An error of either passes on (the alterant stays in the list when only
  // Apply failed).
  void AddAndApply(std::unique_ptr<TkvAlterant>&& alterant, TQuestion& question);

  // Empties the list; Changed only when it held any alterant.
  void Clear();

  // Apply(question) of every alterant, in list order, on the same question object.
  void ApplyAll(TQuestion& question) const;

  // Reading empties the list and creates each alterant by its record's type name (class
  // registry, base TkvAlterant); it fails with the registry's errors for an unknown or foreign
  // class. Listeners hear of it once.
  void Save(TBagWriter& writer) const override;
  void Load(TBagReader& reader) override;

  // An alterant of the list changed: the list changed.
  void ObjectChanged(TObject& sender) override;

 private:
  std::vector<std::unique_ptr<TkvAlterant>> items_;
};

}  // namespace kv
