/*
 * Writes one archived participant to a bag record and reads it back, value by value. Save gives
 * every field a name, but Load asks the reader only for the next value of a type, so the two
 * methods are tied together by order and type. A field added, moved or retyped in one must change
 * the same way in the other.
 */
#include "model/kvArcUser.h"

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

void TkvArcUser::Save(TBagWriter& writer) const {
  // This number must stay within the limit that Load checks; raising it here alone would produce
  // records that Load turns away.
  writer.WriteFormat(1);
  writer.WriteSID(SID, "SID");
  writer.WriteString(LastName, "LastName");
  writer.WriteString(FirstName, "FirstName");
  writer.WriteString(MiddleName, "MiddleName");
  writer.WriteSID(GroupSID, "GroupSID");
  writer.WriteString(GroupName, "GroupName");
  writer.WriteBoolean(Finished, "Finished");
  writer.WriteBoolean(Banned, "Banned");
  writer.WriteCardinal(RegIP, "RegIP");
  writer.WriteWord(RegPort, "RegPort");
  writer.WriteDateTime(RegDate, "RegDate");
  writer.WriteCardinal(LastIP, "LastIP");
  writer.WriteWord(LastPort, "LastPort");
  writer.WriteDateTime(LastDate, "LastDate");
  writer.WriteDateTime(Deadline, "Deadline");
  writer.WriteInteger(QuestionOrdinal, "QuestionOrdinal");
  writer.WriteInteger(Color, "Color");
  writer.WriteString(Comment, "Comment");
  writer.WriteInteger(QuestionsTotal, "QuestionsTotal");
  writer.WriteInteger(QuestionsDone, "QuestionsDone");
  writer.WriteInteger(WeightTotal, "WeightTotal");
  writer.WriteInteger(WeightDone, "WeightDone");
  writer.WriteSingle(WeightRight, "WeightRight");
  writer.WriteString(Mark, "Mark");
}

void TkvArcUser::Load(TBagReader& reader) {
  // Nothing below branches on the number, so formats 0 and 1 are read with the same layout.
  CheckFormat(reader.ReadFormat() <= 1);
  // Values go straight into the members, so a read that throws midway leaves the earlier fields
  // new and the later ones old.
  SID = reader.ReadSID();
  LastName = reader.ReadString();
  FirstName = reader.ReadString();
  MiddleName = reader.ReadString();
  GroupSID = reader.ReadSID();
  GroupName = reader.ReadString();
  Finished = reader.ReadBoolean();
  Banned = reader.ReadBoolean();
  RegIP = reader.ReadCardinal();
  RegPort = reader.ReadWord();
  RegDate = reader.ReadDateTime();
  LastIP = reader.ReadCardinal();
  LastPort = reader.ReadWord();
  LastDate = reader.ReadDateTime();
  Deadline = reader.ReadDateTime();
  QuestionOrdinal = reader.ReadInteger();
  Color = reader.ReadInteger();
  Comment = reader.ReadString();
  QuestionsTotal = reader.ReadInteger();
  QuestionsDone = reader.ReadInteger();
  WeightTotal = reader.ReadInteger();
  WeightDone = reader.ReadInteger();
  WeightRight = reader.ReadSingle();
  Mark = reader.ReadString();
}

}  // namespace kv
