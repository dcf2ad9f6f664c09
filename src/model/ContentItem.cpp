#include "model/ContentItem.h"

#include "paper/Paper.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"

namespace kv {

TContentItem::TContentItem() : content_(std::make_unique<TPaper>()) {
  content_->AddListener(*this);
}

TContentItem::~TContentItem() = default;

void TContentItem::Assign(const TContentItem& source) { CopyObject(source, *this); }

std::unique_ptr<TContentItem> TContentItem::Clone() const { return kv::Clone(*this); }

void TContentItem::StripEditorData() { content_->StripEditorData(); }

int TContentItem::ReplaceText(const AnsiString& oldText, const AnsiString& newText) {
  return content_->ReplaceText(oldText, newText);
}

void TContentItem::SaveToBag(TBagWriter& writer) const {
  writer.WriteFormat(1);
  writer.WriteObject(*content_, "Content");
}

void TContentItem::LoadFromBag(TBagReader& reader) {
  CheckFormat(reader.ReadFormat() <= 1);
  reader.ReadObject(*content_);
}

void TContentItem::Load(TBagReader& reader) {
  LoadInModifyBracket([&] { LoadFromBag(reader); });
}

void TContentItem::ObjectChanged(TObject& /*sender*/) { Changed(); }

}  // namespace kv
