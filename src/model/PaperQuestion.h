// TPaperQuestion: the question whose text is rich content (a paper). Every concrete question type
// derives from it; it stays abstract (IsStateCompatible is the type's).
//
// Bag record of this level, after the TQuestion elements:
//   "FMT"             1 (formats 0 and 1 are read; a newer one fails with resource string 65264)
//   "OBJ" "Question"  the paper
// The question type's own elements follow.
#pragma once

#include <memory>

#include "model/Question.h"
#include "paper/Paper.h"

namespace kv {

class TPaperQuestion : public TQuestion {
  KV_CLASS(TPaperQuestion, TQuestion)

 public:
  ~TPaperQuestion() override;

  // The question text; never null. It reports its changes to the question.
  TPaper& Question() { return question_; }
  const TPaper& Question() const { return question_; }

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // The paper's plain text.
  AnsiString GetText() const override;
  // The base count plus the replacements made in the paper (letter case ignored).
  int ReplaceText(const AnsiString& oldText, const AnsiString& newText) override;
  // The base operation, then the paper's StripEditorData.
  void StripEditorData() override;

 protected:
  // Creates the empty paper with the question as its listener.
  TPaperQuestion();

 private:
  TPaper question_;  // in place: a test holds one per question
};

}  // namespace kv
