// TLPO: a line break in a paper. It carries nothing but its place in the list.
//
// Record (after the TPaperObject level):
//   "FMT" 1       formats 0 and 1 are read; neither holds anything more
#pragma once

#include "paper/PaperObject.h"

namespace kv {

class TLPO : public TPaperObject {
  KV_CLASS(TLPO, TPaperObject)

 public:
  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;
  bool HasContent() const override { return false; }
  int Length() const override { return 1; }
  // One space, so that a position in the paper's search text still identifies an object.
  AnsiString GetText() const override { return " "; }
};

}  // namespace kv
