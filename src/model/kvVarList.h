// TkvVarList: the ordered owning list of the variables of one script run, or of the variables an
// alterant substitutes. Every variable has the list as its change listener, and the list reports
// to its own listeners.
//
// Bag record "kvVarList":
//   "FMT"            1 (formats 0 and 1 are read; a newer one fails with resource string 65264)
//   "INT" "VarCount" N
//   "OBJ" "Vars[%d]" N "kvVar" records in list order (0-based names)
#pragma once

#include <memory>
#include <vector>

#include "persist/Interfaces.h"
#include "persist/VersionedObject.h"

namespace kv {

class TkvVar;

class TkvVarList : public TVersionedObjectEx, public IBagStorable, public IChangeListener {
  KV_CLASS(TkvVarList, TVersionedObjectEx)

 public:
  TkvVarList();
  ~TkvVarList() override;
  TkvVarList(const TkvVarList&) = delete;
  TkvVarList& operator=(const TkvVarList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // Fails with "Bad variable index %d (count = %d)." for an index outside 0 .. Count() - 1.
  TkvVar& Items(int index) const;

  // Takes the variable over (the caller's pointer is cleared), makes the list its change
  // listener, appends it and raises Changed. When that fails the variable is freed and the error
  // passes on.
  void Add(std::unique_ptr<TkvVar>&& var);

  // Empties the list; Changed only when it held any variable.
  void Clear();

  // Reading empties the list first; listeners hear of it once.
  void Save(TBagWriter& writer) const override;
  void Load(TBagReader& reader) override;

  // A variable of the list changed: the list changed.
  void ObjectChanged(TObject& sender) override;

 private:
  std::vector<std::unique_ptr<TkvVar>> items_;
};

}  // namespace kv
