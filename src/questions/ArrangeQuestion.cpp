/*
 * Holds the categories and offered items of a classification question, stores them, and grades an
 * answer by comparing two index arrays. Categories enter the list through AddCategory, during
 * loading too, so the question listens to each of them. Evaluate takes the right answer from the
 * question's own State and the student's from its argument. PrepareForStudent clears that same
 * State, after which the question no longer holds the right answer.
 */
#include "questions/ArrangeQuestion.h"

#include <utility>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "model/kvQuestionHelper.h"
#include "paper/Paper.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"
#include "questions/QuestionStrings.h"

namespace kv {

TArrangeQuestion::TArrangeQuestion() : right_(std::make_unique<TContentPackage>()) {
  right_->AddListener(*this);
  InitQuestion();
  // Converted once: every question read or copied is first made by this constructor.
  static const AnsiString kNewQuestionText = ResStrAnsi(QuestionStr::NewArrangeQuestion);
  Question().AppendText(kNewQuestionText);
}

TArrangeQuestion::~TArrangeQuestion() = default;

TArrangeCategory& TArrangeQuestion::Category(int index) {
  const auto& self = *this;
  // The const overload does the range check; dropping const is allowed because the call started
  // from a non-const question.
  return const_cast<TArrangeCategory&>(self.Category(index));
}

const TArrangeCategory& TArrangeQuestion::Category(int index) const {
  if (index < 0 || index >= CategoryCount())
    throw Exception(fmt::sprintf("Bad category index %d (count = %d).", index, CategoryCount()));
  return *categories_[static_cast<size_t>(index)];
}

TArrangeCategory& TArrangeQuestion::AddCategory(std::unique_ptr<TArrangeCategory>&& category) {
  // An rvalue reference moves nothing by itself. This move empties the caller's pointer, and the
  // local owner frees the category if attaching the listener throws.
  std::unique_ptr<TArrangeCategory> owned = std::move(category);
  KV_ASSERT(owned != nullptr);
  owned->AddListener(*this);
  categories_.push_back(std::move(owned));
  // Refers to the heap object, not the vector slot, so it stays valid when the list grows, but not
  // after a reload clears the list.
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
  SetCount(items_used_, value, 0, "ArrangeQuestion.SetItemsUsed");
}

void TArrangeQuestion::SetMinItemsPerCategoryUsed(int32_t value) {
  SetCount(min_items_per_category_used_, value, 0, "ArrangeQuestion.SetMinItemsPerCategoryUsed");
}

void TArrangeQuestion::SaveToBag(TBagWriter& writer) const {
  TPaperQuestion::SaveToBag(writer);
  // LoadFromBag reads the values without naming them, so the order written here must match its
  // order of reads.
  writer.WriteFormat(1);
  writer.WriteInteger(CategoryCount(), "CategoryCount");
  for (size_t i = 0; i < categories_.size(); ++i)
    writer.WriteObject(*categories_[i], ElementName(writer, "Categories", i));
  writer.WriteObject(*right_, "Right");
  writer.WriteInteger(items_used_, "ItemsUsed");
  writer.WriteInteger(min_items_per_category_used_, "MinItemsPerCategoryUsed");
}

void TArrangeQuestion::LoadFromBag(TBagReader& reader) {
  TPaperQuestion::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  // The old categories go before the count is read, so a read that fails later leaves the question
  // with none or only some of the new ones.
  categories_.clear();
  // AddCategory raises Changed per category, but a record with a count of 0 never gets there, and
  // the loss of the old categories would go unreported.
  Changed();
  const int32_t count = reader.ReadInteger();
  // No writer makes a negative count; reading it as "no categories" would turn a damaged record
  // into a question that cannot be answered.
  if (count < 0)
    throw Exception(fmt::sprintf("ArrangeQuestion: Invalid category count: %d.", count));
  for (int32_t i = 0; i < count; ++i) {
    auto category = std::make_unique<TArrangeCategory>();
    // Read before AddCategory attaches the question as listener, so filling the category does not
    // notify the question piece by piece.
    reader.ReadObject(*category);
    AddCategory(std::move(category));
  }
  reader.ReadObject(*right_);
  SetItemsUsed(reader.ReadInteger());
  SetMinItemsPerCategoryUsed(reader.ReadInteger());
}

int TArrangeQuestion::ReplaceText(const AnsiString& oldText, const AnsiString& newText) {
  int count = TPaperQuestion::ReplaceText(oldText, newText);
  // No bracket spans this loop, so the question can hear of several categories one after another.
  for (const auto& category : categories_) count += category->ReplaceText(oldText, newText);
  count += right_->ReplaceText(oldText, newText);
  return count;
}

bool TArrangeQuestion::IsStateCompatible(const TQuestionState& state) const {
  if (!Is<TArrangeQuestionState>(state)) return false;
  const auto& answer = static_cast<const TArrangeQuestionState&>(state).Answer();
  // The length is measured against the question's own State, not against the number of items in
  // Right.
  if (answer.size() != State().Answer().size()) return false;
  // With three categories the values -1, 0, 1 and 2 pass, while -2 and 3 are refused.
  for (const int32_t category : answer)
    if (category < TArrangeQuestionState::kUnplaced || category >= CategoryCount()) return false;
  return true;
}

float TArrangeQuestion::Evaluate(const TQuestionState& state) const {
  // Comes before the static_cast below, which does no checking of its own.
  CheckState(state);
  const auto& right = State().Answer();
  const auto& answer = static_cast<const TArrangeQuestionState&>(state).Answer();
  // For a right State of 0, 1, 1 and an answer of 0, 1, 0 the dichotomic model gives 0 and the lax
  // one (1 + 1 - 1) / 3, a third. Leaving the last item out instead gives two thirds under the lax
  // model.
  if (GradesDichotomic(EvaluationModel()))
    return TkvQuestionHelper::EvaluateMappingDichotomic(right, answer);
  return TkvQuestionHelper::EvaluateMappingLax(right, answer);
}

void TArrangeQuestion::PrepareForStudent() {
  TPaperQuestion::PrepareForStudent();
  // The array keeps its length, which IsStateCompatible needs to compare with a student's answer.
  State().ClearPositions();
  SetItemsUsed(0);
  SetMinItemsPerCategoryUsed(0);
}

void TArrangeQuestion::StripEditorData() {
  TPaperQuestion::StripEditorData();
  for (const auto& category : categories_) category->StripEditorData();
  right_->StripEditorData();
}

}  // namespace kv
