/*
 * Holds an ordered set of owned child predicates and stores them as nested records, with a flag in
 * the derived class choosing between "and" and "or". Children may be composites themselves, so
 * saving and loading recurse through the tree.
 */
#include "model/CompositeQuestionPredicate.h"

#include <fmt/format.h>

#include "model/QuestionPredicates.h"
#include "model/ReadRegistered.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/StackDepth.h"

namespace kv {

// ---- TCompositeQuestionPredicate

TCompositeQuestionPredicate::TCompositeQuestionPredicate() = default;

TCompositeQuestionPredicate::~TCompositeQuestionPredicate() = default;

TQuestionPredicate& TCompositeQuestionPredicate::Items(int index) const {
  KV_ASSERT(index >= 0 && index < Count());
  return *predicates_[static_cast<size_t>(index)];
}

void TCompositeQuestionPredicate::Add(std::unique_ptr<TQuestionPredicate>&& predicate) {
  std::unique_ptr<TQuestionPredicate> child = std::move(predicate);
  KV_ASSERT(child != nullptr);
  predicates_.push_back(std::move(child));
}

void TCompositeQuestionPredicate::Clear() { predicates_.clear(); }

void TCompositeQuestionPredicate::SaveToBag(TBagWriter& writer) const {
  TQuestionPredicate::SaveToBag(writer);
  // Checked on every level, since each nested composite adds another round of calls; loading does
  // the same.
  CheckStackDepth();
  writer.WriteFormat(1);
  writer.WriteInteger(Count(), "PredicateCount");
  for (int i = 0; i < Count(); ++i)
    writer.WriteObject(*predicates_[static_cast<size_t>(i)], ElementName(writer, "Predicates", i));
}

void TCompositeQuestionPredicate::LoadFromBag(TBagReader& reader) {
  TQuestionPredicate::LoadFromBag(reader);
  CheckStackDepth();
  CheckFormat(reader.ReadFormat() <= 1);
  // Add only appends, so children already present, such as the one InitNew creates, must go first.
  Clear();
  const int32_t count = reader.ReadInteger();
  for (int32_t i = 0; i < count; ++i) Add(ReadRegisteredObject<TQuestionPredicate>(reader));
}

// ---- TAndOrQuestionPredicate

void TAndOrQuestionPredicate::SaveToBag(TBagWriter& writer) const {
  // The parent's level comes first, and LoadFromBag must read in the same order.
  TCompositeQuestionPredicate::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteBoolean(is_and_, "IsAnd");
}

void TAndOrQuestionPredicate::LoadFromBag(TBagReader& reader) {
  TCompositeQuestionPredicate::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  is_and_ = reader.ReadBoolean();
}

void TAndOrQuestionPredicate::InitNew() {
  TCompositeQuestionPredicate::InitNew();
  SetIsAnd(true);
  // A new predicate thus starts with one text condition instead of an empty list.
  Add(std::make_unique<TTextQuestionPredicate>());
}

}  // namespace kv
