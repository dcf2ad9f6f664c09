#include "questions/SequenceQuestion.h"

#include <algorithm>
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
#include "questions/kvaltSpawnSequenceQuestion.h"

namespace kv {

namespace {

// The source of every ordering question's default variation.
TVariantRandomSource& RandomSource() {
  static TVariantRandomSource source;
  return source;
}

// The number of pairs i < j with placed[i] < placed[j], for distinct values in 0 .. n - 1: a
// Fenwick tree counts, for each value, the smaller values seen before it, in O(L log n).
int64_t ConcordantPairs(const std::vector<int32_t>& placed, int32_t n) {
  std::vector<int32_t> tree(static_cast<size_t>(n) + 1, 0);
  int64_t concordant = 0;
  for (const int32_t value : placed) {
    for (int32_t i = value; i > 0; i -= i & -i) concordant += tree[static_cast<size_t>(i)];
    for (int32_t i = value + 1; i <= n; i += i & -i) ++tree[static_cast<size_t>(i)];
  }
  return concordant;
}

// Partial credit for the relative order of the right items that were placed, scaled by how
// many were placed net of the distractors placed.
float EvaluateLax(const std::vector<int32_t>& right, const std::vector<int32_t>& answer,
                  int32_t offeredCount) {
  KV_ASSERT(right.size() == answer.size());
  // The position of each display index in the right answer (the first one, should the right
  // answer name an item twice); -1 for a distractor.
  std::vector<int32_t> rightPosition(static_cast<size_t>(offeredCount), -1);
  for (size_t j = 0; j < right.size(); ++j) {
    const int32_t item = right[j];
    if (item >= 0 && item < offeredCount && rightPosition[static_cast<size_t>(item)] == -1)
      rightPosition[static_cast<size_t>(item)] = static_cast<int32_t>(j);
  }

  std::vector<int32_t> placed;
  int64_t distractors = 0;
  for (const int32_t item : answer) {
    if (item == TSequenceQuestionState::kEmptyPlace) continue;
    const int32_t j = rightPosition[static_cast<size_t>(item)];
    if (j < 0)
      ++distractors;
    else
      placed.push_back(j);
  }

  const auto l = static_cast<int64_t>(placed.size());
  const auto n = static_cast<int64_t>(right.size());
  if (n == 0) return 1.0f;
  if (n == 1) return static_cast<float>(l);
  if (l <= 1 || l <= distractors) return 0.0f;

  const int64_t pairs = l * (l - 1) / 2;
  const int64_t concordant = ConcordantPairs(placed, static_cast<int32_t>(n));
  const double tau = static_cast<double>(2 * concordant - pairs) / static_cast<double>(pairs);
  const long double share = static_cast<long double>(l - distractors) *
                            static_cast<long double>(std::max(tau, 0.0)) /
                            static_cast<long double>(n);
  const long double v = share * share;
  if (v >= 1.0L) return 1.0f;
  return static_cast<float>(v);
}

}  // namespace

TSequenceQuestion::TSequenceQuestion()
    : sequence_(std::make_unique<TContentPackage>()), trash_(std::make_unique<TContentPackage>()) {
  sequence_->AddListener(*this);
  trash_->AddListener(*this);
  InitQuestion();
  Question().AppendText(ResStrAnsi(QuestionStr::NewSequenceQuestion));
}

TSequenceQuestion::~TSequenceQuestion() = default;

void TSequenceQuestion::SetSequenceItemsUsed(int32_t value) {
  if (value < 0)
    throw Exception(
        fmt::sprintf("SequenceQuestion.SetSequenceItemsUsed: Invalid argument: %d.", value));
  if (value == sequence_items_used_) return;
  sequence_items_used_ = value;
  Changed();
}

void TSequenceQuestion::SetTrashItemsUsed(int32_t value) {
  if (value < 0)
    throw Exception(
        fmt::sprintf("SequenceQuestion.SetTrashItemsUsed: Invalid argument: %d.", value));
  if (value == trash_items_used_) return;
  trash_items_used_ = value;
  Changed();
}

// StateClass() makes the state, and reading only ever fills the existing object, so the State of
// an ordering question is always of this class.
TSequenceQuestionState& TSequenceQuestion::State() {
  return static_cast<TSequenceQuestionState&>(TQuestion::State());
}

const TSequenceQuestionState& TSequenceQuestion::State() const {
  return static_cast<const TSequenceQuestionState&>(TQuestion::State());
}

void TSequenceQuestion::SetRandomSource(TRandomBelow randomBelow) {
  RandomSource().Set(std::move(randomBelow));
}

void TSequenceQuestion::SaveToBag(TBagWriter& writer) const {
  TPaperQuestion::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteObject(*sequence_, "Sequence");
  writer.WriteInteger(sequence_items_used_, "SequenceItemsUsed");
  writer.WriteObject(*trash_, "Trash");
  writer.WriteInteger(trash_items_used_, "TrashItemsUsed");
}

void TSequenceQuestion::LoadFromBag(TBagReader& reader) {
  TPaperQuestion::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  reader.ReadObject(*sequence_);
  SetSequenceItemsUsed(reader.ReadInteger());
  reader.ReadObject(*trash_);
  SetTrashItemsUsed(reader.ReadInteger());
}

int TSequenceQuestion::ReplaceText(const AnsiString& oldText, const AnsiString& newText) {
  int count = TPaperQuestion::ReplaceText(oldText, newText);
  count += sequence_->ReplaceText(oldText, newText);
  count += trash_->ReplaceText(oldText, newText);
  return count;
}

const TClass& TSequenceQuestion::StateClass() const {
  return TSequenceQuestionState::StaticClass();
}

void TSequenceQuestion::AddDefaultAlterants(TQuestion& question, TkvAlterantList& alterants) {
  KV_ASSERT(Is<TSequenceQuestion>(question));
  auto& copy = static_cast<TSequenceQuestion&>(question);
  std::vector<int32_t> placement =
      TkvaltSpawnSequenceQuestion::DrawPlacement(copy, RandomSource().Get());
  auto alterant = std::make_unique<TkvaltSpawnSequenceQuestion>(std::move(placement));
  const TkvaltSpawnSequenceQuestion& added = *alterant;
  alterants.Add(std::move(alterant));
  added.Apply(copy);
}

bool TSequenceQuestion::IsStateCompatible(const TQuestionState& state) const {
  if (!Is<TSequenceQuestionState>(state)) return false;
  const auto& answer = static_cast<const TSequenceQuestionState&>(state).Answer();
  if (answer.size() != State().Answer().size()) return false;
  std::vector<bool> seen(static_cast<size_t>(sequence_->Count()), false);
  for (const int32_t item : answer) {
    if (item == TSequenceQuestionState::kEmptyPlace) continue;
    if (item < 0 || item >= sequence_->Count() || seen[static_cast<size_t>(item)]) return false;
    seen[static_cast<size_t>(item)] = true;
  }
  return true;
}

float TSequenceQuestion::Evaluate(const TQuestionState& state) const {
  CheckState(state);
  const auto& right = State().Answer();
  const auto& answer = static_cast<const TSequenceQuestionState&>(state).Answer();
  const TEvaluationModel* model = EvaluationModel();
  KV_ASSERT(model != nullptr);
  if (Is<TevmDichotomic>(*model))
    return TkvQuestionHelper::EvaluateMappingDichotomic(right, answer);
  KV_ASSERT(Is<TevmLax>(*model));
  return EvaluateLax(right, answer, sequence_->Count());
}

void TSequenceQuestion::PrepareForStudent() {
  TPaperQuestion::PrepareForStudent();
  State().SetAnswer(
      std::vector<int32_t>(State().Answer().size(), TSequenceQuestionState::kEmptyPlace));
  SetSequenceItemsUsed(0);
  SetTrashItemsUsed(0);
}

void TSequenceQuestion::StripEditorData() {
  TPaperQuestion::StripEditorData();
  sequence_->StripEditorData();
  trash_->StripEditorData();
}

}  // namespace kv
