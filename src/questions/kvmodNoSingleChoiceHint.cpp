/*
 * The modifier looks at the question's current SingleChoice and, if it is true, records an
 * alterant that turns it off. The alterant can store either value, so one class serves both to set
 * the hint and to remove it.
 */
#include "questions/kvmodNoSingleChoiceHint.h"

#include <memory>

#include "model/AlterantList.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "questions/TestQuestion.h"

namespace kv {

void TkvmodNoSingleChoiceHint::SaveToBag(TBagWriter& writer) const {
  TkvModifier::SaveToBag(writer);
  writer.WriteFormat(1);
}

void TkvmodNoSingleChoiceHint::LoadFromBag(TBagReader& reader) {
  TkvModifier::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
}

void TkvmodNoSingleChoiceHint::Apply(TQuestion& question, TkvAlterantList& alterants) {
  // The type test comes first because the cast after it is unchecked; a question already at false
  // gets no alterant, which keeps the list free of entries that change nothing.
  if (!Is<TTestQuestion>(question) || !static_cast<TTestQuestion&>(question).SingleChoice()) return;
  auto alterant = std::make_unique<TkvaltSingleChoice>();  // SingleChoice false
  alterants.AddAndApply(std::move(alterant), question);
}

void TkvaltSingleChoice::SetSingleChoice(bool value) {
  if (value == single_choice_) return;
  single_choice_ = value;
  Changed();
}

void TkvaltSingleChoice::SaveToBag(TBagWriter& writer) const {
  TkvAlterant::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteBoolean(single_choice_, "SingleChoice");
}

void TkvaltSingleChoice::LoadFromBag(TBagReader& reader) {
  TkvAlterant::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  // The setter is used so that loading a different value raises Changed.
  SetSingleChoice(reader.ReadBoolean());
}

void TkvaltSingleChoice::Apply(TQuestion& question) const {
  KV_ASSERT(Is<TTestQuestion>(question));
  static_cast<TTestQuestion&>(question).SetSingleChoice(single_choice_);
}

}  // namespace kv
