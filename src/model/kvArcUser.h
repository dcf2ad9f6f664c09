// TkvArcUser: one participant of an archived networked session — who they are, where and when
// they connected, how far they got and what they scored. The player reads and writes these
// values but never interprets them.
//
// Bag record "kvArcUser": "FMT" 1 (formats 0 and 1 are read), then every field below in this
// order, each named as its field: "SID"; "STR" LastName, FirstName, MiddleName; "SID" GroupSID;
// "STR" GroupName; "BLN" Finished, Banned; "CRD" RegIP; "WRD" RegPort; "DTM" RegDate; "CRD" LastIP;
// "WRD" LastPort; "DTM" LastDate, Deadline; "INT" QuestionOrdinal, Color; "STR" Comment;
// "INT" QuestionsTotal, QuestionsDone, WeightTotal, WeightDone; "SGL" WeightRight; "STR" Mark.
#pragma once

#include <cstdint>

#include "persist/AnsiString.h"
#include "persist/Interfaces.h"

namespace kv {

class TkvArcUser : public TSolidInterfacedObject, public IBagStorable {
  KV_CLASS(TkvArcUser, TSolidInterfacedObject)

 public:
  int64_t SID = 0;
  AnsiString LastName;
  AnsiString FirstName;
  AnsiString MiddleName;
  int64_t GroupSID = 0;
  AnsiString GroupName;
  bool Finished = false;
  bool Banned = false;
  uint32_t RegIP = 0;
  uint16_t RegPort = 0;
  double RegDate = 0;  // TDateTime
  uint32_t LastIP = 0;
  uint16_t LastPort = 0;
  double LastDate = 0;  // TDateTime
  double Deadline = 0;  // TDateTime
  int32_t QuestionOrdinal = 0;
  int32_t Color = 0;  // TColor
  AnsiString Comment;
  int32_t QuestionsTotal = 0;
  int32_t QuestionsDone = 0;
  int32_t WeightTotal = 0;
  int32_t WeightDone = 0;
  float WeightRight = 0;
  AnsiString Mark;

  void Save(TBagWriter& writer) const override;
  void Load(TBagReader& reader) override;
};

}  // namespace kv
