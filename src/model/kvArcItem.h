// TkvArcItem: one question as one participant of an archived networked session got it — the
// alterants that made the participant's variant, the answer given (when one was), its grade and
// weight. The player reads and writes these values but never interprets them.
//
// Bag record "kvArcItem": "FMT" 1 (formats 0 and 1 are read); "SID" "SID"; "INT" "Ordinal";
// "INT" "BaseIndex"; "OBJ" "Alterants" ("kvAlterantList"); "BLN" "AnswerPresent"; only when it is
// true, "OBJ" "Answer" (a state record whose type name names a TQuestionState class);
// "SGL" "PartRight"; "INT" "Weight"; "STR" "Title".
#pragma once

#include <cstdint>
#include <memory>

#include "model/AlterantList.h"
#include "model/QuestionState.h"
#include "persist/AnsiString.h"
#include "persist/Interfaces.h"

namespace kv {

class TkvArcItem : public TSolidInterfacedObject, public IBagStorable {
  KV_CLASS(TkvArcItem, TSolidInterfacedObject)

 public:
  TkvArcItem();
  ~TkvArcItem() override;
  TkvArcItem(const TkvArcItem&) = delete;
  TkvArcItem& operator=(const TkvArcItem&) = delete;

  int64_t SID = 0;  // the participant's security id
  int32_t Ordinal = 0;
  int32_t BaseIndex = 0;
  float PartRight = 0;
  int32_t Weight = 0;
  AnsiString Title;

  TkvAlterantList& Alterants() { return alterants_; }
  const TkvAlterantList& Alterants() const { return alterants_; }

  // The answer given, or null when none was.
  TQuestionState* Answer() const { return answer_.get(); }
  // Takes the state over (null allowed: no answer) and frees the previous one.
  void SetAnswer(std::unique_ptr<TQuestionState>&& answer);

  void Save(TBagWriter& writer) const override;
  // The answer is created by its record's type name (class registry, base TQuestionState) and
  // fails with the registry's errors for an unknown or foreign class.
  void Load(TBagReader& reader) override;

 private:
  TkvAlterantList alterants_;
  std::unique_ptr<TQuestionState> answer_;
};

}  // namespace kv
