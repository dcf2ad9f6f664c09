// TSimpleQuestionState: the answer of a text-input question, one line of text. As the question's
// own State it is the right answer's text as the results show it (grading uses the patterns, not
// this text); in a student copy it is what the student typed.
//
// Bag record "SimpleQuestionState", after the base state's "FMT" 1:
//   "FMT"           1 (formats 0 and 1 are read; a newer one fails with the unknown-format error,
//                   resource string 65264)
//   "STR" "Answer"  read through SetAnswer, so a stored text that breaks its rules fails the read
//                   with SetAnswer's messages
#pragma once

#include "model/QuestionState.h"
#include "persist/AnsiString.h"

namespace kv {

class TSimpleQuestionState : public TQuestionState {
  KV_CLASS(TSimpleQuestionState, TQuestionState)

 public:
  // The longest answer a student may give, in characters.
  static constexpr int kMaxAnswerLength = 200;

  const AnsiString& Answer() const { return answer_; }

  // Nothing happens when `text` equals the answer. Otherwise a text longer than kMaxAnswerLength
  // fails with resource string 65187 "Превышена допустимая длина ответа (200).", one holding a
  // character of code 0 with 65193 "Недопустимый символ в ответе."; the answer is kept then.
  // Else the text is stored and Changed is raised.
  void SetAnswer(const AnsiString& text);

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

 private:
  AnsiString answer_;
};

}  // namespace kv
