/*
 * Keeps an ordering question's items in two packages and grades answers against the order held in
 * the question's own State(). An answer lists, place by place, the display index of the item put
 * there, or kEmptyPlace. Evaluate checks the state first, then either hands both lists to the
 * helper's dichotomic comparison or lets EvaluateLax give partial credit from the pairs in the
 * right relative order. Saving, loading, text replacement and stripping run the base class first,
 * then both packages.
 */
#include "questions/SequenceQuestion.h"

#include <algorithm>
#include <vector>

#include "model/kvQuestionHelper.h"
#include "paper/Paper.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "questions/QuestionStrings.h"

namespace kv {

namespace {

// The number of pairs i < j with placed[i] < placed[j], for distinct values in 0 .. n - 1: a
// Fenwick tree counts, for each value, the smaller values seen before it, in O(L log n).
int64_t ConcordantPairs(const std::vector<int32_t>& placed, int32_t n) {
  // Node value + 1 stands for value, so the sum starting at node value covers strictly smaller
  // values only. For placed = {0, 2, 1} the values add 0, 1 and 1, giving 2 concordant pairs of 3.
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
    // The index is not range-checked, so filled places must hold 0 .. offeredCount - 1. The right
    // answer is checked above instead, where its empty places are skipped.
    const int32_t j = rightPosition[static_cast<size_t>(item)];
    if (j < 0)
      ++distractors;
    else
      placed.push_back(j);
  }

  const auto l = static_cast<int64_t>(placed.size());
  const auto n = static_cast<int64_t>(right.size());
  if (n == 0) return 1.0f;
  // One item forms no pair to judge, so the score is 1 if it was placed and 0 if not.
  if (n == 1) return static_cast<float>(l);
  // With l <= 1 there would be no pairs to divide by. With more distractors than right items the
  // net count is negative, and squaring it below would turn it into credit.
  if (l <= 1 || l <= distractors) return 0.0f;

  const int64_t pairs = l * (l - 1) / 2;
  const int64_t concordant = ConcordantPairs(placed, static_cast<int32_t>(n));
  // tau runs from -1 (reversed) to 1 (right order); negative values are cut to 0 before the
  // squaring. Example: right {0, 1, 2, 3}, answer {0, 2, 1, empty} gives l = 3, pairs = 3,
  // concordant = 2, tau = 1/3, share = 3 * 1/3 / 4 = 0.25 and a score of 0.0625.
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
  // Converted once: every question read or copied is first made by this constructor.
  static const AnsiString kNewQuestionText = ResStrAnsi(QuestionStr::NewSequenceQuestion);
  Question().AppendText(kNewQuestionText);
}

TSequenceQuestion::~TSequenceQuestion() = default;

void TSequenceQuestion::SetSequenceItemsUsed(int32_t value) {
  SetCount(sequence_items_used_, value, 0, "SequenceQuestion.SetSequenceItemsUsed");
}

void TSequenceQuestion::SetTrashItemsUsed(int32_t value) {
  SetCount(trash_items_used_, value, 0, "SequenceQuestion.SetTrashItemsUsed");
}

void TSequenceQuestion::SaveToBag(TBagWriter& writer) const {
  TPaperQuestion::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteObject(*sequence_, "Sequence");
  writer.WriteInteger(sequence_items_used_, "SequenceItemsUsed");
  writer.WriteObject(*trash_, "Trash");
  writer.WriteInteger(trash_items_used_, "TrashItemsUsed");
}

// Reads in the order SaveToBag writes, with the same layout for formats 0 and 1. The packages are
// filled in place, so they remain the objects the constructor attached this listener to.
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

// The type test must precede the cast. Equal sizes are also what EvaluateLax asserts, and the item
// count passed here is the one it sizes its table by.
bool TSequenceQuestion::IsStateCompatible(const TQuestionState& state) const {
  if (!Is<TSequenceQuestionState>(state)) return false;
  const auto& answer = static_cast<const TSequenceQuestionState&>(state);
  return answer.Answer().size() == State().Answer().size() &&
         answer.IsPartialInjection(sequence_->Count());
}

float TSequenceQuestion::Evaluate(const TQuestionState& state) const {
  CheckState(state);
  const auto& right = State().Answer();
  const auto& answer = static_cast<const TSequenceQuestionState&>(state).Answer();
  if (GradesDichotomic(EvaluationModel()))
    return TkvQuestionHelper::EvaluateMappingDichotomic(right, answer);
  return EvaluateLax(right, answer, sequence_->Count());
}

// Clears the positions in State(), which Evaluate reads as the right answer, so grading needs a
// question that has not been through this call.
void TSequenceQuestion::PrepareForStudent() {
  TPaperQuestion::PrepareForStudent();
  State().ClearPositions();
  SetSequenceItemsUsed(0);
  SetTrashItemsUsed(0);
}

void TSequenceQuestion::StripEditorData() {
  TPaperQuestion::StripEditorData();
  sequence_->StripEditorData();
  trash_->StripEditorData();
}

}  // namespace kv
