// TkvAlterant: one recorded change of a session variant. A modifier that changes the session copy
// of a question creates an alterant describing the change and applies it; applying the alterant
// list in order to a fresh copy of the test's question rebuilds exactly the same variant. An
// alterant holds everything it needs to reproduce its change and never looks at the modifier that
// made it; applying it does not change it.
//
// Bag record of this level: "FMT" 1; formats 0 and 1 are read, a newer one fails with the
// unknown-format error (resource string 65264). Subclasses write their own "FMT" and values after
// it. Alterant classes are registered with the class registry and created by their stored type
// name ("kvaltSetWeight") when an alterant list is read.
#pragma once

#include <memory>

#include "persist/Interfaces.h"
#include "persist/VersionedObject.h"

namespace kv {

class TQuestion;

class TkvAlterant : public TVersionedObjectEx, public IBagStorable {
  KV_CLASS(TkvAlterant, TVersionedObjectEx)

 public:
  // Subclasses call the parent's operation first, then write or read their own level.
  virtual void SaveToBag(TBagWriter& writer) const;
  virtual void LoadFromBag(TBagReader& reader);

  // Makes the alterant's change on `question`, in place: every alterant of the system edits the
  // question object it is given, so callers keep using the same object afterwards. A question of
  // a class the alterant is not made for, or data that does not fit it, is an internal error
  // (assertion). The base does nothing.
  virtual void Apply(TQuestion& question) const;

  void Save(TBagWriter& writer) const override { SaveToBag(writer); }
  void Load(TBagReader& reader) override {
    LoadInModifyBracket([&] { LoadFromBag(reader); });
  }

  // A new alterant of the same class with the same content (CloneObject).
  std::unique_ptr<TkvAlterant> Clone() const;
};

}  // namespace kv
