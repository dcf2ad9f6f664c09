/*
 * Makes a list of answer patterns act as one pattern: children are tried in order and the first
 * positive result is returned. The composite owns its children and listens to them, so a child's
 * change is passed on as its own. As composites can contain composites, the methods that recurse
 * into children check the stack depth on entry, while destruction works through an explicit
 * pending list.
 */
#include "questions/CompositeTextPattern.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "model/ReadRegistered.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"
#include "persist/StackDepth.h"

namespace kv {

TCompositeTextPattern::TCompositeTextPattern() = default;

TCompositeTextPattern::~TCompositeTextPattern() { DestroyPatterns(std::move(patterns_)); }

void TCompositeTextPattern::DestroyPatterns(std::vector<std::unique_ptr<TTextPattern>>&& patterns) {
  std::vector<std::unique_ptr<TTextPattern>> pending = std::move(patterns);
  while (!pending.empty()) {
    std::unique_ptr<TTextPattern> pattern = std::move(pending.back());
    // Ownership is already in the local pointer, so the pushes below may reallocate pending
    // without harming the pattern being handled.
    pending.pop_back();
    if (Is<TCompositeTextPattern>(*pattern)) {
      auto& composite = static_cast<TCompositeTextPattern&>(*pattern);
      // Moving the children out first means the pattern dies at the end of this pass with an empty
      // list, and its destructor has nothing to descend into. For A holding B holding C, pending
      // goes {A}, {B}, {C}, {}.
      for (auto& child : composite.patterns_) pending.push_back(std::move(child));
      composite.patterns_.clear();
    }
  }
}

TTextPattern& TCompositeTextPattern::Get(int index) const {
  if (index < 0 || index >= Count())
    throw Exception(fmt::sprintf("Bad child pattern index %d (count = %d).", index, Count()));
  return *patterns_[static_cast<size_t>(index)];
}

void TCompositeTextPattern::Add(std::unique_ptr<TTextPattern>&& pattern) {
  // Taken over before any check, so the caller's pointer is null afterwards even if a later step
  // throws.
  std::unique_ptr<TTextPattern> owned = std::move(pattern);
  KV_ASSERT(owned != nullptr);
  owned->AddListener(*this);
  patterns_.push_back(std::move(owned));
  Changed();
}

void TCompositeTextPattern::Clear() {
  DestroyPatterns(std::move(patterns_));
  patterns_.clear();
  Changed();
}

void TCompositeTextPattern::SaveToBag(TBagWriter& writer) const {
  CheckStackDepth();
  TTextPattern::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteInteger(Count(), "PatternCount");
  for (size_t i = 0; i < patterns_.size(); ++i)
    writer.WriteObject(*patterns_[i], ElementName(writer, "Patterns", i));
}

void TCompositeTextPattern::LoadFromBag(TBagReader& reader) {
  CheckStackDepth();
  TTextPattern::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  // Comes after the format check, so an unknown format leaves the present children in place.
  Clear();
  const int32_t count = reader.ReadInteger();
  // Add attaches the listener to each child read. A count of 0 or below leaves the list empty.
  for (int32_t i = 0; i < count; ++i) Add(ReadRegisteredObject<TTextPattern>(reader));
}

float TCompositeTextPattern::Match(const AnsiString& answer) const {
  CheckStackDepth();
  for (const auto& pattern : patterns_) {
    const float quality = pattern->Match(answer);
    // Children giving 0, 0.5 and 1 yield 0.5: the third is not asked, so list order decides the
    // grade.
    if (quality > 0.0f) return quality;
  }
  return 0.0f;
}

AnsiString TCompositeTextPattern::GetCriterionText() const {
  CheckStackDepth();
  return patterns_.empty() ? AnsiString() : patterns_.front()->GetCriterionText();
}

int TCompositeTextPattern::ReplaceText(const AnsiString& oldText, const AnsiString& newText) {
  CheckStackDepth();
  TModifyBracket bracket(*this);  // listeners hear of all the children's replacements once
  int count = 0;
  for (const auto& pattern : patterns_) count += pattern->ReplaceText(oldText, newText);
  return count;
}

void TCompositeTextPattern::ObjectChanged(TObject& /*sender*/) { Changed(); }

}  // namespace kv
