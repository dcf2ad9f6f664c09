#include "model/Modifier.h"

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"

namespace kv {

void TkvModifier::SaveToBag(TBagWriter& writer) const { writer.WriteFormat(1); }

void TkvModifier::LoadFromBag(TBagReader& reader) { CheckFormat(reader.ReadFormat() <= 1); }

void TkvModifier::Apply(TQuestion& /*question*/, TkvAlterantList& /*alterants*/) {}

void TkvModifier::StripEditorData() {}

std::unique_ptr<TkvModifier> TkvModifier::Clone() const { return kv::Clone<TkvModifier>(*this); }

}  // namespace kv
