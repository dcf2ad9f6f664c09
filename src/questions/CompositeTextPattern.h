// TCompositeTextPattern: an ordered list of answer patterns of any kind (composites included);
// the first pattern that the answer fits decides. Authors keep the patterns in descending order
// of quality, so the first fit is the best one.
//
// Every operation that walks the children (reading, writing, Match, GetCriterionText,
// ReplaceText) first runs CheckStackDepth, so that a pathologically deep nesting read from a file
// fails with "Превышена допустимая глубина вложенности." instead of exhausting the stack; and
// the patterns are freed without recursion, however deep.
//
// Bag record "CompositeTextPattern", after the TTextPattern level:
//   "FMT"                  1 (formats 0 and 1 are read)
//   "INT" "PatternCount"   N
//   "OBJ" "Patterns[%d]"   N pattern records in list order (0-based names); each record's type
//                          name names the pattern class, which must derive from TTextPattern
// Reading empties the list first; a record of another class fails with "Can't convert class
// "%s" to "%s".", an unknown one with the class registry's errors, and a newer format with the
// unknown-format error (65264).
#pragma once

#include <memory>
#include <vector>

#include "questions/TextPattern.h"

namespace kv {

class TCompositeTextPattern : public TTextPattern, public IChangeListener {
  KV_CLASS(TCompositeTextPattern, TTextPattern)

 public:
  TCompositeTextPattern();
  ~TCompositeTextPattern() override;
  TCompositeTextPattern(const TCompositeTextPattern&) = delete;
  TCompositeTextPattern& operator=(const TCompositeTextPattern&) = delete;

  int Count() const { return static_cast<int>(patterns_.size()); }
  // Fails with "Bad child pattern index %d (count = %d)." outside 0 .. Count() - 1.
  TTextPattern& Get(int index) const;

  // Takes the pattern over (the caller's pointer is cleared), makes the composite its change
  // listener, appends it and raises Changed. A null pattern is an internal error (assertion).
  void Add(std::unique_ptr<TTextPattern>&& pattern);

  // Frees every pattern and raises Changed.
  void Clear();

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // The result of the first child, in list order, whose result is above 0; 0 when there is none.
  float Match(const AnsiString& answer) const override;
  // The first child's text, or "" without children.
  AnsiString GetCriterionText() const override;
  // The sum of the children's replacements.
  int ReplaceText(const AnsiString& oldText, const AnsiString& newText) override;

  // A child changed: the composite changed.
  void ObjectChanged(TObject& sender) override;

 private:
  // Frees the patterns and, level by level, every composite's own patterns, without recursion.
  static void DestroyPatterns(std::vector<std::unique_ptr<TTextPattern>>&& patterns);

  std::vector<std::unique_ptr<TTextPattern>> patterns_;
};

}  // namespace kv
