// TkvPlan: which questions a session uses, in which order, with which weight and which
// per-session variation. Built once when the session starts and never changed; the rest of the
// session addresses questions by their plan position (0-based).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/AlterantList.h"
#include "model/Question.h"
#include "persist/ListUtils.h"
#include "persist/SecureRandom.h"

namespace kv {

class TkvTest;
class TkvTestProfile;

// One planned question.
struct TkvPlanItem {
  // Position of the question in the flattened question list of the test's root section.
  int32_t QuestionIndex = 0;
  // What the modifiers did to this question in this session: ApplyAll on a fresh Clone of the
  // test's question rebuilds the session's variant of it.
  TkvAlterantList Alterants;
  // The question's weight after every modifier.
  int32_t Weight = 0;
  // The copy the modifiers varied while planning, which is what Alterants rebuild, after the
  // plan's TKeepCopy: only when Build was given one (null otherwise).
  std::unique_ptr<TQuestion> ModifiedCopy;
};

class TkvPlan {
 public:
  // Plans a session of `test` under `profile`. Their content is only read (the modifiers work on
  // copies of the questions), but a modifier may keep a cache of its own (the script modifier's
  // compiled script), hence the non-const references. With QuestionsPerSection 0
  // every available question is planned in the test's depth-first order; with n > 0, n questions
  // are drawn at random from each section's own available questions, sections visited depth
  // first. Each planned question is varied by its type, its own modifiers, its sections' from the
  // innermost out, and last the profile's; then the whole plan is shuffled when the profile says
  // so. Randomness comes from `randomBelow`, the secure random source unless a test gives its own.
  // Fails with "Обнаружена ошибка в тесте: ..." (FormatTestError) when a question fails while
  // being varied, with "Тест не содержит доступных для использования вопросов." when nothing is
  // planned, and with "Total question weight is too big (%d)." above 2147483647; errors of the
  // label filter pass on unchanged.
  //
  // The varied copies are freed once their weight is known, unless `keep` is given: each copy
  // is then passed to it right away (a session makes it ready for the student there, so that
  // what is kept is no larger than what it shows) and kept for TakeModifiedCopy.
  using TKeepCopy = std::function<void(TQuestion&)>;
  static std::unique_ptr<TkvPlan> Build(TkvTest& test, TkvTestProfile& profile,
                                        const TRandomBelow& randomBelow = RandomBelow,
                                        const TKeepCopy& keep = nullptr);

  int Count() const { return static_cast<int>(items_.size()); }
  // `index` must lie in 0 .. Count() - 1 (internal check).
  const TkvPlanItem& Item(int index) const;
  // The kept copy of the question at `index` the first time it is asked for; null after that or
  // when nothing was kept (the caller then rebuilds it from Alterants). `index` as in Item.
  std::unique_ptr<TQuestion> TakeModifiedCopy(int index);
  int64_t TotalWeight() const { return total_weight_; }

 private:
  TkvPlan() = default;

  std::vector<std::unique_ptr<TkvPlanItem>> items_;
  int64_t total_weight_ = 0;
};

}  // namespace kv
