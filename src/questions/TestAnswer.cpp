/*
 * Stores an answer option's paper and flags and passes their changes on to the owning question.
 */
#include "questions/TestAnswer.h"

#include "paper/Paper.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "questions/TestQuestion.h"

namespace kv {

TTestAnswer::TTestAnswer(TTestQuestion& question) : question_(question) {
  paper_.AddListener(*this);
}

TTestAnswer::~TTestAnswer() = default;

void TTestAnswer::SetFlags(uint16_t flags) {
  if (flags == flags_) return;
  flags_ = flags;
  question_.Changed();
}

// Looked up through the question at each call, so reordering the options leaves nothing here to
// update.
int TTestAnswer::Index() const { return question_.IndexOfAnswer(*this); }

void TTestAnswer::SaveToBag(TBagWriter& writer) const {
  writer.WriteFormat(2);
  writer.WriteObject(paper_, "Paper");
  writer.WriteWord(flags_, "Flags");
}

void TTestAnswer::LoadFromBag(TBagReader& reader) {
  const uint16_t format = reader.ReadFormat();
  CheckFormat(format <= 2);
  reader.ReadObject(paper_);
  SetFlags(reader.ReadWord());
  // Read even though it is dropped, so that the reader stands after the whole record.
  if (format < 2) reader.ReadString();  // a text of older editors, no longer used
}

void TTestAnswer::ObjectChanged(TObject& /*sender*/) { question_.Changed(); }

}  // namespace kv
