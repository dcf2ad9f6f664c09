// The evaluation models: marker objects that tell a question type which grading arithmetic to use.
// `TevmDichotomic` means all or nothing, `TevmLax` partial credit. The arithmetic itself lives in
// the question types, which pick it by the class of the question's model (Is<TevmDichotomic>,
// Is<TevmLax>); a question whose model is neither, or that has none, cannot be graded and the
// question type treats that as an internal error.
//
// Bag records: "FMT" 1 at the TEvaluationModel level, then "FMT" 1 at the level of the concrete
// model, so "evmDichotomic" and "evmLax" records hold two format numbers and nothing else.
// Format 0 and 1 are read at each level; a newer one fails with the unknown-format error
// (resource string 65264).
#pragma once

#include <memory>

#include "persist/Interfaces.h"
#include "persist/VersionedObject.h"

namespace kv {

class TEvaluationModel : public TVersionedObjectEx, public IBagStorable {
  KV_CLASS(TEvaluationModel, TVersionedObjectEx)

 public:
  // Every level writes its format number first and then lets nothing else follow; subclasses
  // call the parent's operation first.
  virtual void SaveToBag(TBagWriter& writer) const;
  virtual void LoadFromBag(TBagReader& reader);

  void Save(TBagWriter& writer) const override { SaveToBag(writer); }
  void Load(TBagReader& reader) override {
    LoadInModifyBracket([&] { LoadFromBag(reader); });
  }

  // A new model of the same class (CloneObject).
  std::unique_ptr<TEvaluationModel> Clone() const;
};

// All or nothing: a grade is 1 for a fully right answer and 0 otherwise. Stored as "evmDichotomic".
class TevmDichotomic : public TEvaluationModel {
  KV_CLASS(TevmDichotomic, TEvaluationModel)

 public:
  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;
};

// Partial credit: the grade measures how much of the answer is right. Stored as "evmLax".
class TevmLax : public TEvaluationModel {
  KV_CLASS(TevmLax, TEvaluationModel)

 public:
  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;
};

}  // namespace kv
