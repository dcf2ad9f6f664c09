/*
 * Owns one participant's answer to one question and stores it with its grade. The answer is
 * optional and its class varies, so a flag in the record tells Load whether to expect it, and the
 * registry creates the object.
 */
#include "model/kvArcItem.h"

#include "model/ReadRegistered.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

TkvArcItem::TkvArcItem() = default;

TkvArcItem::~TkvArcItem() = default;

void TkvArcItem::SetAnswer(std::unique_ptr<TQuestionState>&& answer) {
  answer_ = std::move(answer);
}

void TkvArcItem::Save(TBagWriter& writer) const {
  writer.WriteFormat(1);
  writer.WriteSID(SID, "SID");
  writer.WriteInteger(Ordinal, "Ordinal");
  writer.WriteInteger(BaseIndex, "BaseIndex");
  writer.WriteObject(alterants_, "Alterants");
  writer.WriteBoolean(answer_ != nullptr, "AnswerPresent");
  if (answer_ != nullptr) writer.WriteObject(*answer_, "Answer");
  writer.WriteSingle(PartRight, "PartRight");
  writer.WriteInteger(Weight, "Weight");
  writer.WriteString(Title, "Title");
}

void TkvArcItem::Load(TBagReader& reader) {
  CheckFormat(reader.ReadFormat() <= 1);
  SID = reader.ReadSID();
  Ordinal = reader.ReadInteger();
  BaseIndex = reader.ReadInteger();
  reader.ReadObject(alterants_);
  // Dropped before the flag is read, so that a record without an answer cannot leave the previous
  // one in place.
  answer_.reset();
  if (reader.ReadBoolean()) answer_ = ReadRegisteredObject<TQuestionState>(reader);
  PartRight = reader.ReadSingle();
  Weight = reader.ReadInteger();
  Title = reader.ReadString();
}

}  // namespace kv
