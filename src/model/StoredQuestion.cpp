/*
 * Owns one question and passes its change notices on as its own. Loading ends in SetQuestion, so a
 * question read from a record is owned and listened to like one handed in.
 */
#include "model/StoredQuestion.h"

#include "model/ReadRegistered.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

TStoredQuestion::TStoredQuestion() = default;

TStoredQuestion::~TStoredQuestion() = default;

void TStoredQuestion::SetQuestion(std::unique_ptr<TQuestion>&& question) {
  if (question.get() == question_.get()) {
    // Already ours: the caller's pointer is the second owner of it and must let go.
    (void)question.release();
    return;
  }
  question_ = std::move(question);
  // The argument is empty after the move, so the test uses the member.
  if (question_ != nullptr) question_->AddListener(*this);
  Changed();
}

void TStoredQuestion::SaveToBag(TBagWriter& writer) const {
  KV_ASSERT(question_ != nullptr);
  TStoredObject::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteObject(*question_, "Question");
}

void TStoredQuestion::LoadFromBag(TBagReader& reader) {
  TStoredObject::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  // The new question is fully read before SetQuestion replaces the old one.
  SetQuestion(ReadRegisteredObject<TQuestion>(reader));
}

void TStoredQuestion::ObjectChanged(TObject& /*sender*/) { Changed(); }

}  // namespace kv
