// TBindQuestion: the matching question. The author enters the pairs as two parallel lists: Right
// item i (i < Left().Count()) matches Left item i, and Right items from Left().Count() on match
// nothing. For each session the spawn alterant (TkvaltSpawnBindQuestion) draws which left items
// are used and which right items are offered: in a session copy Left holds the used left items
// in their authored order, Right the offered right items in display order, and State, left item
// by left item, the display index of its match. The student puts a right item next to each left
// item; the student's State has the same length, with TBindQuestionState::kUnmatched for a left
// item left alone.
//
// Grading (Evaluate) by the question's evaluation model, R the right State, A the student's:
//   TevmDichotomic  1 when every left item has its match next to it, else 0
//                   (TkvQuestionHelper::EvaluateMappingDichotomic);
//   TevmLax         +1 per right pairing, -1 per wrong one, 0 per left item left alone, floored
//                   at 0 and divided by the number of left items
//                   (TkvQuestionHelper::EvaluateMappingLax).
//
// Bag record "BindQuestion", after the TPaperQuestion elements:
//   "FMT"                          1 (formats 0 and 1 are read; they have the same layout)
//   "OBJ" "Left"                   the left items ("ContentPackage")
//   "OBJ" "Right"                  the right items ("ContentPackage")
//   "INT" "LeftItemsUsed"
//   "INT" "RightExtraItemsUsed"
// The packages are read into the question's own ones and the counts through their setters, so a
// count out of range fails the read with the setter's message. A newer format fails with the
// unknown-format error (resource string 65264).
#pragma once

#include <cstdint>
#include <memory>

#include "model/ContentPackage.h"
#include "questions/BindQuestionState.h"
#include "questions/VariantQuestion.h"
#include "questions/kvaltSpawnBindQuestion.h"

namespace kv {

class TBindQuestion
    : public TVariantQuestion<TBindQuestion, TBindQuestionState, TkvaltSpawnBindQuestion> {
  KV_CLASS(TBindQuestion, TPaperQuestion)

 public:
  // Empty packages, both counts 0 (all items), the class's default evaluation model, and the
  // question text of resource string 65213 "Установить соответствие.". Needs the class to be
  // registered (its metadata names the default model).
  TBindQuestion();
  ~TBindQuestion() override;

  // The left items; in a session copy, the used ones in their authored order.
  TContentPackage& Left() { return *left_; }
  const TContentPackage& Left() const { return *left_; }
  // The right items, the match of Left item i at index i and the extra ones after them; in a
  // session copy, the offered ones in display order.
  TContentPackage& Right() { return *right_; }
  const TContentPackage& Right() const { return *right_; }

  // How many left items a session uses (0: all, and a value above the count means all too).
  int32_t LeftItemsUsed() const { return left_items_used_; }
  // A value below 0 fails with "BindQuestion.SetLeftItemsUsed: Invalid argument: %d."; Changed
  // only when the value differs.
  void SetLeftItemsUsed(int32_t value);

  // How many right items besides the matches of the used left items a session offers:
  // kAllExtraItems (0) all there are, kNoExtraItems (-1) none, n > 0 up to n.
  static constexpr int32_t kAllExtraItems = 0;
  static constexpr int32_t kNoExtraItems = -1;
  int32_t RightExtraItemsUsed() const { return right_extra_items_used_; }
  // A value below -1 fails with "BindQuestion.SetRightExtraItemsUsed: Invalid argument: %d.";
  // Changed only when the value differs.
  void SetRightExtraItemsUsed(int32_t value);

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // The question paper's replacements plus those made in Left and in Right.
  int ReplaceText(const AnsiString& oldText, const AnsiString& newText) override;

  // A TBindQuestionState as long as State whose every value is kUnmatched or a display index in
  // 0 .. Right().Count() - 1, no index occurring twice.
  bool IsStateCompatible(const TQuestionState& state) const override;

  // Grades `state` as described above.
  float Evaluate(const TQuestionState& state) const override;

  // The base operation, then every left item unmatched (State of the same length, all
  // kUnmatched) and both counts 0, so that the student copy shows the items and nothing of the
  // pairs.
  void PrepareForStudent() override;

  // The base operation, then both packages'.
  void StripEditorData() override;

 private:
  std::unique_ptr<TContentPackage> left_;
  std::unique_ptr<TContentPackage> right_;
  int32_t left_items_used_ = 0;
  int32_t right_extra_items_used_ = kAllExtraItems;
};

}  // namespace kv
