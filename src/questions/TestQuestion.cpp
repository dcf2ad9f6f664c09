/*
 * Keeps a question's options in a list and its right answers as a State made of positions in that
 * list. Because the State names options by position only, deleting or reordering options rewrites
 * it within the same modify bracket, while appending an option leaves it alone. Grading first
 * checks that the given state suits this question, then compares the two ascending index sets by
 * the rule the evaluation model selects. Loading runs from the base class down, so the State
 * arrives before the options it refers to.
 */
#include "questions/TestQuestion.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "model/AlterantList.h"
#include "paper/Paper.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"
#include "persist/ListUtils.h"
#include "questions/QuestionStrings.h"
#include "questions/kvmodNoSingleChoiceHint.h"

namespace kv {

namespace {

constexpr const char* kPermutationDoesNotFit =
    "Assertion failure: the permutation does not fit the movable options";

// All or nothing: the two ascending sets are equal.
float EvaluateDichotomic(const std::vector<int32_t>& right, const std::vector<int32_t>& answer) {
  return right == answer ? 1.0f : 0.0f;
}

// A merge walk over the two ascending sets: any chosen option that is not right gives 0;
// otherwise the share of the right options that were chosen.
float EvaluateLax(const std::vector<int32_t>& right, const std::vector<int32_t>& answer) {
  // Neither set holds duplicates, so more chosen options than right ones means at least one is
  // wrong.
  if (answer.size() > right.size()) return 0.0f;
  size_t i = 0;
  size_t j = 0;
  size_t k = 0;
  // With right {0,2,3} and answer {0,3}, 0 matches, 2 is skipped as not chosen and 3 matches, so k
  // is 2 and the grade is 2/3.
  while (i < right.size() && j < answer.size()) {
    if (right[i] == answer[j]) {
      ++k;
      ++i;
      ++j;
    } else if (right[i] < answer[j]) {
      ++i;  // a right option that was not chosen
    } else {
      return 0.0f;  // a chosen option that is not right
    }
  }
  if (j < answer.size()) return 0.0f;  // chosen options beyond the last right one
  // Also covers an empty right set with an empty answer, which would otherwise divide 0 by 0.
  if (k == right.size()) return 1.0f;
  return static_cast<float>(static_cast<double>(k) / static_cast<double>(right.size()));
}

}  // namespace

TTestQuestion::TTestQuestion() { InitQuestion(); }

TTestQuestion::~TTestQuestion() = default;

void TTestQuestion::SetSingleChoice(bool value) {
  if (value == single_choice_) return;
  single_choice_ = value;
  Changed();
}

// A const question still hands out a modifiable option, since constness does not pass through the
// stored pointers.
TTestAnswer& TTestQuestion::GetAnswer(int index) const {
  if (index < 0 || index >= AnswerCount())
    throw Exception(fmt::sprintf("Bad answer index %d (count=%d).", index, AnswerCount()));
  return *answers_[static_cast<size_t>(index)];
}

// Compares addresses, not content, so two options with the same text stay distinct.
int TTestQuestion::IndexOfAnswer(const TTestAnswer& answer) const {
  for (size_t i = 0; i < answers_.size(); ++i)
    if (answers_[i].get() == &answer) return static_cast<int>(i);
  return -1;
}

// The returned reference survives later growth of the list, because the list moves its pointers
// and not the options themselves.
TTestAnswer& TTestQuestion::CreateAnswer() {
  answers_.push_back(std::unique_ptr<TTestAnswer>(new TTestAnswer(*this)));
  TTestAnswer& answer = *answers_.back();
  Changed();
  return answer;
}

void TTestQuestion::DeleteAnswer(int index) {
  GetAnswer(index);  // the index check
  // Covers both the State rewrite and the removal, between which the indices and the list do not
  // match.
  TModifyBracket bracket(*this);
  // Collected apart because the loop walks the State's own vector, which must not change
  // meanwhile. Deleting option 2 with State {0,2,3} keeps 0, drops 2 and turns 3 into 2, giving
  // {0,2}.
  std::vector<int32_t> kept;
  for (const int32_t i : State().Indices())
    if (i != index) kept.push_back(i > index ? i - 1 : i);
  State().Clear();
  State().AddAll(kept);
  // Out of the list first: the option is gone from the question before it is freed.
  std::unique_ptr<TTestAnswer> removed = std::move(answers_[static_cast<size_t>(index)]);
  // The move above left a null pointer in this slot, so nothing may walk the options until it is
  // erased.
  answers_.erase(answers_.begin() + index);
  removed.reset();
  Changed();
}

// Bits outside the mask are ignored; a value with a bit outside the mask matches no option.
int TTestQuestion::CountAnswersWithFlags(uint16_t mask, uint16_t value) const {
  return static_cast<int>(std::count_if(answers_.begin(), answers_.end(), [&](const auto& a) {
    return (a->Flags() & mask) == value;
  }));
}

int TTestQuestion::FindAnswerWithFlags(uint16_t mask, uint16_t value) const {
  for (size_t i = 0; i < answers_.size(); ++i)
    if ((answers_[i]->Flags() & mask) == value) return static_cast<int>(i);
  return -1;
}

void TTestQuestion::ApplyPermutation(std::span<const int32_t> p) {
  const int n = CountAnswersWithFlags(TTestAnswer::kFixedPosition, 0);
  KV_ASSERT_MSG(static_cast<size_t>(n) == p.size(), kPermutationDoesNotFit);
  if (n <= 1) return;
  // An alterant's permutation may come from a record: it must name every movable option exactly
  // once before it is used as an index.
  std::vector<bool> seen(static_cast<size_t>(n), false);
  for (const int32_t j : p) {
    // The range test must come first, as it guards the lookup in seen. With the size already equal
    // to n, no repeats and no value out of range together prove a full permutation.
    KV_ASSERT_MSG(j >= 0 && j < n && !seen[static_cast<size_t>(j)], kPermutationDoesNotFit);
    seen[static_cast<size_t>(j)] = true;
  }

  // Translates a movable option's rank into its position in the list.
  std::vector<int32_t> movable;
  for (int k = 0; k < AnswerCount(); ++k)
    if ((answers_[static_cast<size_t>(k)]->Flags() & TTestAnswer::kFixedPosition) == 0)
      movable.push_back(k);
  // source[k] is the old position of the option that ends up at k. For options A B C D with B
  // fixed and p = {2,0,1}, movable is {0,2,3} and source becomes {3,1,0,2}, which gives D B A C.
  std::vector<int32_t> source(answers_.size());
  size_t j = 0;
  for (int k = 0; k < AnswerCount(); ++k) {
    if ((answers_[static_cast<size_t>(k)]->Flags() & TTestAnswer::kFixedPosition) != 0)
      source[static_cast<size_t>(k)] = k;
    else
      source[static_cast<size_t>(k)] = movable[static_cast<size_t>(p[j++])];
  }

  {
    TModifyBracket bracket(*this);
    // Has to be worked out before the State is cleared, since it looks up old positions there. In
    // the example above, a right set {0}, naming A, becomes {2}. Walking k upwards yields the new
    // indices already ascending.
    std::vector<int32_t> right;
    for (size_t k = 0; k < source.size(); ++k)
      if (State().Contains(source[k])) right.push_back(static_cast<int32_t>(k));
    PermuteList(answers_, source);
    State().Clear();
    State().AddAll(right);
  }
  Changed();
}

void TTestQuestion::AppendNoCorrectAnswerOption() {
  TModifyBracket bracket(*this);
  TTestAnswer& answer = CreateAnswer();
  // The fixed flag makes ApplyPermutation leave this option in its place while the others move
  // around it.
  answer.SetFlags(answer.Flags() | TTestAnswer::kFixedPosition |
                  TTestAnswer::kNoCorrectAnswerOption);
  answer.Paper().AppendText(ResStrAnsi(QuestionStr::NoCorrectAnswer));
}

// LoadFromBag reads these values by order, without naming them, so the two methods must change
// together.
void TTestQuestion::SaveToBag(TBagWriter& writer) const {
  TPaperQuestion::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteBoolean(single_choice_, "SingleChoice");
  writer.WriteInteger(AnswerCount(), "AnswerCount");
  for (size_t i = 0; i < answers_.size(); ++i)
    writer.WriteObject(*answers_[i], ElementName(writer, "Answers", i));
}

void TTestQuestion::LoadFromBag(TBagReader& reader) {
  TPaperQuestion::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  SetSingleChoice(reader.ReadBoolean());
  // Emptying the list for a new content is not deleting options: the State just read belongs to
  // the options that follow, so it is left as it is.
  answers_.clear();
  Changed();
  const int32_t count = reader.ReadInteger();
  for (int32_t i = 0; i < count; ++i) reader.ReadObject(CreateAnswer());
}

int TTestQuestion::ReplaceText(const AnsiString& oldText, const AnsiString& newText) {
  int count = TPaperQuestion::ReplaceText(oldText, newText);
  for (const auto& answer : answers_) count += answer->Paper().ReplaceText(oldText, newText);
  return count;
}

void TTestQuestion::AddDefaultAlterants(TQuestion& question, TkvAlterantList& alterants) {
  auto& copy = AsQuestion<TTestQuestion>(question);
  // Both conditions are read from the question passed in, not from this object, and that question
  // also receives the alterant.
  if (copy.State().Count() != 1 || copy.SingleChoice()) return;
  auto alterant = std::make_unique<TkvaltSingleChoice>();
  alterant->SetSingleChoice(true);
  alterants.AddAndApply(std::move(alterant), copy);
}

bool TTestQuestion::IsStateCompatible(const TQuestionState& state) const {
  // The type test must precede the cast, which checks nothing itself. An empty state of the right
  // type is compatible.
  if (!Is<TTestQuestionState>(state)) return false;
  const auto& indices = static_cast<const TTestQuestionState&>(state).Indices();
  return std::all_of(indices.begin(), indices.end(),
                     [&](int32_t i) { return i >= 0 && i < AnswerCount(); });
}

float TTestQuestion::Evaluate(const TQuestionState& state) const {
  // Must stay ahead of the cast and the walk, which take the state's type and indices for granted.
  CheckState(state);
  const auto& right = State().Indices();
  const auto& answer = static_cast<const TTestQuestionState&>(state).Indices();
  if (GradesDichotomic(EvaluationModel())) return EvaluateDichotomic(right, answer);
  return EvaluateLax(right, answer);
}

// Afterwards this copy cannot grade: against an empty right set Evaluate gives 1 to an empty
// answer and 0 to one with marks. Clearing the flags also makes formerly fixed options movable, so
// a permutation has to be applied earlier.
void TTestQuestion::PrepareForStudent() {
  TPaperQuestion::PrepareForStudent();
  State().Reset();
  for (const auto& answer : answers_) answer->SetFlags(0);
}

void TTestQuestion::StripEditorData() {
  TPaperQuestion::StripEditorData();
  for (const auto& answer : answers_) answer->Paper().StripEditorData();
}

}  // namespace kv
