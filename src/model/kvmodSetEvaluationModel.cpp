/*
 * Gives questions a different evaluation model in two steps: the modifier decides whether a
 * question qualifies and, if so, wraps a clone of its own model in an alterant, which the alterant
 * list applies to the question. The alterant in turn installs a further clone, so modifier,
 * alterant and question do not share one model object. Both classes own their model and listen to
 * it, so that an edit inside the model counts as a change of its holder. Loading goes through the
 * same setters as editing, which set up ownership and listening there too.
 */
#include "model/kvmodSetEvaluationModel.h"

#include <utility>

#include "model/AlterantList.h"
#include "model/EvaluationModel.h"
#include "model/Question.h"
#include "model/ReadRegistered.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Cp1251.h"
#include "persist/ObjectStreaming.h"
#include "persist/TextUtils.h"

namespace kv {

namespace {

bool ContainsText(const TStrings& list, std::string_view text) {
  for (const AnsiString& item : list)
    if (Cp1251::SameText(item, text)) return true;
  return false;
}

}  // namespace

// ---- TkvmodSetEvaluationModel

TkvmodSetEvaluationModel::TkvmodSetEvaluationModel() : model_(std::make_unique<TevmLax>()) {
  model_->AddListener(*this);
}

TkvmodSetEvaluationModel::~TkvmodSetEvaluationModel() = default;

void TkvmodSetEvaluationModel::SetModel(std::unique_ptr<TEvaluationModel>&& model) {
  KV_ASSERT(model != nullptr);
  // Two unique pointers claim one object here. Carrying on would free it as the previous model and
  // leave model_ dangling, so the caller's claim is dropped instead.
  if (model.get() == model_.get()) {
    (void)model.release();  // already ours
    return;
  }
  std::unique_ptr<TEvaluationModel> owned = std::move(model);
  // Registered before the swap: if this throws, the new model is freed and the old one stays in
  // place.
  owned->AddListener(*this);
  model_ = std::move(owned);
  Changed();
}

void TkvmodSetEvaluationModel::SetQuestionClassNames(const TStrings& names) {
  AssignStrings(names, question_class_names_);
  Changed();
}

void TkvmodSetEvaluationModel::AddQuestionClassName(const AnsiString& name) {
  question_class_names_.push_back(name);
  Changed();
}

void TkvmodSetEvaluationModel::SaveToBag(TBagWriter& writer) const {
  TkvModifier::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteObject(*model_, "Model");
  writer.WriteStrings(question_class_names_, "QuestionClassNames");
}

void TkvmodSetEvaluationModel::LoadFromBag(TBagReader& reader) {
  TkvModifier::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  // The model is replaced before the names are read, so an error in the names leaves the new model
  // beside the old list.
  SetModel(ReadRegisteredObject<TEvaluationModel>(reader));
  TStrings names;
  reader.ReadStrings(names);
  SetQuestionClassNames(names);
}

void TkvmodSetEvaluationModel::Apply(TQuestion& question, TkvAlterantList& alterants) {
  if (!question_class_names_.empty() &&
      !ContainsText(question_class_names_, StoredClassName(question.ClassType())))
    return;
  // The alterant asserts this same condition when applied; testing it here turns an ordinary
  // mismatch into a skipped question.
  if (!question.AcceptsEvaluationModel(StoredClassName(model_->ClassType()))) return;
  if (question.EvaluationModel() != nullptr && ObjectsEqual(*question.EvaluationModel(), *model_))
    return;
  auto alterant = std::make_unique<TkvaltSetEvaluationModel>();
  alterant->SetEvaluationModel(model_->Clone());
  alterants.AddAndApply(std::move(alterant), question);
}

// ---- TkvaltSetEvaluationModel

TkvaltSetEvaluationModel::TkvaltSetEvaluationModel() = default;
TkvaltSetEvaluationModel::~TkvaltSetEvaluationModel() = default;

void TkvaltSetEvaluationModel::SetEvaluationModel(std::unique_ptr<TEvaluationModel>&& model) {
  // Null has to get past this test: with no model held both pointers are null, and the call must
  // still raise Changed.
  if (model != nullptr && model.get() == evaluation_model_.get()) {
    (void)model.release();  // already ours
    return;
  }
  std::unique_ptr<TEvaluationModel> owned = std::move(model);
  if (owned != nullptr) owned->AddListener(*this);
  evaluation_model_ = std::move(owned);
  Changed();
}

void TkvaltSetEvaluationModel::SaveToBag(TBagWriter& writer) const {
  TkvAlterant::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteBoolean(evaluation_model_ != nullptr, "evmPresent");
  if (evaluation_model_ != nullptr) writer.WriteObject(*evaluation_model_, "EvaluationModel");
}

void TkvaltSetEvaluationModel::LoadFromBag(TBagReader& reader) {
  TkvAlterant::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  if (reader.ReadBoolean())
    SetEvaluationModel(ReadRegisteredObject<TEvaluationModel>(reader));
  else
    SetEvaluationModel(nullptr);
}

void TkvaltSetEvaluationModel::Apply(TQuestion& question) const {
  KV_ASSERT(evaluation_model_ != nullptr);
  KV_ASSERT(question.AcceptsEvaluationModel(StoredClassName(evaluation_model_->ClassType())));
  // A clone, because this method is const and the alterant keeps its own model for saving or
  // applying again.
  question.SetEvaluationModel(evaluation_model_->Clone());
}

}  // namespace kv
