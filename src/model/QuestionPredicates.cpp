/*
 * Stores and restores the settings of the question predicates as a stack of levels: the parent's
 * level comes first, then a format word and whatever values the class adds. Reads pass no value
 * names, so a load must take the values in exactly the order its save wrote them. Formats 0 and 1
 * are read the same way. Numeric settings are loaded through their asserting setters, strings go
 * straight into their fields, and the label predicate delegates to the expression it owns.
 */
#include "model/QuestionPredicates.h"

#include "model/LabelExpression.h"
#include "model/Question.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

namespace {

// The level of a predicate that has no values of its own beyond its format word.
void SaveEmptyLevel(TBagWriter& writer) { writer.WriteFormat(1); }
// Formats 0 and 1 pass and 2 fails. The format word must be consumed even though no values follow,
// or the next read would start on it.
void LoadEmptyLevel(TBagReader& reader) { CheckFormat(reader.ReadFormat() <= 1); }

}  // namespace

// ---- TProblemQuestionPredicate, TEnabledQuestionPredicate, TDisabledQuestionPredicate

void TProblemQuestionPredicate::SaveToBag(TBagWriter& writer) const {
  TQuestionPredicate::SaveToBag(writer);
  SaveEmptyLevel(writer);
}

void TProblemQuestionPredicate::LoadFromBag(TBagReader& reader) {
  TQuestionPredicate::LoadFromBag(reader);
  LoadEmptyLevel(reader);
}

void TEnabledQuestionPredicate::SaveToBag(TBagWriter& writer) const {
  TQuestionPredicate::SaveToBag(writer);
  SaveEmptyLevel(writer);
}

void TEnabledQuestionPredicate::LoadFromBag(TBagReader& reader) {
  TQuestionPredicate::LoadFromBag(reader);
  LoadEmptyLevel(reader);
}

void TDisabledQuestionPredicate::SaveToBag(TBagWriter& writer) const {
  TQuestionPredicate::SaveToBag(writer);
  SaveEmptyLevel(writer);
}

void TDisabledQuestionPredicate::LoadFromBag(TBagReader& reader) {
  TQuestionPredicate::LoadFromBag(reader);
  LoadEmptyLevel(reader);
}

// ---- TWeightQuestionPredicate

void TWeightQuestionPredicate::SetMinWeight(int32_t value) {
  // Each bound is checked on its own, so the two setters can be called in either order.
  KV_ASSERT(value >= 0);
  min_weight_ = value;
}

void TWeightQuestionPredicate::SetMaxWeight(int32_t value) {
  KV_ASSERT(value >= 0);
  max_weight_ = value;
}

void TWeightQuestionPredicate::SaveToBag(TBagWriter& writer) const {
  TQuestionPredicate::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteInteger(min_weight_, "MinWeight");
  writer.WriteInteger(max_weight_, "MaxWeight");
}

void TWeightQuestionPredicate::LoadFromBag(TBagReader& reader) {
  TQuestionPredicate::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  // Minimum first, as SaveToBag wrote it. Going through the setters applies their check to stored
  // numbers too: a stored -1 trips the assertion.
  SetMinWeight(reader.ReadInteger());
  SetMaxWeight(reader.ReadInteger());
}

void TWeightQuestionPredicate::InitNew() {
  TQuestionPredicate::InitNew();
  // Replaces the 0 and 0 that the fields start with, a range no question weight from 1 up falls
  // into.
  SetMinWeight(TQuestion::kMinPoints);
  SetMaxWeight(TQuestion::kMaxPoints);
}

// ---- TTypeQuestionPredicate

void TTypeQuestionPredicate::SaveToBag(TBagWriter& writer) const {
  TQuestionPredicate::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteString(question_class_name_, "QuestionClassName");
}

void TTypeQuestionPredicate::LoadFromBag(TBagReader& reader) {
  TQuestionPredicate::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  // The name is kept as read and not looked up here, so a name with no registered class still
  // loads.
  question_class_name_ = reader.ReadString();
}

// ---- TModifierQuestionPredicate

void TModifierQuestionPredicate::SaveToBag(TBagWriter& writer) const {
  TQuestionPredicate::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteString(modifier_class_name_, "ModifierClassName");
}

void TModifierQuestionPredicate::LoadFromBag(TBagReader& reader) {
  TQuestionPredicate::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  modifier_class_name_ = reader.ReadString();
}

// ---- TTagQuestionPredicate

void TTagQuestionPredicate::SetTag(int64_t value) {
  // Zero passes, and is also the value the field starts with.
  KV_ASSERT(value >= 0);
  tag_ = value;
}

void TTagQuestionPredicate::SaveToBag(TBagWriter& writer) const {
  TQuestionPredicate::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteInt64(tag_, "Tag");
}

void TTagQuestionPredicate::LoadFromBag(TBagReader& reader) {
  TQuestionPredicate::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  SetTag(reader.ReadInt64());
}

// ---- TTextQuestionPredicate

void TTextQuestionPredicate::SaveToBag(TBagWriter& writer) const {
  TQuestionPredicate::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteString(text_, "Text");
}

void TTextQuestionPredicate::LoadFromBag(TBagReader& reader) {
  TQuestionPredicate::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  text_ = reader.ReadString();
}

// ---- TLabelQuestionPredicate

TLabelQuestionPredicate::TLabelQuestionPredicate()
    : expression_(std::make_unique<TLabelExpression>()) {}

// Defined here because the header only forward-declares TLabelExpression, and unique_ptr needs the
// complete type to delete it.
TLabelQuestionPredicate::~TLabelQuestionPredicate() = default;

void TLabelQuestionPredicate::SaveToBag(TBagWriter& writer) const {
  TQuestionPredicate::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteObject(*expression_, "Expression");
}

void TLabelQuestionPredicate::LoadFromBag(TBagReader& reader) {
  TQuestionPredicate::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  // Reads into the expression already held instead of replacing it, so references obtained from
  // Expression() stay valid across a load.
  reader.ReadObject(*expression_);
}

}  // namespace kv
