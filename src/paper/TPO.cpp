/*
 * Stores a text run as its own level after the base one; loading goes through SetText, so a run
 * already in a paper reports the change, but only when the text differs.
 */
#include "paper/TPO.h"

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/TextUtils.h"

namespace kv {

void TTPO::SetText(const AnsiString& text) {
  if (text == text_) return;
  text_ = text;
  NotifyChanged();
}

void TTPO::SaveToBag(TBagWriter& writer) const {
  TPaperObject::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteString(text_, "Text");
}

void TTPO::LoadFromBag(TBagReader& reader) {
  TPaperObject::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  SetText(reader.ReadString());
}

bool TTPO::HasContent() const { return HasNonBlank(text_); }

}  // namespace kv
