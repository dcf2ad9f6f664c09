// The evaluation-model modifier and its alterant: give questions another evaluation model for the
// session, optionally only questions of some classes.
//
// Bag records (after the modifier's or alterant's base "FMT" 1):
//   "kvmodSetEvaluationModel":  "FMT" 1; "OBJ" "Model" (the model record);
//                               "STS" "QuestionClassNames"
//   "kvaltSetEvaluationModel":  "FMT" 1; "BLN" "evmPresent";
//                               "OBJ" "EvaluationModel" (only when evmPresent)
// Formats 0 and 1 are read. Nested models are created by their record's type name (class
// registry, base TEvaluationModel) and fail with the registry's errors otherwise.
#pragma once

#include <memory>

#include "model/Alterant.h"
#include "model/Modifier.h"
#include "persist/AnsiString.h"

namespace kv {

class TEvaluationModel;

// Listens to its model.
class TkvmodSetEvaluationModel : public TkvModifier, public IChangeListener {
  KV_CLASS(TkvmodSetEvaluationModel, TkvModifier)

 public:
  // Model: a new TevmLax; no class names.
  TkvmodSetEvaluationModel();
  ~TkvmodSetEvaluationModel() override;

  // The model to give the questions; never null.
  TEvaluationModel& Model() const { return *model_; }
  // Takes the model over; null is an internal error (assertion). Frees the previous model, makes
  // the modifier the model's listener, raises Changed. Passing the object already set does
  // nothing.
  void SetModel(std::unique_ptr<TEvaluationModel>&& model);

  // Bag type names of the question classes the modifier applies to ("TestQuestion", ...); empty
  // means every class. Names are compared without regard to case.
  const TStrings& QuestionClassNames() const { return question_class_names_; }
  // Replaces the list; Changed whenever it is set (every edit of the list is a change).
  void SetQuestionClassNames(const TStrings& names);
  void AddQuestionClassName(const AnsiString& name);  // appends; Changed

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // Nothing when QuestionClassNames is not empty and lacks the question's type name, when the
  // question's class does not accept Model's type name, or when the question's model already
  // equals Model (same class, same record). Otherwise a TkvaltSetEvaluationModel holding a clone
  // of Model is appended to `alterants` and applied.
  void Apply(TQuestion& question, TkvAlterantList& alterants) override;

  void ObjectChanged(TObject& /*sender*/) override { Changed(); }

 private:
  std::unique_ptr<TEvaluationModel> model_;
  TStrings question_class_names_;
};

// The model modifier's alterant. Listens to its model.
class TkvaltSetEvaluationModel : public TkvAlterant, public IChangeListener {
  KV_CLASS(TkvaltSetEvaluationModel, TkvAlterant)

 public:
  TkvaltSetEvaluationModel();
  ~TkvaltSetEvaluationModel() override;

  // The model to install, or null (only while the alterant is being built).
  TEvaluationModel* EvaluationModel() const { return evaluation_model_.get(); }
  // Takes the model over (null allowed), frees the previous one, makes the alterant the model's
  // listener, raises Changed. Passing the object already set does nothing.
  void SetEvaluationModel(std::unique_ptr<TEvaluationModel>&& model);

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // Gives the question a clone of EvaluationModel. A missing model, or one the question's class
  // does not accept, is an internal error (assertion).
  void Apply(TQuestion& question) const override;

  void ObjectChanged(TObject& /*sender*/) override { Changed(); }

 private:
  std::unique_ptr<TEvaluationModel> evaluation_model_;
};

}  // namespace kv
