// The testing window's view of a session: the stage (TkvTestStage) and one TQuestionInfo per
// plan position. Plain objects owned by the window; the connector fills them (GetStage) and the
// window reads and writes their fields directly.
//
// Special values: a part right of -1 is not available to the student; a time of -1 means no
// limit. Part rights are fractions in [0, 1]; times are day fractions (1 = 24 hours).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kv {

struct TQuestionInfo {
  static constexpr uint32_t kAnswered = 1;  // bit 0, set by the window

  int32_t Weight = 1;  // the plan weight when the student may see weights, else 1
  uint32_t Flags = 0;
  float PartRight = -1;  // the grade as last reported; -1 unknown or hidden

  bool Answered() const { return (Flags & kAnswered) != 0; }
};

class TkvTestStage {
 public:
  int Count() const { return static_cast<int>(infos_.size()); }
  // Fails with "Bad question info index %d (count=%d)." outside 0 .. Count() - 1.
  TQuestionInfo& Info(int index);
  const TQuestionInfo& Info(int index) const;
  void ClearInfos() { infos_.clear(); }
  void AddInfo(const TQuestionInfo& info) { infos_.push_back(info); }

  double TimeLeft = -1;      // days; -1 no limit
  int32_t CurrentIndex = 0;  // the plan position shown
  bool EditableAnswers = false;
  double TimeLimit = -1;      // days; -1 no limit
  float TotalPartRight = -1;  // the running result; -1 hidden
  bool Browsable = false;     // the question browser is offered

 private:
  std::vector<TQuestionInfo> infos_;
};

}  // namespace kv
