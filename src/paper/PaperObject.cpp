/*
 * Ties an object to the paper holding it and copies it through its bag record, so a kind whose
 * record carries all its state needs no copying code of its own; without a paper, a change is
 * reported nowhere.
 */
#include "paper/PaperObject.h"

#include "paper/Paper.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"

namespace kv {

int TPaperObject::Index() const { return paper_ == nullptr ? -1 : paper_->IndexOf(this); }

void TPaperObject::NotifyChanged() {
  if (paper_ != nullptr) paper_->Changed();
}

void TPaperObject::Assign(const TPaperObject& source) { AssignObject(*this, source); }

std::unique_ptr<TPaperObject> TPaperObject::Clone() const { return kv::Clone(*this); }

void TPaperObject::SaveToBag(TBagWriter& writer) const { writer.WriteFormat(1); }

void TPaperObject::LoadFromBag(TBagReader& reader) { CheckFormat(reader.ReadFormat() <= 1); }

}  // namespace kv
