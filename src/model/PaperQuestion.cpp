#include "model/PaperQuestion.h"

#include "paper/Paper.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

TPaperQuestion::TPaperQuestion() { question_.AddListener(*this); }

TPaperQuestion::~TPaperQuestion() = default;

void TPaperQuestion::SaveToBag(TBagWriter& writer) const {
  TQuestion::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteObject(question_, "Question");
}

void TPaperQuestion::LoadFromBag(TBagReader& reader) {
  TQuestion::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  reader.ReadObject(question_);
}

AnsiString TPaperQuestion::GetText() const { return question_.GetText(); }

int TPaperQuestion::ReplaceText(const AnsiString& oldText, const AnsiString& newText) {
  const int count = TQuestion::ReplaceText(oldText, newText);
  return count + question_.ReplaceText(oldText, newText);
}

void TPaperQuestion::StripEditorData() {
  TQuestion::StripEditorData();
  question_.StripEditorData();
}

}  // namespace kv
