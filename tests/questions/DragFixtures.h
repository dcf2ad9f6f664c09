// Shared helpers of the matching and classification questions' tests: small questions built in
// code, item texts, the replaceable random source held for one test, a picture with an editor's
// source document, and the chi-square statistic of drawn variants.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/ContentPackage.h"
#include "persist/ListUtils.h"
#include "questions/ArrangeQuestion.h"
#include "questions/BindQuestion.h"

namespace kv::dragtest {

// A matching question whose left items are "A", "B", ... (`left` of them) and whose right items
// are their matches "a", "b", ... followed by `extra` items that match nothing (so with left 2
// and extra 2: "AB" and "abcd"), with the given counts and the class's default model.
std::unique_ptr<TBindQuestion> MakeBindQuestion(int left, int extra, int32_t leftItemsUsed = 0,
                                                int32_t rightExtraItemsUsed = 0);

// A classification question with one category per entry of `counts`: category c is titled "Kc"
// and holds that many items, written as the category's letter and the item's number ("a0",
// "a1", "b0", ...). The class's default model.
std::unique_ptr<TArrangeQuestion> MakeArrangeQuestion(const std::vector<int>& counts,
                                                      int32_t itemsUsed = 0,
                                                      int32_t minItemsPerCategoryUsed = 0);

// The items' texts in order, concatenated ("cab", "a1b0").
std::string ItemTexts(const TContentPackage& package);

// Appends a picture whose editor's source document is set: StripEditorData drops the source
// and keeps the image.
void AddPictureWithSource(TContentItem& item);

// Makes `randomBelow` the source of every question of class Q's default variation for its
// lifetime, and the secure random source again afterwards.
template <typename Q>
class TRandomSourceScope {
 public:
  explicit TRandomSourceScope(TRandomBelow randomBelow) { Q::SetRandomSource(randomBelow); }
  ~TRandomSourceScope() { Q::SetRandomSource(nullptr); }
  TRandomSourceScope(const TRandomSourceScope&) = delete;
  TRandomSourceScope& operator=(const TRandomSourceScope&) = delete;
};

// The chi-square statistic of how often each variant was drawn against the probability it
// should have (every probability in `expected` above 0); a variant drawn that `expected` does
// not list makes it infinite.
template <typename Variant>
double ChiSquare(const std::map<Variant, int>& seen, const std::map<Variant, double>& expected) {
  double draws = 0;
  for (const auto& [variant, count] : seen) {
    if (expected.find(variant) == expected.end()) return std::numeric_limits<double>::infinity();
    draws += count;
  }
  double chiSquare = 0;
  for (const auto& [variant, probability] : expected) {
    const auto it = seen.find(variant);
    const double count = it == seen.end() ? 0 : it->second;
    const double e = probability * draws;
    chiSquare += (count - e) * (count - e) / e;
  }
  return chiSquare;
}

}  // namespace kv::dragtest
