/*
 * Keeps the two item packages and the two session counts of a matching question, and grades a
 * student's pairing against the question's own State. Both sides of a grading are arrays of
 * display indices into Right, one element per left item, so they are comparable only when their
 * lengths agree. Loading passes the counts through the same setters as editing does.
 * PrepareForStudent wipes the right pairing, so Evaluate needs a copy whose State is still filled.
 */
#include "questions/BindQuestion.h"

#include "model/kvQuestionHelper.h"
#include "paper/Paper.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "questions/QuestionStrings.h"

namespace kv {

TBindQuestion::TBindQuestion()
    : left_(std::make_unique<TContentPackage>()), right_(std::make_unique<TContentPackage>()) {
  // The question listens to its own packages. They are created once and later read in place, so
  // these two registrations are enough for its lifetime.
  left_->AddListener(*this);
  right_->AddListener(*this);
  InitQuestion();
  // Converted once: every question read or copied is first made by this constructor.
  static const AnsiString kNewQuestionText = ResStrAnsi(QuestionStr::NewBindQuestion);
  Question().AppendText(kNewQuestionText);
}

TBindQuestion::~TBindQuestion() = default;

void TBindQuestion::SetLeftItemsUsed(int32_t value) {
  SetCount(left_items_used_, value, 0, "BindQuestion.SetLeftItemsUsed");
}

void TBindQuestion::SetRightExtraItemsUsed(int32_t value) {
  // The lower bound is kNoExtraItems, so -1 is accepted and -2 fails.
  SetCount(right_extra_items_used_, value, kNoExtraItems, "BindQuestion.SetRightExtraItemsUsed");
}

void TBindQuestion::SaveToBag(TBagWriter& writer) const {
  TPaperQuestion::SaveToBag(writer);
  // LoadFromBag takes the values by position and gives no names, so a change of order or an added
  // field here has to be mirrored there.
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

bool TBindQuestion::IsStateCompatible(const TQuestionState& state) const {
  if (!Is<TBindQuestionState>(state)) return false;
  const auto& answer = static_cast<const TBindQuestionState&>(state);
  // With a State of three elements and four right items, {2, -1, 0} fits; {2, 2, 0} repeats an
  // index, {4, -1, 0} is out of range and {2, 0} is too short.
  return answer.Answer().size() == State().Answer().size() &&
         answer.IsPartialInjection(right_->Count());
}

float TBindQuestion::Evaluate(const TQuestionState& state) const {
  // The check has to stay ahead of the static_cast below, which is valid only for a
  // TBindQuestionState.
  CheckState(state);
  const auto& right = State().Answer();
  const auto& answer = static_cast<const TBindQuestionState&>(state).Answer();
  if (GradesDichotomic(EvaluationModel()))
    return TkvQuestionHelper::EvaluateMappingDichotomic(right, answer);
  return TkvQuestionHelper::EvaluateMappingLax(right, answer);
}

void TBindQuestion::PrepareForStudent() {
  TPaperQuestion::PrepareForStudent();
  // Only the values go. The length must stay, because IsStateCompatible compares the length of the
  // student's answer with it.
  State().ClearPositions();
  SetLeftItemsUsed(0);
  SetRightExtraItemsUsed(kAllExtraItems);
}

void TBindQuestion::StripEditorData() {
  TPaperQuestion::StripEditorData();
  left_->StripEditorData();
  right_->StripEditorData();
}

}  // namespace kv
