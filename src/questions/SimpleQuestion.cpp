#include "questions/SimpleQuestion.h"

#include <utility>

#include "model/AlterantList.h"
#include "model/EvaluationModel.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/TextUtils.h"
#include "questions/BasicTextPattern.h"
#include "questions/kvaltSpawnSimpleQuestion.h"

namespace kv {

namespace {

constexpr uint16_t kFormat = 2;

}  // namespace

TSimpleQuestion::TSimpleQuestion() : right_answer_(std::make_unique<TCompositeTextPattern>()) {
  right_answer_->AddListener(*this);
  InitQuestion();
}

TSimpleQuestion::~TSimpleQuestion() = default;

// StateClass() makes the state, and reading only ever fills the existing object, so the State of
// a text-input question is always of this class.
TSimpleQuestionState& TSimpleQuestion::State() {
  return static_cast<TSimpleQuestionState&>(TQuestion::State());
}

const TSimpleQuestionState& TSimpleQuestion::State() const {
  return static_cast<const TSimpleQuestionState&>(TQuestion::State());
}

void TSimpleQuestion::SaveToBag(TBagWriter& writer) const {
  TPaperQuestion::SaveToBag(writer);
  writer.WriteFormat(kFormat);
  writer.WriteObject(*right_answer_, "RightAnswer");
}

void TSimpleQuestion::LoadFromBag(TBagReader& reader) {
  TPaperQuestion::LoadFromBag(reader);
  const uint16_t format = reader.ReadFormat();
  CheckFormat(format <= kFormat);
  if (format >= 2) {
    reader.ReadObject(*right_answer_);
    return;
  }
  // The first versions knew one right text, compared the way a default basic pattern compares,
  // and graded with partial credit.
  right_answer_->Clear();
  auto pattern = std::make_unique<TBasicTextPattern>();
  TBasicTextPattern& added = *pattern;
  right_answer_->Add(std::move(pattern));
  added.SetDefaults();
  added.SetCriterionText(State().Answer());
  if (EvaluationModel() != nullptr) SetEvaluationModel(std::make_unique<TevmLax>());
}

int TSimpleQuestion::ReplaceText(const AnsiString& oldText, const AnsiString& newText) {
  int count = TPaperQuestion::ReplaceText(oldText, newText);
  const TReplaceResult answer = ReplaceAll(State().Answer(), oldText, newText, false);
  State().SetAnswer(answer.text);
  count += answer.count;
  count += right_answer_->ReplaceText(oldText, newText);
  return count;
}

const TClass& TSimpleQuestion::StateClass() const { return TSimpleQuestionState::StaticClass(); }

void TSimpleQuestion::AddDefaultAlterants(TQuestion& question, TkvAlterantList& alterants) {
  KV_ASSERT(Is<TSimpleQuestion>(question));
  auto alterant = std::make_unique<TkvaltSpawnSimpleQuestion>();
  const TkvaltSpawnSimpleQuestion& added = *alterant;
  alterants.Add(std::move(alterant));
  added.Apply(question);
}

bool TSimpleQuestion::IsStateCompatible(const TQuestionState& state) const {
  return Is<TSimpleQuestionState>(state);
}

float TSimpleQuestion::Evaluate(const TQuestionState& state) const {
  CheckState(state);
  const TEvaluationModel* model = EvaluationModel();
  KV_ASSERT(model != nullptr && (Is<TevmDichotomic>(*model) || Is<TevmLax>(*model)));
  const float q = right_answer_->Match(static_cast<const TSimpleQuestionState&>(state).Answer());
  if (Is<TevmLax>(*model)) return q;
  return q >= 1.0f ? q : 0.0f;
}

void TSimpleQuestion::PrepareForStudent() {
  TPaperQuestion::PrepareForStudent();
  right_answer_->Clear();
  State().Reset();
}

void TSimpleQuestion::InitNew() {
  TPaperQuestion::InitNew();
  auto pattern = std::make_unique<TBasicTextPattern>();
  TBasicTextPattern& added = *pattern;
  right_answer_->Add(std::move(pattern));
  added.SetDefaults();
}

}  // namespace kv
