// TkvSection: a node of the test's tree. A section owns its own questions and its subsections,
// in order, and a modifier list that applies to every question in it and below.
//
// Every question and subsection of a section has the section as owner, Parent (OwnerSection) and
// change listener, so a change anywhere below reaches the section, its ancestors and the test.
// Additions are also reported as structure events (SectionAdded, QuestionAdded) to the structure
// listeners of the section and of every ancestor (the test listens on the root and hands out
// question tags on them). Nothing is removed from a tree once added; the lists are only emptied
// when a section is read again.
//
// Bag record "kvSection":
//   "FMT"                  2 (formats 0 to 2 are read)
//   "STR" "Name"
//   "INT" "SectionCount"   S
//   "OBJ" "Sections[%d]"   S subsection records ("kvSection"), in order
//   "INT" "QuestionCount"  Q
//   "OBJ" "Questions[%d]"  Q question records; each record's type name names the question class
//   "OBJ" "Modifiers"      the modifier list ("kvModifierList"); absent below format 2 (emptied)
//
// The recursive walks (reading, writing, flattening, CollectSections) call CheckStackDepth, so a
// pathologically deep tree fails with "Превышена допустимая глубина вложенности." instead of
// exhausting the stack; adding, notifying and destroying walk the tree without recursion.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "persist/AnsiString.h"
#include "persist/Interfaces.h"
#include "persist/VersionedObject.h"

namespace kv {

class TkvModifierList;
class TkvSection;
class TQuestion;

// Receives the structure events of a section tree.
class ISectionStructureListener {
 public:
  // `section` (with its whole subtree) was added to `parent`.
  virtual void SectionAdded(TkvSection& section, TkvSection& parent) = 0;
  // `question` was added to `section`.
  virtual void QuestionAdded(TQuestion& question, TkvSection& section) = 0;

 protected:
  virtual ~ISectionStructureListener() = default;
};

class TkvSection : public TVersionedObjectEx, public IBagStorable, public IChangeListener {
  KV_CLASS(TkvSection, TVersionedObjectEx)

 public:
  TkvSection();
  // Frees the subtree without recursion.
  ~TkvSection() override;
  TkvSection(const TkvSection&) = delete;
  TkvSection& operator=(const TkvSection&) = delete;

  const AnsiString& Name() const { return name_; }
  void SetName(const AnsiString& name);  // Changed only when the text differs
  // The name, or resource string 65216 "<безымянный>" when it is empty.
  static AnsiString DisplayName(const AnsiString& name);

  // The enclosing section; null for a root.
  TkvSection* Parent() const { return parent_; }

  TkvModifierList& Modifiers() { return *modifiers_; }
  const TkvModifierList& Modifiers() const { return *modifiers_; }

  int QuestionCount() const { return static_cast<int>(questions_.size()); }
  // Fails with "Bad question index %d (count=%d)." outside 0 .. QuestionCount() - 1.
  TQuestion& Questions(int index) const;

  int SectionCount() const { return static_cast<int>(sections_.size()); }
  // Fails with "Bad section index %d (count=%d)." outside 0 .. SectionCount() - 1.
  TkvSection& Sections(int index) const;

  // Takes the question over and appends it; then QuestionAdded(question, *this) to the structure
  // listeners here and above, and Changed. A question that already has an OwnerSection fails
  // with "Can't add question to section: this question is already contained in some section."
  // and is left to the caller (the pointer is not cleared; both sections are unchanged). A
  // failure after that frees the question.
  void AddQuestion(std::unique_ptr<TQuestion>&& question);

  // Takes the section over and appends it as a subsection; then SectionAdded(section, *this) to
  // the structure listeners here and above, and Changed. A section that already has a Parent
  // fails with "Section already has parent." and is left to the caller. A failure after that
  // frees the section.
  void AddSection(std::unique_ptr<TkvSection>&& section);

  // The flattened list: the own questions in order, then the flattened list of each subsection
  // in order (depth first, pre-order). Built on demand and kept until a structure change at or
  // below this section.
  int FlatQuestionCount() const;
  // Fails with "Bad flat question index %d (count=%d)." outside 0 .. FlatQuestionCount() - 1.
  TQuestion& FlatQuestions(int index) const;
  // The position in the flattened list, or -1.
  int IndexOfFlatQuestion(const TQuestion& question) const;

  // Appends this section (when `includeSelf`) and then, for each subsection in order, that
  // subsection and its own subtree, pre-order.
  void CollectSections(std::vector<TkvSection*>& list, bool includeSelf);

  // Registers a structure listener (a link: it must outlive the section or stay registered only
  // while it lives). Change listeners are registered with the inherited AddListener.
  using TVersionedObjectEx::AddListener;
  void AddListener(ISectionStructureListener& listener);

  // Reading empties both lists, then reads the name, the subsections, the questions (each created
  // by its record's type name through the class registry, base TQuestion) and the modifiers, all
  // inside the modify bracket; a failed nested record frees what it was read into and the error
  // passes on. Listeners hear of it once.
  void Save(TBagWriter& writer) const override;
  void Load(TBagReader& reader) override;

  // A question, a subsection or the modifier list changed: the section changed.
  void ObjectChanged(TObject& sender) override;

 private:
  void SaveToBag(TBagWriter& writer) const;
  void LoadFromBag(TBagReader& reader);
  // Frees the subtrees without recursion: a tree read from a file may be deeper than the stack
  // allows a chain of destructors to be.
  static void DestroySubtrees(std::vector<std::unique_ptr<TkvSection>>&& sections);
  // Empties both lists (without recursion) and drops the flattened lists here and above.
  void ClearLists();
  // The flattened list of this section, built if needed.
  const std::vector<TQuestion*>& FlatList() const;
  void AppendFlat(std::vector<TQuestion*>& list) const;
  // Drops the flattened list of this section and of every ancestor.
  void StructureChanged();
  void NotifyQuestionAdded(TQuestion& question);
  void NotifySectionAdded(TkvSection& section);

  TkvSection* parent_ = nullptr;
  AnsiString name_;
  std::vector<std::unique_ptr<TQuestion>> questions_;
  std::vector<std::unique_ptr<TkvSection>> sections_;
  std::unique_ptr<TkvModifierList> modifiers_;
  std::vector<ISectionStructureListener*> structure_listeners_;
  mutable std::vector<TQuestion*> flat_list_;
  mutable bool flat_list_valid_ = false;
};

}  // namespace kv
