/*
 * Gives each class level its own format number in the record, written and checked from the base
 * level down, with no other data.
 */
#include "model/EvaluationModel.h"

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"

namespace kv {

void TEvaluationModel::SaveToBag(TBagWriter& writer) const { writer.WriteFormat(1); }

void TEvaluationModel::LoadFromBag(TBagReader& reader) { CheckFormat(reader.ReadFormat() <= 1); }

// The qualifier is needed: inside the class a plain Clone would find this member and hide the
// namespace's function template.
std::unique_ptr<TEvaluationModel> TEvaluationModel::Clone() const {
  return kv::Clone<TEvaluationModel>(*this);
}

void TevmDichotomic::SaveToBag(TBagWriter& writer) const {
  TEvaluationModel::SaveToBag(writer);
  writer.WriteFormat(1);
}

void TevmDichotomic::LoadFromBag(TBagReader& reader) {
  // The base level must come first, as in SaveToBag, because each level consumes the next format
  // number.
  TEvaluationModel::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
}

void TevmLax::SaveToBag(TBagWriter& writer) const {
  TEvaluationModel::SaveToBag(writer);
  writer.WriteFormat(1);
}

void TevmLax::LoadFromBag(TBagReader& reader) {
  TEvaluationModel::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
}

}  // namespace kv
