/*
 * The modifier decides whether a question needs the extra option, and the alterant it records
 * makes the change, so replaying the alterants repeats the change without deciding again.
 */
#include "questions/kvmodNoCorrectAnswer.h"

#include <memory>

#include "model/AlterantList.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "questions/TestQuestion.h"

namespace kv {

void TkvmodNoCorrectAnswer::SaveToBag(TBagWriter& writer) const {
  TkvModifier::SaveToBag(writer);
  writer.WriteFormat(1);
}

void TkvmodNoCorrectAnswer::LoadFromBag(TBagReader& reader) {
  TkvModifier::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
}

void TkvmodNoCorrectAnswer::Apply(TQuestion& question, TkvAlterantList& alterants) {
  if (!Is<TTestQuestion>(question)) return;
  constexpr uint16_t kFlag = TTestAnswer::kNoCorrectAnswerOption;
  // The first argument selects the flag bits and the second the values they must have, so this
  // finds options with the flag set; without this exit a second run would add the option twice.
  if (static_cast<TTestQuestion&>(question).HasAnswerWithFlags(kFlag, kFlag)) return;
  auto alterant = std::make_unique<TkvaltNoCorrectAnswer>();
  alterants.AddAndApply(std::move(alterant), question);
}

void TkvaltNoCorrectAnswer::SaveToBag(TBagWriter& writer) const {
  TkvAlterant::SaveToBag(writer);
  writer.WriteFormat(1);
}

void TkvaltNoCorrectAnswer::LoadFromBag(TBagReader& reader) {
  TkvAlterant::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
}

void TkvaltNoCorrectAnswer::Apply(TQuestion& question) const {
  KV_ASSERT(Is<TTestQuestion>(question));
  static_cast<TTestQuestion&>(question).AppendNoCorrectAnswerOption();
}

}  // namespace kv
