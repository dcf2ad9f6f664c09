/*
 * Stores one typed line of text behind a setter that loading uses too, so a stored answer meets
 * the same limits as a typed one.
 */
#include "questions/SimpleQuestionState.h"

#include <string>

#include <fmt/printf.h>

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"
#include "persist/ResourceStrings.h"
#include "questions/QuestionStrings.h"

namespace kv {

void TSimpleQuestionState::SetAnswer(const AnsiString& text) {
  if (text == answer_) return;
  // Both checks come before the assignment, so a throw leaves the old answer in place; 200
  // characters pass, 201 fail.
  if (text.size() > static_cast<size_t>(kMaxAnswerLength))
    throw Exception(
        fmt::sprintf(std::string(ResStr(QuestionStr::AnswerTooLong)), kMaxAnswerLength));
  if (text.find('\0') != AnsiString::npos)
    throw Exception(std::string(ResStr(QuestionStr::BadAnswerCharacter)));
  answer_ = text;
  Changed();
}

void TSimpleQuestionState::SaveToBag(TBagWriter& writer) const {
  TQuestionState::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteString(answer_, "Answer");
}

void TSimpleQuestionState::LoadFromBag(TBagReader& reader) {
  TQuestionState::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  SetAnswer(reader.ReadString());
}

}  // namespace kv
