/*
 * Selects the questions, varies a copy of each and records how, so the same variant can be rebuilt
 * later. The builder works with positions in the flattened question list, taking either every
 * available question or a random draw from each section, and turns each into an item with its
 * index, alterants and weight. Build then shuffles the items if configured, checks that there are
 * any and sums their weights.
 */
#include "session/kvPlan.h"

#include <fmt/printf.h>

#include "model/ModifierList.h"
#include "model/Question.h"
#include "model/kvSection.h"
#include "model/kvTest.h"
#include "model/kvTestProfile.h"
#include "persist/Assert.h"
#include "persist/ListUtils.h"
#include "persist/SecureRandom.h"
#include "persist/StackDepth.h"
#include "session/SessionStrings.h"
#include "session/kvRuntimeSupport.h"

namespace kv {

namespace {

class TPlanBuilder {
 public:
  TPlanBuilder(TkvTest& test, TkvTestProfile& profile, const TRandomBelow& randomBelow,
               const TkvPlan::TKeepCopy& keep)
      : root_(test.Section()), profile_(profile), random_below_(randomBelow), keep_(keep) {}

  std::vector<std::unique_ptr<TkvPlanItem>> Build() {
    const int32_t perSection = profile_.Configuration().QuestionsPerSection();
    if (perSection == 0) {
      for (int q = 0; q < root_.FlatQuestionCount(); ++q)
        if (TkvRuntimeSupport::IsQuestionAvailable(root_.FlatQuestions(q), profile_)) Plan(q);
    } else {
      DrawFrom(root_, 0, perSection);
    }
    return std::move(items_);
  }

 private:
  // The section's own questions first, in draw order, then each subsection the same way.
  // `flatStart` is the position of the section's first own question in the root's flattened list,
  // which holds a section's own questions followed by each subsection's, depth first.
  void DrawFrom(const TkvSection& section, int flatStart, int32_t perSection) {
    CheckStackDepth();
    std::vector<int> candidates;
    for (int i = 0; i < section.QuestionCount(); ++i)
      if (TkvRuntimeSupport::IsQuestionAvailable(section.Questions(i), profile_))
        candidates.push_back(i);
    // The limit holds for each section separately: with 2 per section, sections of 5, 3 and 1
    // available questions yield 2, 2 and 1.
    for (int32_t draw = 0; draw < perSection && !candidates.empty(); ++draw) {
      const auto k = static_cast<size_t>(random_below_(static_cast<int32_t>(candidates.size())));
      const int own = candidates[k];
      // Removing the drawn entry prevents a repeat: from candidates 0, 2 and 3, a draw of k = 1
      // takes question 2 and leaves 0 and 3.
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
      Plan(flatStart + own);
    }
    int subsectionStart = flatStart + section.QuestionCount();
    for (int s = 0; s < section.SectionCount(); ++s) {
      const TkvSection& subsection = section.Sections(s);
      DrawFrom(subsection, subsectionStart, perSection);
      // FlatQuestionCount includes nested subsections: with flatStart 0, 4 own questions and a
      // first subsection holding 3 in all, the second starts at 7.
      subsectionStart += subsection.FlatQuestionCount();
    }
  }

  void Plan(int questionIndex) {
    TQuestion& question = root_.FlatQuestions(questionIndex);
    auto item = std::make_unique<TkvPlanItem>();
    item->QuestionIndex = questionIndex;
    try {
      std::unique_ptr<TQuestion> copy = question.MakeModifiedCopy(item->Alterants);
      // The profile's modifiers run after the question's own alterants and add to the same list,
      // so one replay repeats both.
      profile_.ModifierList().ApplyAll(*copy, item->Alterants);
      // Read after the modifiers, so that a change they make to the points counts in the plan.
      item->Weight = copy->Points();
      if (keep_) {
        keep_(*copy);
        item->ModifiedCopy = std::move(copy);
      }
    } catch (const std::exception& e) {
      throw Exception(TkvRuntimeSupport::FormatTestError(e.what(), question.Tag()));
    }
    items_.push_back(std::move(item));
  }

  const TkvSection& root_;
  TkvTestProfile& profile_;
  const TRandomBelow& random_below_;
  const TkvPlan::TKeepCopy& keep_;
  std::vector<std::unique_ptr<TkvPlanItem>> items_;
};

}  // namespace

std::unique_ptr<TkvPlan> TkvPlan::Build(TkvTest& test, TkvTestProfile& profile,
                                        const TRandomBelow& randomBelow, const TKeepCopy& keep) {
  std::unique_ptr<TkvPlan> plan(new TkvPlan());
  plan->items_ = TPlanBuilder(test, profile, randomBelow, keep).Build();
  if (profile.Configuration().ShuffleQuestions) ShuffleList(plan->items_, randomBelow);
  // An empty plan must be caught here, since its total weight of 0 would fail the assertion below.
  if (plan->items_.empty()) throw Exception(std::string(ResStr(SessionStr::NoAvailableQuestions)));
  for (const auto& item : plan->items_) plan->total_weight_ += item->Weight;
  KV_ASSERT(plan->total_weight_ > 0);
  if (plan->total_weight_ > INT32_MAX)
    throw Exception(fmt::sprintf("Total question weight is too big (%d).", plan->total_weight_));
  return plan;
}

const TkvPlanItem& TkvPlan::Item(int index) const {
  KV_ASSERT(index >= 0 && index < Count());
  return *items_[static_cast<size_t>(index)];
}

std::unique_ptr<TQuestion> TkvPlan::TakeModifiedCopy(int index) {
  KV_ASSERT(index >= 0 && index < Count());
  // Moving out leaves null behind, so each copy is handed out once; a plan built without a keep
  // function gives null from the start.
  return std::move(items_[static_cast<size_t>(index)]->ModifiedCopy);
}

}  // namespace kv
