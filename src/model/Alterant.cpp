/*
 * Gives alterants a base whose record holds nothing but a format number and whose change does
 * nothing, so that content and effect come from subclasses.
 */
#include "model/Alterant.h"

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"

namespace kv {

void TkvAlterant::SaveToBag(TBagWriter& writer) const { writer.WriteFormat(1); }

void TkvAlterant::LoadFromBag(TBagReader& reader) { CheckFormat(reader.ReadFormat() <= 1); }

void TkvAlterant::Apply(TQuestion& /*question*/) const {}

std::unique_ptr<TkvAlterant> TkvAlterant::Clone() const { return kv::Clone<TkvAlterant>(*this); }

}  // namespace kv
