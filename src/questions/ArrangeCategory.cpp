/*
 * Keeps a title and an item package as one unit: a change in either arrives at ObjectChanged and
 * leaves as the category's own Changed. ReplaceText and StripEditorData open a modify bracket
 * before touching the two parts.
 */
#include "questions/ArrangeCategory.h"

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

TArrangeCategory::TArrangeCategory()
    : title_(std::make_unique<TContentItem>()), data_(std::make_unique<TContentPackage>()) {
  title_->AddListener(*this);
  data_->AddListener(*this);
}

TArrangeCategory::~TArrangeCategory() = default;

int TArrangeCategory::ReplaceText(const AnsiString& oldText, const AnsiString& newText) {
  TModifyBracket bracket(*this);
  return title_->ReplaceText(oldText, newText) + data_->ReplaceText(oldText, newText);
}

void TArrangeCategory::StripEditorData() {
  TModifyBracket bracket(*this);
  title_->StripEditorData();
  data_->StripEditorData();
}

void TArrangeCategory::SaveToBag(TBagWriter& writer) const {
  writer.WriteFormat(1);
  writer.WriteObject(*title_, "Title");
  writer.WriteObject(*data_, "Data");
}

void TArrangeCategory::LoadFromBag(TBagReader& reader) {
  CheckFormat(reader.ReadFormat() <= 1);
  // The existing objects are filled rather than replaced, so the listeners attached in the
  // constructor stay connected after a load.
  reader.ReadObject(*title_);
  reader.ReadObject(*data_);
}

void TArrangeCategory::Load(TBagReader& reader) {
  LoadInModifyBracket([&] { LoadFromBag(reader); });
}

void TArrangeCategory::ObjectChanged(TObject& /*sender*/) { Changed(); }

}  // namespace kv
