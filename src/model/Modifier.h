// TkvModifier: a rule, stored with the test (a question's or a section's Modifiers) or with the
// profile, that varies a question for each session. A modifier never changes the test: it is run
// on the session copy of a question and records every change it makes as an alterant, so that
// the same variant can be rebuilt later from a fresh copy and the alterant list alone.
//
// Bag record of this level: "FMT" 1; formats 0 and 1 are read, a newer one fails with the
// unknown-format error (resource string 65264). Subclasses write their own "FMT" and values after
// it. Modifier classes are registered with the class registry and created by their stored type
// name ("kvmodSetWeight") when a modifier list is read.
#pragma once

#include <memory>

#include "persist/Interfaces.h"
#include "persist/VersionedObject.h"

namespace kv {

class TkvAlterantList;
class TQuestion;

class TkvModifier : public TVersionedObjectEx, public IBagStorable {
  KV_CLASS(TkvModifier, TVersionedObjectEx)

 public:
  // Subclasses call the parent's operation first, then write or read their own level.
  virtual void SaveToBag(TBagWriter& writer) const;
  virtual void LoadFromBag(TBagReader& reader);

  // Varies the session copy `question` in place. Contract: decide from the copy whether anything
  // is to change; if so, create the alterant that describes the change, append it to
  // `alterants` and apply that alterant to the copy (or make exactly the same change directly).
  // A modifier that changes nothing adds nothing. The modifier runs from the test's (or the
  // profile's) own list, never from a copy, so it may keep caches of its own (hence non-const).
  // The base does nothing. Errors pass to the caller, which discards the copy.
  virtual void Apply(TQuestion& question, TkvAlterantList& alterants);

  // Drops authoring-only data held in the modifier's rich content. The base does nothing.
  virtual void StripEditorData();

  void Save(TBagWriter& writer) const override { SaveToBag(writer); }
  void Load(TBagReader& reader) override {
    LoadInModifyBracket([&] { LoadFromBag(reader); });
  }

  // A new modifier of the same class with the same content (CloneObject).
  std::unique_ptr<TkvModifier> Clone() const;
};

}  // namespace kv
