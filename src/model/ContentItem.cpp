#include "model/ContentItem.h"

#include "paper/LPO.h"
#include "paper/Paper.h"
#include "paper/TPO.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"

namespace kv {

TContentItem::TContentItem() { content_.AddListener(*this); }

TContentItem::~TContentItem() = default;

void TContentItem::Assign(const TContentItem& source) { CopyObject(source, *this); }

namespace {

// Whether the paper holds nothing but text runs and line breaks of exactly those classes: such a
// paper can be copied object by object with the very calls that reading its record makes.
bool HoldsOnlyTextAndBreaks(const TPaper& paper) {
  for (int i = 0; i < paper.Count(); ++i) {
    const TClass& type = paper.Objects(i).ClassType();
    if (&type != &TTPO::StaticClass() && &type != &TLPO::StaticClass()) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<TContentItem> TContentItem::Clone() const {
  // Items are cloned by the thousand when variants are made, and nearly all hold only text: for
  // those, writing and re-reading the record is replaced by the same steps that reading it takes
  // (the item's modify bracket, one paper update that clears and then adds each object), so the
  // copy, its versions and what its listeners hear are those of the record copy. Anything else
  // (pictures) still goes through the record.
  if (!HoldsOnlyTextAndBreaks(content_)) return kv::Clone(*this);
  auto copy = std::make_unique<TContentItem>();
  copy->LoadInModifyBracket([&] {
    TPaperUpdate update(copy->content_);
    copy->content_.Clear();
    for (int i = 0; i < content_.Count(); ++i) {
      const TPaperObject& object = content_.Objects(i);
      if (const auto* run = dynamic_cast<const TTPO*>(&object))
        copy->content_.Add(std::make_unique<TTPO>(run->Text()));
      else
        copy->content_.Add(std::make_unique<TLPO>());
    }
  });
  return copy;
}

void TContentItem::StripEditorData() { content_.StripEditorData(); }

int TContentItem::ReplaceText(const AnsiString& oldText, const AnsiString& newText) {
  return content_.ReplaceText(oldText, newText);
}

void TContentItem::SaveToBag(TBagWriter& writer) const {
  writer.WriteFormat(1);
  writer.WriteObject(content_, "Content");
}

void TContentItem::LoadFromBag(TBagReader& reader) {
  CheckFormat(reader.ReadFormat() <= 1);
  reader.ReadObject(content_);
}

void TContentItem::Load(TBagReader& reader) {
  LoadInModifyBracket([&] { LoadFromBag(reader); });
}

void TContentItem::ObjectChanged(TObject& /*sender*/) { Changed(); }

}  // namespace kv
