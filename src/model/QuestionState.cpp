/*
 * Gives question states their common record level and the whole-object operations built on it.
 * Assigning, resetting and cloning all go through the generic streaming helpers, so a subclass
 * that saves and loads its data needs no copy code of its own.
 */
#include "model/QuestionState.h"

#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"

namespace kv {

EIncompatibleQuestionState::EIncompatibleQuestionState()
    : Exception("Incompatible question state.") {}

void TQuestionState::SaveToBag(TBagWriter& writer) const { writer.WriteFormat(1); }

void TQuestionState::LoadFromBag(TBagReader& reader) { CheckFormat(reader.ReadFormat() <= 1); }

void TQuestionState::Assign(const TQuestionState& source) { AssignObject(*this, source); }

void TQuestionState::Reset() {
  const TClass& type = ClassType();
  // An abstract class has no instance to reset to.
  KV_ASSERT(!type.IsAbstract());
  const std::unique_ptr<TObject> fresh = type.factory();
  AssignObject(*this, *fresh);
}

std::unique_ptr<TQuestionState> TQuestionState::Clone() const {
  // The qualification is needed: a plain Clone would find this member function first.
  return kv::Clone<TQuestionState>(*this);
}

}  // namespace kv
