// TPaperObject: the base of the three kinds of paper content — a run of text (TTPO), a line
// break (TLPO) and a picture (TGPO). A paper is a flat list of them, with no nesting and no
// character formatting.
//
// Record of this level (written first by every kind, then the kind's own level):
//   "FMT" 1       formats 0 and 1 are read; neither holds anything more at this level
//
// Paper objects are not versioned objects: they have no modify lock and no listeners of their
// own. A change to an object that sits in a paper is reported through the paper (NotifyChanged).
#pragma once

#include <memory>

#include "persist/AnsiString.h"
#include "persist/Interfaces.h"

namespace kv {

class TPaper;

class TPaperObject : public TSolidInterfacedObject, public IBagStorable {
  KV_CLASS(TPaperObject, TSolidInterfacedObject)

 public:
  TPaperObject() = default;
  TPaperObject(const TPaperObject&) = delete;
  TPaperObject& operator=(const TPaperObject&) = delete;

  // The paper that holds the object; null until it is inserted. An object belongs to at most one
  // paper and never moves to another (copies are made with Assign or Clone).
  TPaper* Paper() const { return paper_; }
  // The position in its paper, or -1 when the object is in none.
  int Index() const;
  // Tells the paper (when there is one) that the object changed.
  void NotifyChanged();

  // Makes this object a copy of `source` through its record. Both must be of exactly the same
  // class (internal check).
  void Assign(const TPaperObject& source);
  // A new object of the same class holding a copy; it belongs to no paper.
  std::unique_ptr<TPaperObject> Clone() const;

  virtual void SaveToBag(TBagWriter& writer) const;
  virtual void LoadFromBag(TBagReader& reader);
  // Drops what only an editor needs (a picture's source document).
  virtual void StripEditorData() {}
  // The object shows something: a text run with a character above the space, or a picture.
  virtual bool HasContent() const = 0;
  // The number of characters the object stands for in the paper's search text.
  virtual int Length() const = 0;
  // The object's part of the paper's search text: a text run's text, one space for the others.
  virtual AnsiString GetText() const = 0;

  // The storable interface goes straight to SaveToBag/LoadFromBag: there is no modify lock.
  void Save(TBagWriter& writer) const override { SaveToBag(writer); }
  void Load(TBagReader& reader) override { LoadFromBag(reader); }

 private:
  friend class TPaper;

  TPaper* paper_ = nullptr;
};

}  // namespace kv
