/*
 * The modifier finds the flagged option and compares its paper with its own content; if they
 * differ, it fills an alterant with the option's index and that content. The alterant can then
 * write to the option directly, with no search for the flag. Both classes own a paper and listen
 * to it, so an edit inside the paper is reported as a change of its owner.
 */
#include "questions/kvmodSetNoCorrectAnswerContent.h"

#include "model/AlterantList.h"
#include "paper/Paper.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "questions/QuestionStrings.h"
#include "questions/TestQuestion.h"

namespace kv {

TkvmodSetNoCorrectAnswerContent::TkvmodSetNoCorrectAnswerContent()
    : content_(std::make_unique<TPaper>()) {
  // The text goes in before the listener is attached, so filling in the default content does not
  // call Changed on an object still under construction.
  content_->AppendText(ResStrAnsi(QuestionStr::NoCorrectAnswer));
  content_->AddListener(*this);
}

// Defined here, where TPaper is a complete type, because unique_ptr cannot destroy a class that is
// only forward-declared, as it is in the header.
TkvmodSetNoCorrectAnswerContent::~TkvmodSetNoCorrectAnswerContent() = default;

void TkvmodSetNoCorrectAnswerContent::SaveToBag(TBagWriter& writer) const {
  TkvModifier::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteObject(*content_, "Content");
}

void TkvmodSetNoCorrectAnswerContent::LoadFromBag(TBagReader& reader) {
  TkvModifier::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  reader.ReadObject(*content_);
}

void TkvmodSetNoCorrectAnswerContent::Apply(TQuestion& question, TkvAlterantList& alterants) {
  if (!Is<TTestQuestion>(question)) return;
  auto& target = static_cast<TTestQuestion&>(question);
  constexpr uint16_t kFlag = TTestAnswer::kNoCorrectAnswerOption;
  const int a = target.FindAnswerWithFlags(kFlag, kFlag);
  // -1 means no option has the flag, and must be ruled out before the value is used as an index.
  if (a == -1 || target.GetAnswer(a).Paper().ContentEquals(*content_)) return;
  auto alterant = std::make_unique<TkvaltSetTestAnswerContent>();
  alterant->SetAnswerIndex(a);
  alterant->Content().Assign(*content_);
  alterants.AddAndApply(std::move(alterant), question);
}

void TkvmodSetNoCorrectAnswerContent::StripEditorData() { content_->StripEditorData(); }

TkvaltSetTestAnswerContent::TkvaltSetTestAnswerContent() : content_(std::make_unique<TPaper>()) {
  content_->AddListener(*this);
}

TkvaltSetTestAnswerContent::~TkvaltSetTestAnswerContent() = default;

void TkvaltSetTestAnswerContent::SetAnswerIndex(int32_t index) {
  if (index == answer_index_) return;
  answer_index_ = index;
  Changed();
}

void TkvaltSetTestAnswerContent::SaveToBag(TBagWriter& writer) const {
  TkvAlterant::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteInteger(answer_index_, "AnswerIndex");
  writer.WriteObject(*content_, "Content");
}

void TkvaltSetTestAnswerContent::LoadFromBag(TBagReader& reader) {
  TkvAlterant::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  SetAnswerIndex(reader.ReadInteger());
  reader.ReadObject(*content_);
}

void TkvaltSetTestAnswerContent::Apply(TQuestion& question) const {
  auto& target = AsQuestion<TTestQuestion>(question);
  // The initial index -1 fails here, as does 4 on a question with four options, whose indexes run
  // from 0 to 3.
  KV_ASSERT_MSG(answer_index_ >= 0 && answer_index_ < target.AnswerCount(),
                "Assertion failure: the answer index does not fit the question");
  target.GetAnswer(answer_index_).Paper().Assign(*content_);
}

}  // namespace kv
