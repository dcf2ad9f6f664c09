/*
 * Keeps a tree of sections and passes news of changes up to its root. Both add methods link the
 * new member to this section, append it, drop the flattened lists from here to the root, and only
 * then send the structure event and Changed. The flattened lists are caches of plain pointers, so
 * code that alters either member list must call StructureChanged. Loading empties the section and
 * refills it through the same two add methods, finishing each subsection before attaching it.
 */
#include "model/kvSection.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "model/ModelStrings.h"
#include "model/ModifierList.h"
#include "model/Question.h"
#include "model/ReadRegistered.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"
#include "persist/ObjectStreaming.h"
#include "persist/StackDepth.h"

namespace kv {

namespace {

constexpr uint16_t kFormat = 2;

}  // namespace

TkvSection::TkvSection() : modifiers_(std::make_unique<TkvModifierList>()) {
  modifiers_->AddListener(*this);
}

TkvSection::~TkvSection() { DestroySubtrees(std::move(sections_)); }

void TkvSection::DestroySubtrees(std::vector<std::unique_ptr<TkvSection>>&& sections) {
  std::vector<std::unique_ptr<TkvSection>> pending = std::move(sections);
  // Each section hands its children to `pending` before it is freed at the end of the pass, so its
  // own destructor finds nothing left to descend into. For a chain A > B > C, `pending` holds A,
  // then B, then C.
  while (!pending.empty()) {
    std::unique_ptr<TkvSection> section = std::move(pending.back());
    pending.pop_back();
    for (auto& child : section->sections_) pending.push_back(std::move(child));
    section->sections_.clear();
  }
}

void TkvSection::SetName(const AnsiString& name) {
  if (name == name_) return;
  name_ = name;
  Changed();
}

AnsiString TkvSection::DisplayName(const AnsiString& name) {
  return name.empty() ? ResStrAnsi(ModelStr::UnnamedSection) : name;
}

TQuestion& TkvSection::Questions(int index) const {
  if (index < 0 || index >= QuestionCount())
    throw Exception(fmt::sprintf("Bad question index %d (count=%d).", index, QuestionCount()));
  return *questions_[static_cast<size_t>(index)];
}

TkvSection& TkvSection::Sections(int index) const {
  if (index < 0 || index >= SectionCount())
    throw Exception(fmt::sprintf("Bad section index %d (count=%d).", index, SectionCount()));
  return *sections_[static_cast<size_t>(index)];
}

void TkvSection::AddQuestion(std::unique_ptr<TQuestion>&& question) {
  KV_ASSERT(question != nullptr);
  TModifyBracket bracket(*this);
  if (question->OwnerSection() != nullptr)
    throw Exception(
        "Can't add question to section: this question is already contained in some section.");
  // The parameter is an rvalue reference, so nothing leaves the caller's pointer until this move;
  // that is why the rejection above leaves the question with the caller.
  std::unique_ptr<TQuestion> owned = std::move(question);
  // Stays valid after `owned` is moved into the vector, since only the pointer moves and not the
  // question.
  TQuestion& added = *owned;
  owned->AddListener(*this);
  owned->owner_section_ = this;
  questions_.push_back(std::move(owned));
  // Dropped before anyone hears of the addition, so that no listener can see a stale list.
  StructureChanged();
  NotifyQuestionAdded(added);
  Changed();
}

void TkvSection::AddSection(std::unique_ptr<TkvSection>&& section) {
  KV_ASSERT(section != nullptr);
  TModifyBracket bracket(*this);
  if (section->Parent() != nullptr) throw Exception("Section already has parent.");
  // A section taken in below itself would own itself: a cycle that no walk could leave.
  for (const TkvSection* s = this; s != nullptr; s = s->parent_) KV_ASSERT(s != section.get());
  std::unique_ptr<TkvSection> owned = std::move(section);
  TkvSection& added = *owned;
  // The cast selects the change listener overload; structure events need no link from child to
  // parent, because they climb by `parent_`.
  owned->AddListener(static_cast<IChangeListener&>(*this));
  owned->parent_ = this;
  sections_.push_back(std::move(owned));
  StructureChanged();
  NotifySectionAdded(added);
  Changed();
}

void TkvSection::NotifyQuestionAdded(TQuestion& question) {
  // Events travel up the tree: every listener of this section and of each ancestor hears them.
  // A loop, not a chain of forwarding calls, so that the depth of the tree costs no stack.
  for (TkvSection* s = this; s != nullptr; s = s->parent_) {
    // The loop runs over a copy, so a listener that registers another one during the event cannot
    // invalidate it; the newcomer misses this event at this level.
    const std::vector<ISectionStructureListener*> listeners = s->structure_listeners_;
    // Listeners of an ancestor also receive *this, the section that took the question, and not the
    // ancestor `s` on which they registered.
    for (ISectionStructureListener* listener : listeners) listener->QuestionAdded(question, *this);
  }
}

void TkvSection::NotifySectionAdded(TkvSection& section) {
  for (TkvSection* s = this; s != nullptr; s = s->parent_) {
    const std::vector<ISectionStructureListener*> listeners = s->structure_listeners_;
    for (ISectionStructureListener* listener : listeners) listener->SectionAdded(section, *this);
  }
}

void TkvSection::StructureChanged() {
  // An ancestor's list may be built while this one is not, so the walk goes up to the root.
  for (TkvSection* s = this; s != nullptr; s = s->parent_) {
    s->flat_list_valid_ = false;
    s->flat_list_.clear();
  }
}

const std::vector<TQuestion*>& TkvSection::FlatList() const {
  // A separate flag is needed because an empty list is a valid result for a tree without
  // questions. It is set last, so a throw from AppendFlat leaves the cache marked as not built.
  if (!flat_list_valid_) {
    std::vector<TQuestion*> list;
    AppendFlat(list);
    flat_list_ = std::move(list);
    flat_list_valid_ = true;
  }
  return flat_list_;
}

void TkvSection::AppendFlat(std::vector<TQuestion*>& list) const {
  CheckStackDepth();
  for (const auto& question : questions_) list.push_back(question.get());
  for (const auto& section : sections_) {
    // A subsection's finished list is copied whole, but one that has none is walked without
    // storing its list there. Only the section on which FlatList was called gains a cache, so a
    // parent can have one while its children do not.
    if (section->flat_list_valid_)
      list.insert(list.end(), section->flat_list_.begin(), section->flat_list_.end());
    else
      section->AppendFlat(list);
  }
}

int TkvSection::FlatQuestionCount() const { return static_cast<int>(FlatList().size()); }

TQuestion& TkvSection::FlatQuestions(int index) const {
  const std::vector<TQuestion*>& list = FlatList();
  const int count = static_cast<int>(list.size());
  if (index < 0 || index >= count)
    throw Exception(fmt::sprintf("Bad flat question index %d (count=%d).", index, count));
  return *list[static_cast<size_t>(index)];
}

int TkvSection::IndexOfFlatQuestion(const TQuestion& question) const {
  const std::vector<TQuestion*>& list = FlatList();
  // Compares addresses, so an equal copy of a question is not found.
  const auto found = std::find(list.begin(), list.end(), &question);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void TkvSection::CollectSections(std::vector<TkvSection*>& list, bool includeSelf) {
  CheckStackDepth();
  if (includeSelf) list.push_back(this);
  // Only the outermost call can leave its own section out. For a root with subsections A (holding
  // A1) and B, `includeSelf` false gives A, A1, B.
  for (const auto& section : sections_) section->CollectSections(list, true);
}

void TkvSection::AddListener(ISectionStructureListener& listener) {
  structure_listeners_.push_back(&listener);
}

void TkvSection::ClearLists() {
  questions_.clear();
  DestroySubtrees(std::move(sections_));
  sections_.clear();
  // The flattened lists here and above may still point at the questions just freed, so they must
  // go too.
  StructureChanged();
}

void TkvSection::Save(TBagWriter& writer) const { SaveToBag(writer); }

void TkvSection::SaveToBag(TBagWriter& writer) const {
  CheckStackDepth();
  writer.WriteFormat(kFormat);
  writer.WriteString(name_, "Name");
  // Each count precedes its elements because LoadFromBag uses it as the loop bound. Subsections
  // come before questions here, the reverse of the flattened order.
  writer.WriteInteger(SectionCount(), "SectionCount");
  for (int i = 0; i < SectionCount(); ++i)
    writer.WriteObject(*sections_[static_cast<size_t>(i)], ElementName(writer, "Sections", i));
  writer.WriteInteger(QuestionCount(), "QuestionCount");
  for (int i = 0; i < QuestionCount(); ++i)
    writer.WriteObject(*questions_[static_cast<size_t>(i)], ElementName(writer, "Questions", i));
  writer.WriteObject(*modifiers_, "Modifiers");
}

void TkvSection::Load(TBagReader& reader) {
  CheckStackDepth();
  LoadInModifyBracket([&] { LoadFromBag(reader); });
  StructureChanged();
}

void TkvSection::LoadFromBag(TBagReader& reader) {
  const uint16_t format = reader.ReadFormat();
  CheckFormat(format <= kFormat);
  // Emptying comes after the format check, so an unsupported format does not cost the section its
  // present content.
  ClearLists();
  SetName(reader.ReadString());
  const int32_t sectionCount = reader.ReadInteger();
  for (int32_t i = 0; i < sectionCount; ++i) {
    TBagReader child = reader.OpenObject();
    auto section = std::make_unique<TkvSection>();
    // The child is filled while still detached, so the events of its own additions do not reach
    // this section's listeners. They hear one SectionAdded for the finished child and must walk
    // its subtree to find what it holds.
    section->Load(child);
    child.Commit();
    AddSection(std::move(section));
  }
  const int32_t questionCount = reader.ReadInteger();
  for (int32_t i = 0; i < questionCount; ++i) AddQuestion(ReadRegisteredObject<TQuestion>(reader));
  // Below format 2 the list is emptied, or a section that is read again would keep the modifiers
  // it had before.
  if (format >= 2)
    reader.ReadObject(*modifiers_);
  else
    modifiers_->Clear();
}

// The sender is not passed on: each level reports the change as its own, and its parent hears that
// in turn, up to the root.
void TkvSection::ObjectChanged(TObject& /*sender*/) { Changed(); }

}  // namespace kv
