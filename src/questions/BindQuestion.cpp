#include "questions/BindQuestion.h"

#include <utility>
#include <vector>

#include <fmt/printf.h>

#include "model/AlterantList.h"
#include "model/EvaluationModel.h"
#include "model/kvQuestionHelper.h"
#include "paper/Paper.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"
#include "questions/QuestionStrings.h"
#include "questions/VariantRandomSource.h"
#include "questions/kvaltSpawnBindQuestion.h"

namespace kv {

namespace {

// The source of every matching question's default variation.
TVariantRandomSource& RandomSource() {
  static TVariantRandomSource source;
  return source;
}

}  // namespace

TBindQuestion::TBindQuestion()
    : left_(std::make_unique<TContentPackage>()), right_(std::make_unique<TContentPackage>()) {
  left_->AddListener(*this);
  right_->AddListener(*this);
  InitQuestion();
  Question().AppendText(ResStrAnsi(QuestionStr::NewBindQuestion));
}

TBindQuestion::~TBindQuestion() = default;

void TBindQuestion::SetLeftItemsUsed(int32_t value) {
  if (value < 0)
    throw Exception(fmt::sprintf("BindQuestion.SetLeftItemsUsed: Invalid argument: %d.", value));
  if (value == left_items_used_) return;
  left_items_used_ = value;
  Changed();
}

void TBindQuestion::SetRightExtraItemsUsed(int32_t value) {
  if (value < kNoExtraItems)
    throw Exception(
        fmt::sprintf("BindQuestion.SetRightExtraItemsUsed: Invalid argument: %d.", value));
  if (value == right_extra_items_used_) return;
  right_extra_items_used_ = value;
  Changed();
}

// StateClass() makes the state, and reading only ever fills the existing object, so the State of
// a matching question is always of this class.
TBindQuestionState& TBindQuestion::State() {
  return static_cast<TBindQuestionState&>(TQuestion::State());
}

const TBindQuestionState& TBindQuestion::State() const {
  return static_cast<const TBindQuestionState&>(TQuestion::State());
}

void TBindQuestion::SetRandomSource(TRandomBelow randomBelow) {
  RandomSource().Set(std::move(randomBelow));
}

void TBindQuestion::SaveToBag(TBagWriter& writer) const {
  TPaperQuestion::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteObject(*left_, "Left");
  writer.WriteObject(*right_, "Right");
  writer.WriteInteger(left_items_used_, "LeftItemsUsed");
  writer.WriteInteger(right_extra_items_used_, "RightExtraItemsUsed");
}

void TBindQuestion::LoadFromBag(TBagReader& reader) {
  TPaperQuestion::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  reader.ReadObject(*left_);
  reader.ReadObject(*right_);
  SetLeftItemsUsed(reader.ReadInteger());
  SetRightExtraItemsUsed(reader.ReadInteger());
}

int TBindQuestion::ReplaceText(const AnsiString& oldText, const AnsiString& newText) {
  int count = TPaperQuestion::ReplaceText(oldText, newText);
  count += left_->ReplaceText(oldText, newText);
  count += right_->ReplaceText(oldText, newText);
  return count;
}

const TClass& TBindQuestion::StateClass() const { return TBindQuestionState::StaticClass(); }

void TBindQuestion::AddDefaultAlterants(TQuestion& question, TkvAlterantList& alterants) {
  KV_ASSERT(Is<TBindQuestion>(question));
  auto& copy = static_cast<TBindQuestion&>(question);
  std::unique_ptr<TkvaltSpawnBindQuestion> alterant =
      TkvaltSpawnBindQuestion::Draw(copy, RandomSource().Get());
  const TkvaltSpawnBindQuestion& added = *alterant;
  alterants.Add(std::move(alterant));
  added.Apply(copy);
}

bool TBindQuestion::IsStateCompatible(const TQuestionState& state) const {
  if (!Is<TBindQuestionState>(state)) return false;
  const auto& answer = static_cast<const TBindQuestionState&>(state).Answer();
  if (answer.size() != State().Answer().size()) return false;
  std::vector<bool> seen(static_cast<size_t>(right_->Count()), false);
  for (const int32_t item : answer) {
    if (item == TBindQuestionState::kUnmatched) continue;
    if (item < 0 || item >= right_->Count() || seen[static_cast<size_t>(item)]) return false;
    seen[static_cast<size_t>(item)] = true;
  }
  return true;
}

float TBindQuestion::Evaluate(const TQuestionState& state) const {
  CheckState(state);
  const auto& right = State().Answer();
  const auto& answer = static_cast<const TBindQuestionState&>(state).Answer();
  const TEvaluationModel* model = EvaluationModel();
  KV_ASSERT(model != nullptr);
  if (Is<TevmDichotomic>(*model))
    return TkvQuestionHelper::EvaluateMappingDichotomic(right, answer);
  KV_ASSERT(Is<TevmLax>(*model));
  return TkvQuestionHelper::EvaluateMappingLax(right, answer);
}

void TBindQuestion::PrepareForStudent() {
  TPaperQuestion::PrepareForStudent();
  State().SetAnswer(std::vector<int32_t>(State().Answer().size(), TBindQuestionState::kUnmatched));
  SetLeftItemsUsed(0);
  SetRightExtraItemsUsed(kAllExtraItems);
}

void TBindQuestion::StripEditorData() {
  TPaperQuestion::StripEditorData();
  left_->StripEditorData();
  right_->StripEditorData();
}

}  // namespace kv
