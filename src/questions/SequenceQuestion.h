// TSequenceQuestion: the ordering question. The author keeps the items in their right order in
// Sequence and may add distractors, which belong to no place, in Trash. For each session the
// spawn alterant (TkvaltSpawnSequenceQuestion) draws which items are used and in which order they
// are offered: in a session copy Sequence holds the offered items in display order, Trash is
// empty and State holds, place by place, the display index of the item that belongs there. The
// student drags items into the numbered places; the student's State has the same length, with
// TSequenceQuestionState::kEmptyPlace for an empty place.
//
// Grading (Evaluate) by the question's evaluation model, R the right State, A the student's:
//   TevmDichotomic  1 when every place holds exactly its right item, else 0;
//   TevmLax         rewards the relative order of the right items that were placed: with L
//                   right items placed, W distractors placed and N places, the grade is
//                   ((L - W) * max(tau, 0) / N)^2, at most 1, where tau is Kendall's coefficient
//                   of the placed items' right positions taken in place order; 0 when L <= 1 or
//                   L <= W (for N >= 2); for N = 1, 1 when the right item was placed; for N = 0, 1.
// Which exact places the items occupy does not matter under TevmLax.
//
// Bag record "SequenceQuestion", after the TPaperQuestion elements:
//   "FMT"                        1 (formats 0 and 1 are read; they have the same layout)
//   "OBJ" "Sequence"             the right items, in order ("ContentPackage")
//   "INT" "SequenceItemsUsed"
//   "OBJ" "Trash"                the distractors ("ContentPackage")
//   "INT" "TrashItemsUsed"
// The packages are read into the question's own ones and the counts through their setters, so a
// negative count fails the read with the setter's message. A newer format fails with the
// unknown-format error (resource string 65264).
#pragma once

#include <cstdint>
#include <memory>

#include "model/ContentPackage.h"
#include "questions/SequenceQuestionState.h"
#include "questions/VariantQuestion.h"
#include "questions/kvaltSpawnSequenceQuestion.h"

namespace kv {

class TSequenceQuestion : public TVariantQuestion<TSequenceQuestion, TSequenceQuestionState,
                                                  TkvaltSpawnSequenceQuestion> {
  KV_CLASS(TSequenceQuestion, TPaperQuestion)

 public:
  // Empty packages, both counts 0 (all items), the class's default evaluation model, and the
  // question text of resource string 65184 "Установить верную последовательность.". Needs the
  // class to be registered (its metadata names the default model).
  TSequenceQuestion();
  ~TSequenceQuestion() override;

  // The right items in their right order; in a session copy, the offered items in display order.
  TContentPackage& Sequence() { return *sequence_; }
  const TContentPackage& Sequence() const { return *sequence_; }
  // The distractors; empty in a session copy.
  TContentPackage& Trash() { return *trash_; }
  const TContentPackage& Trash() const { return *trash_; }

  // How many right items a session uses (0: all, and a value above the count means all too).
  int32_t SequenceItemsUsed() const { return sequence_items_used_; }
  // A negative value fails with "SequenceQuestion.SetSequenceItemsUsed: Invalid argument: %d.";
  // Changed only when the value differs.
  void SetSequenceItemsUsed(int32_t value);
  // How many distractors a session offers (0: all, and a value above the count means all too).
  int32_t TrashItemsUsed() const { return trash_items_used_; }
  // A negative value fails with "SequenceQuestion.SetTrashItemsUsed: Invalid argument: %d.";
  // Changed only when the value differs.
  void SetTrashItemsUsed(int32_t value);

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // The question paper's replacements plus those made in Sequence and in Trash.
  int ReplaceText(const AnsiString& oldText, const AnsiString& newText) override;

  // A TSequenceQuestionState as long as State whose every value is kEmptyPlace or a display index
  // in 0 .. Sequence().Count() - 1, no index occurring twice.
  bool IsStateCompatible(const TQuestionState& state) const override;

  // Grades `state` as described above.
  float Evaluate(const TQuestionState& state) const override;

  // The base operation, then every place empty (State of the same length, all kEmptyPlace) and
  // both counts 0, so that the student copy shows the offered items and nothing of their order.
  void PrepareForStudent() override;

  // The base operation, then both packages'.
  void StripEditorData() override;

 private:
  std::unique_ptr<TContentPackage> sequence_;
  int32_t sequence_items_used_ = 0;
  std::unique_ptr<TContentPackage> trash_;
  int32_t trash_items_used_ = 0;
};

}  // namespace kv
