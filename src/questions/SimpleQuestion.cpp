/*
 * Keeps the answer patterns of a text-input question and grades typed answers by them. One
 * composite lives as long as the question: loading, clearing and new-question setup change its
 * contents and never swap the object, so the listener set in the constructor stays attached. The
 * State holds a separate answer text, and text replacement and the student copy treat both.
 */
#include "questions/SimpleQuestion.h"

#include <utility>

#include "model/AlterantList.h"
#include "model/EvaluationModel.h"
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
  // The reference is taken before the move, which leaves the unique_ptr empty; the pattern itself
  // lives on in the composite.
  TBasicTextPattern& added = *pattern;
  right_answer_->Add(std::move(pattern));
  added.SetDefaults();
  // The answer is already there because the base part of the record was read first.
  added.SetCriterionText(State().Answer());
  if (EvaluationModel() != nullptr) SetEvaluationModel(std::make_unique<TevmLax>());
}

int TSimpleQuestion::ReplaceText(const AnsiString& oldText, const AnsiString& newText) {
  int count = TPaperQuestion::ReplaceText(oldText, newText);
  const TReplaceResult answer = ReplaceAll(State().Answer(), oldText, newText, false);
  // The setter checks the length: 199 characters in which one letter becomes three make 201 and
  // throw.
  State().SetAnswer(answer.text);
  count += answer.count;
  count += right_answer_->ReplaceText(oldText, newText);
  return count;
}

void TSimpleQuestion::AddDefaultAlterants(TQuestion& question, TkvAlterantList& alterants) {
  alterants.AddAndApply(std::make_unique<TkvaltSpawnSimpleQuestion>(),
                        AsQuestion<TSimpleQuestion>(question));
}

bool TSimpleQuestion::IsStateCompatible(const TQuestionState& state) const {
  return Is<TSimpleQuestionState>(state);
}

float TSimpleQuestion::Evaluate(const TQuestionState& state) const {
  CheckState(state);
  const bool dichotomic = GradesDichotomic(EvaluationModel());
  const float q = right_answer_->Match(static_cast<const TSimpleQuestionState&>(state).Answer());
  if (!dichotomic) return q;
  // Dichotomic grading gives no partial credit: a quality of 0.5 becomes 0, while 1 passes through
  // unchanged.
  return q >= 1.0f ? q : 0.0f;
}

void TSimpleQuestion::PrepareForStudent() {
  TPaperQuestion::PrepareForStudent();
  // The right answer is held in two places, the patterns and the State's text, so both are
  // emptied.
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
