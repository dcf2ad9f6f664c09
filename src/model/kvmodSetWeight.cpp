/*
 * Changes a question's weight through a modifier and an alterant: when the question's points
 * differ from the target, the modifier hands the alterant list a new alterant carrying that
 * target, and the alterant sets the points. Loading uses the same checking setters as editing, so
 * a stored weight has to pass the same range test.
 */
#include "model/kvmodSetWeight.h"

#include <memory>

#include "model/AlterantList.h"
#include "model/Question.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

// ---- TkvmodSetWeight

void TkvmodSetWeight::SetNewWeight(int32_t value) {
  // Checked before anything is stored, so a rejected value leaves the old weight and raises no
  // Changed.
  TQuestion::CheckPoints(value);
  if (value == new_weight_) return;
  new_weight_ = value;
  Changed();
}

void TkvmodSetWeight::SaveToBag(TBagWriter& writer) const {
  TkvModifier::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteInteger(new_weight_, "NewWeight");
}

void TkvmodSetWeight::LoadFromBag(TBagReader& reader) {
  TkvModifier::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  SetNewWeight(reader.ReadInteger());
}

void TkvmodSetWeight::Apply(TQuestion& question, TkvAlterantList& alterants) {
  if (question.Points() == new_weight_) return;
  auto alterant = std::make_unique<TkvaltSetWeight>();
  // A new alterant already starts at 1, so for a target of 1 this call returns early and the
  // weight is still right.
  alterant->SetNewWeight(new_weight_);
  alterants.AddAndApply(std::move(alterant), question);
}

// ---- TkvaltSetWeight

void TkvaltSetWeight::SetNewWeight(int32_t value) {
  TQuestion::CheckPoints(value);
  if (value == new_weight_) return;
  new_weight_ = value;
  Changed();
}

void TkvaltSetWeight::SaveToBag(TBagWriter& writer) const {
  TkvAlterant::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteInteger(new_weight_, "NewWeight");
}

void TkvaltSetWeight::LoadFromBag(TBagReader& reader) {
  TkvAlterant::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  SetNewWeight(reader.ReadInteger());
}

void TkvaltSetWeight::Apply(TQuestion& question) const { question.SetPoints(new_weight_); }

}  // namespace kv
