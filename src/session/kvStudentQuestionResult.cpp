/*
 * Writes one question's result to a bag record and reads it back. The reads pass no field names,
 * so Load has to take the fields in exactly the order Save writes them.
 */
#include "session/kvStudentQuestionResult.h"

#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"

namespace kv {

namespace {

// The type name in the nested record picks the class to create, and the new object then loads its
// own fields. Commit is reached only when that load succeeded.
std::unique_ptr<TQuestionState> ReadState(TBagReader& reader) {
  TBagReader nested = reader.OpenObject();
  auto state = CreateRegistered<TQuestionState>(nested.TypeName());
  GetStorable(*state).Load(nested);
  nested.Commit();
  return state;
}

}  // namespace

void TkvStudentQuestionResult::Save(TBagWriter& writer) const {
  // The empty answer has no presence flag in the record, and Load reads it unconditionally.
  KV_ASSERT(empty_answer_ != nullptr);
  writer.WriteFormat(1);
  writer.WriteInteger(Weight, "Weight");
  writer.WriteSingle(PartRight, "PartRight");
  writer.WriteInteger(SectionIndex, "SectionIndex");
  writer.WriteObject(*empty_answer_, "EmptyAnswer");
  writer.WriteBoolean(user_answer_ != nullptr, "UserAnswerPresent");
  if (user_answer_) writer.WriteObject(*user_answer_, "UserAnswer");
  writer.WriteBoolean(right_answer_ != nullptr, "RightAnswerPresent");
  if (right_answer_) writer.WriteObject(*right_answer_, "RightAnswer");
}

void TkvStudentQuestionResult::Load(TBagReader& reader) {
  CheckFormat(reader.ReadFormat() <= 1);
  Weight = reader.ReadInteger();
  PartRight = reader.ReadSingle();
  SectionIndex = reader.ReadInteger();
  empty_answer_ = ReadState(reader);
  // A false flag resets the field to null, so loading into a used object leaves no earlier answer
  // behind.
  user_answer_ = reader.ReadBoolean() ? ReadState(reader) : nullptr;
  right_answer_ = reader.ReadBoolean() ? ReadState(reader) : nullptr;
}

}  // namespace kv
