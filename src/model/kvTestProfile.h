// TkvTestProfile: how a test is taken — the work configuration, the modifiers applied to every
// question, the result policy and the mark scale. The container carries one next to the test.
// The profile owns its four parts for its whole life; loading reads into them in place. It is
// storable but raises no change notifications.
//
// Bag record "kvTestProfile": "FMT" 1; "STR" "Title"; "OBJ" "Configuration" (kvWorkConfiguration);
// "OBJ" "ModifierList" (kvModifierList); "OBJ" "ResultPolicy" (kvStudentResultPolicy);
// "OBJ" "MarkScale" (kvMarkScale).
#pragma once

#include "model/MarkScale.h"
#include "model/ModifierList.h"
#include "model/StudentResultPolicy.h"
#include "model/WorkConfiguration.h"
#include "persist/AnsiString.h"
#include "persist/Interfaces.h"

namespace kv {

class TkvTestProfile : public TSolidInterfacedObject, public IBagStorable {
  KV_CLASS(TkvTestProfile, TSolidInterfacedObject)

 public:
  const AnsiString& Title() const { return title_; }
  void SetTitle(const AnsiString& title) { title_ = title; }

  TkvWorkConfiguration& Configuration() { return configuration_; }
  const TkvWorkConfiguration& Configuration() const { return configuration_; }
  TkvModifierList& ModifierList() { return modifiers_; }
  const TkvModifierList& ModifierList() const { return modifiers_; }
  TkvStudentResultPolicy& ResultPolicy() { return result_policy_; }
  const TkvStudentResultPolicy& ResultPolicy() const { return result_policy_; }
  TkvMarkScale& MarkScale() { return mark_scale_; }
  const TkvMarkScale& MarkScale() const { return mark_scale_; }

  // Copies the source through its bag record.
  void Assign(const TkvTestProfile& source);
  // Every part back to its default.
  void Reset();

  virtual void SaveToBag(TBagWriter& writer) const;
  // Reads formats 0 and 1; a newer one fails with the unknown-format error. Each part reads its
  // own record with its own checks.
  virtual void LoadFromBag(TBagReader& reader);

  void Save(TBagWriter& writer) const override { SaveToBag(writer); }
  void Load(TBagReader& reader) override { LoadFromBag(reader); }

 private:
  AnsiString title_;
  TkvWorkConfiguration configuration_;
  TkvModifierList modifiers_;
  TkvStudentResultPolicy result_policy_;
  TkvMarkScale mark_scale_;
};

}  // namespace kv
