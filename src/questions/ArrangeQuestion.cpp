#include "questions/ArrangeQuestion.h"

#include <utility>

#include <fmt/format.h>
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
#include "questions/kvaltSpawnArrangeQuestion.h"

namespace kv {

namespace {

// The source of every classification question's default variation.
TVariantRandomSource& RandomSource() {
  static TVariantRandomSource source;
  return source;
}

}  // namespace

TArrangeQuestion::TArrangeQuestion() : right_(std::make_unique<TContentPackage>()) {
  right_->AddListener(*this);
  InitQuestion();
  Question().AppendText(ResStrAnsi(QuestionStr::NewArrangeQuestion));
}

TArrangeQuestion::~TArrangeQuestion() = default;

TArrangeCategory& TArrangeQuestion::Category(int index) {
  const auto& self = *this;
  return const_cast<TArrangeCategory&>(self.Category(index));
}

const TArrangeCategory& TArrangeQuestion::Category(int index) const {
  if (index < 0 || index >= CategoryCount())
    throw Exception(fmt::sprintf("Bad category index %d (count = %d).", index, CategoryCount()));
  return *categories_[static_cast<size_t>(index)];
}

TArrangeCategory& TArrangeQuestion::AddCategory(std::unique_ptr<TArrangeCategory>&& category) {
  std::unique_ptr<TArrangeCategory> owned = std::move(category);
  KV_ASSERT(owned != nullptr);
  owned->AddListener(*this);
  categories_.push_back(std::move(owned));
  TArrangeCategory& added = *categories_.back();
  Changed();
  return added;
}

int TArrangeQuestion::TotalItemCount() const {
  int total = 0;
  for (const auto& category : categories_) total += category->Data().Count();
  return total;
}

void TArrangeQuestion::SetItemsUsed(int32_t value) {
  if (value < 0)
    throw Exception(fmt::sprintf("ArrangeQuestion.SetItemsUsed: Invalid argument: %d.", value));
  if (value == items_used_) return;
  items_used_ = value;
  Changed();
}

void TArrangeQuestion::SetMinItemsPerCategoryUsed(int32_t value) {
  if (value < 0)
    throw Exception(
        fmt::sprintf("ArrangeQuestion.SetMinItemsPerCategoryUsed: Invalid argument: %d.", value));
  if (value == min_items_per_category_used_) return;
  min_items_per_category_used_ = value;
  Changed();
}

// StateClass() makes the state, and reading only ever fills the existing object, so the State of
// a classification question is always of this class.
TArrangeQuestionState& TArrangeQuestion::State() {
  return static_cast<TArrangeQuestionState&>(TQuestion::State());
}

const TArrangeQuestionState& TArrangeQuestion::State() const {
  return static_cast<const TArrangeQuestionState&>(TQuestion::State());
}

void TArrangeQuestion::SetRandomSource(TRandomBelow randomBelow) {
  RandomSource().Set(std::move(randomBelow));
}

void TArrangeQuestion::SaveToBag(TBagWriter& writer) const {
  TPaperQuestion::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteInteger(CategoryCount(), "CategoryCount");
  for (size_t i = 0; i < categories_.size(); ++i)
    writer.WriteObject(*categories_[i], fmt::format("Categories[{}]", i));
  writer.WriteObject(*right_, "Right");
  writer.WriteInteger(items_used_, "ItemsUsed");
  writer.WriteInteger(min_items_per_category_used_, "MinItemsPerCategoryUsed");
}

void TArrangeQuestion::LoadFromBag(TBagReader& reader) {
  TPaperQuestion::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  categories_.clear();
  Changed();
  const int32_t count = reader.ReadInteger();
  // No writer makes a negative count; reading it as "no categories" would turn a damaged record
  // into a question that cannot be answered.
  if (count < 0)
    throw Exception(fmt::sprintf("ArrangeQuestion: Invalid category count: %d.", count));
  for (int32_t i = 0; i < count; ++i) {
    auto category = std::make_unique<TArrangeCategory>();
    reader.ReadObject(*category);
    AddCategory(std::move(category));
  }
  reader.ReadObject(*right_);
  SetItemsUsed(reader.ReadInteger());
  SetMinItemsPerCategoryUsed(reader.ReadInteger());
}

int TArrangeQuestion::ReplaceText(const AnsiString& oldText, const AnsiString& newText) {
  int count = TPaperQuestion::ReplaceText(oldText, newText);
  for (const auto& category : categories_) count += category->ReplaceText(oldText, newText);
  count += right_->ReplaceText(oldText, newText);
  return count;
}

const TClass& TArrangeQuestion::StateClass() const { return TArrangeQuestionState::StaticClass(); }

void TArrangeQuestion::AddDefaultAlterants(TQuestion& question, TkvAlterantList& alterants) {
  KV_ASSERT(Is<TArrangeQuestion>(question));
  auto& copy = static_cast<TArrangeQuestion&>(question);
  std::unique_ptr<TkvaltSpawnArrangeQuestion> alterant =
      TkvaltSpawnArrangeQuestion::Draw(copy, RandomSource().Get());
  const TkvaltSpawnArrangeQuestion& added = *alterant;
  alterants.Add(std::move(alterant));
  added.Apply(copy);
}

bool TArrangeQuestion::IsStateCompatible(const TQuestionState& state) const {
  if (!Is<TArrangeQuestionState>(state)) return false;
  const auto& answer = static_cast<const TArrangeQuestionState&>(state).Answer();
  if (answer.size() != State().Answer().size()) return false;
  for (const int32_t category : answer)
    if (category < TArrangeQuestionState::kUnplaced || category >= CategoryCount()) return false;
  return true;
}

float TArrangeQuestion::Evaluate(const TQuestionState& state) const {
  CheckState(state);
  const auto& right = State().Answer();
  const auto& answer = static_cast<const TArrangeQuestionState&>(state).Answer();
  const TEvaluationModel* model = EvaluationModel();
  KV_ASSERT(model != nullptr);
  if (Is<TevmDichotomic>(*model))
    return TkvQuestionHelper::EvaluateMappingDichotomic(right, answer);
  KV_ASSERT(Is<TevmLax>(*model));
  return TkvQuestionHelper::EvaluateMappingLax(right, answer);
}

void TArrangeQuestion::PrepareForStudent() {
  TPaperQuestion::PrepareForStudent();
  State().SetAnswer(
      std::vector<int32_t>(State().Answer().size(), TArrangeQuestionState::kUnplaced));
  SetItemsUsed(0);
  SetMinItemsPerCategoryUsed(0);
}

void TArrangeQuestion::StripEditorData() {
  TPaperQuestion::StripEditorData();
  for (const auto& category : categories_) category->StripEditorData();
  right_->StripEditorData();
}

}  // namespace kv
