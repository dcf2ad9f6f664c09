/*
 * Stores one question's reference data behind a format number. Load reads by position and so must
 * keep Save's order; SectionIndex is taken as stored, without a look at the section list.
 */
#include "model/kvArcQuestionHeader.h"

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

void TkvArcQuestionHeader::Save(TBagWriter& writer) const {
  writer.WriteFormat(1);
  writer.WriteInt64(Tag, "Tag");
  writer.WriteString(QuestionClassName, "QuestionClassName");
  writer.WriteInteger(SectionIndex, "SectionIndex");
}

void TkvArcQuestionHeader::Load(TBagReader& reader) {
  CheckFormat(reader.ReadFormat() <= 1);
  Tag = reader.ReadInt64();
  QuestionClassName = reader.ReadString();
  SectionIndex = reader.ReadInteger();
}

}  // namespace kv
