// TArrangeQuestion: the classification question. The author enters the categories, each with a
// title and the items that belong to it. For each session the spawn alterant
// (TkvaltSpawnArrangeQuestion) draws which items are offered (optionally with a minimum per
// category) and in which order: in a session copy Right holds the offered items in display
// order, every category keeps its title only, and State names, item by item, the index of the
// item's category. The student drags every item into a category; the student's State has the
// same length, with TArrangeQuestionState::kUnplaced for an item left out.
//
// Grading (Evaluate) by the question's evaluation model, R the right State, A the student's:
//   TevmDichotomic  1 when every offered item is in its category, else 0
//                   (TkvQuestionHelper::EvaluateMappingDichotomic);
//   TevmLax         +1 per item in its category, -1 per item in a wrong one, 0 per item left
//                   out, floored at 0 and divided by the number of offered items
//                   (TkvQuestionHelper::EvaluateMappingLax).
//
// Bag record "ArrangeQuestion", after the TPaperQuestion elements:
//   "FMT"                              1 (formats 0 and 1 are read; they have the same layout)
//   "INT" "CategoryCount"              C
//   C x "OBJ" "Categories[%d]"         the categories in order ("ArrangeCategory")
//   "OBJ" "Right"                      the offered items ("ContentPackage")
//   "INT" "ItemsUsed"
//   "INT" "MinItemsPerCategoryUsed"
// Reading empties Categories and appends a new category per record; Right is read into the
// question's own package and the counts through their setters, so a negative count fails the
// read with the setter's message. A negative CategoryCount fails with "ArrangeQuestion: Invalid
// category count: %d." (no writer makes one). A newer format fails with the unknown-format error
// (resource string 65264).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/ContentPackage.h"
#include "questions/ArrangeCategory.h"
#include "questions/ArrangeQuestionState.h"
#include "questions/VariantQuestion.h"
#include "questions/kvaltSpawnArrangeQuestion.h"

namespace kv {

class TArrangeQuestion
    : public TVariantQuestion<TArrangeQuestion, TArrangeQuestionState, TkvaltSpawnArrangeQuestion> {
  KV_CLASS(TArrangeQuestion, TPaperQuestion)

 public:
  // No categories, an empty Right, both counts 0, the class's default evaluation model, and the
  // question text of resource string 65208 "Провести классификацию.". Needs the class to be
  // registered (its metadata names the default model).
  TArrangeQuestion();
  ~TArrangeQuestion() override;

  int CategoryCount() const { return static_cast<int>(categories_.size()); }
  // Fails with "Bad category index %d (count = %d)." for an index outside
  // 0 .. CategoryCount() - 1.
  TArrangeCategory& Category(int index);
  const TArrangeCategory& Category(int index) const;
  // Takes the category over (the caller's pointer is cleared), makes the question its change
  // listener, appends it and raises Changed; returns the category now in the list. When that
  // fails the category is freed and the error passes on. A null category is an internal error.
  TArrangeCategory& AddCategory(std::unique_ptr<TArrangeCategory>&& category);
  // The number of items of all categories together.
  int TotalItemCount() const;

  // In a session copy, the offered items in display order; in the test's question it plays no
  // part.
  TContentPackage& Right() { return *right_; }
  const TContentPackage& Right() const { return *right_; }

  // How many items a session offers (0: all, and a value above the total means all too).
  int32_t ItemsUsed() const { return items_used_; }
  // A negative value fails with "ArrangeQuestion.SetItemsUsed: Invalid argument: %d.";
  // Changed only when the value differs.
  void SetItemsUsed(int32_t value);
  // When ItemsUsed is not 0: how many items each category contributes at least (as far as it
  // has them); the minimum may offer more than ItemsUsed items.
  int32_t MinItemsPerCategoryUsed() const { return min_items_per_category_used_; }
  // A negative value fails with "ArrangeQuestion.SetMinItemsPerCategoryUsed: Invalid argument:
  // %d."; Changed only when the value differs.
  void SetMinItemsPerCategoryUsed(int32_t value);

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // The question paper's replacements, plus every category's (title and items, each category
  // inside its own modify bracket), plus Right's.
  int ReplaceText(const AnsiString& oldText, const AnsiString& newText) override;

  // A TArrangeQuestionState as long as State whose every value lies in -1 ..
  // CategoryCount() - 1. Several items may name the same category.
  bool IsStateCompatible(const TQuestionState& state) const override;

  // Grades `state` as described above.
  float Evaluate(const TQuestionState& state) const override;

  // The base operation, then every item unplaced (State of the same length, all kUnplaced) and
  // both counts 0.
  void PrepareForStudent() override;

  // The base operation, then every category's (inside its bracket), then Right's.
  void StripEditorData() override;

 private:
  std::vector<std::unique_ptr<TArrangeCategory>> categories_;
  std::unique_ptr<TContentPackage> right_;
  int32_t items_used_ = 0;
  int32_t min_items_per_category_used_ = 0;
};

}  // namespace kv
