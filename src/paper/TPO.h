// TTPO: a run of text in a paper, in Windows-1251 and normally without line breaks (those are
// TLPO objects between runs).
//
// Record (after the TPaperObject level):
//   "FMT" 1       formats 0 and 1 are read, both as below
//   "STR" "Text"
#pragma once

#include "paper/PaperObject.h"

namespace kv {

class TTPO : public TPaperObject {
  KV_CLASS(TTPO, TPaperObject)

 public:
  TTPO() = default;
  explicit TTPO(AnsiString text) : text_(std::move(text)) {}

  const AnsiString& Text() const { return text_; }
  // Stores the text and tells the paper, when it differs from the current one.
  void SetText(const AnsiString& text);

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;
  // Some character has a code above 32.
  bool HasContent() const override;
  // The length of the text in bytes.
  int Length() const override { return static_cast<int>(text_.size()); }
  AnsiString GetText() const override { return text_; }

 private:
  AnsiString text_;
};

}  // namespace kv
