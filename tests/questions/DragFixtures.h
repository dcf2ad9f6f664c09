// Shared helpers of the drag-and-drop questions' tests (ordering, matching, classification):
// small questions built in code, the session copies of the grading examples, item texts and a
// picture with an editor's source document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/ContentPackage.h"
#include "questions/ArrangeQuestion.h"
#include "questions/BindQuestion.h"

namespace kv::dragtest {

// A matching question whose left items are "A", "B", ... (`left` of them) and whose right items
// are their matches "a", "b", ... followed by `extra` items that match nothing (so with left 2
// and extra 2: "AB" and "abcd"), with the given counts and the class's default model.
std::unique_ptr<TBindQuestion> MakeBindQuestion(int left, int extra, int32_t leftItemsUsed = 0,
                                                int32_t rightExtraItemsUsed = 0);

// The matching session copy of the grading examples: four left items and two extra right items,
// offered as c, e, a, d, f, b, so that the right answer is R = 2, 5, 0, 3 and e (1) and f (4)
// match nothing.
std::unique_ptr<TBindQuestion> BindGradingVariant();

// A classification question with one category per entry of `counts`: category c is titled "Kc"
// and holds that many items, written as the category's letter and the item's number ("a0",
// "a1", "b0", ...). The class's default model.
std::unique_ptr<TArrangeQuestion> MakeArrangeQuestion(const std::vector<int>& counts,
                                                      int32_t itemsUsed = 0,
                                                      int32_t minItemsPerCategoryUsed = 0);

// The classification session copy of the grading examples: three categories, five items offered
// as b0, a1, c0, a0, c1, so that the right answer is R = 1, 0, 2, 0, 2.
std::unique_ptr<TArrangeQuestion> ArrangeGradingVariant();

// The items' texts in order, concatenated ("cab", "a1b0").
std::string ItemTexts(const TContentPackage& package);

// Appends testutil::PictureWithSource() to the item's content: StripEditorData drops the source
// and keeps the image.
void AddPictureWithSource(TContentItem& item);

}  // namespace kv::dragtest
