// TQuestion: the abstract question that every question type derives from (through
// TPaperQuestion). It carries what all types share: the weight, the answer State, the question's
// own modifiers, the evaluation model, the tag, the disabled flag and the labels, and it declares
// the operations that every type implements (grading, the default session variation, stripping a
// student copy of the right answer).
//
// A question's own State holds the RIGHT answer. A session copy given to the student is stripped
// of it (PrepareForStudent) and then holds the student's answer in its State; Evaluate grades such
// a state against the right one, as a 32-bit real in [0, 1].
//
// Making a concrete question class: derive from TPaperQuestion, override StateClass and the
// operations the type needs, and end the class's default constructor with InitQuestion() (C++
// does not dispatch virtual calls from a base constructor to the derived class, so the parts that
// depend on the final class are made there). The class needs a CLASSINFO resource with a
// catQuestion section (DefaultEvaluationModelClass, EvaluationModelClasses, ViewerClass) and must
// be registered with the class registry before a question of it is made.
//
// Bag record of this level (every question record starts with it):
//   "FMT"                    7
//   "INT"  "Points"          the weight
//   "OBJ"  "State"           the state (type name: the state class's)
//   "OBJ"  "Modifiers"       the modifier list ("kvModifierList")
//   "BLN"  "evmPresent"      whether an evaluation model is set
//   "OBJ"  "EvaluationModel" only when evmPresent: the model record ("evmDichotomic", "evmLax")
//   "I64"  "Tag"
//   "BLN"  "Disabled"
//   "STS"  "Labels"
// Older formats that are read: up to 5, an "OBJ" between "Points" and "State" that is skipped;
// below 2 no "Modifiers" (emptied); below 3 no model (the class's default model is set); below 4
// no "Tag" (0); below 5 no "Disabled" (false); below 7 no "Labels" (emptied). A newer format fails
// with the unknown-format error (resource string 65264).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "persist/AnsiString.h"
#include "persist/Interfaces.h"
#include "persist/VersionedObject.h"

namespace kv {

class TEvaluationModel;
class TkvAlterantList;
class TkvModifierList;
class TkvSection;
class TLabelProvider;
class TQuestionState;

class TQuestion : public TVersionedObjectEx, public IBagStorable, public IChangeListener {
  KV_CLASS(TQuestion, TVersionedObjectEx)

 public:
  static constexpr int32_t kMinPoints = 1;
  static constexpr int32_t kMaxPoints = 1000;

  ~TQuestion() override;
  TQuestion(const TQuestion&) = delete;
  TQuestion& operator=(const TQuestion&) = delete;

  // --- The operations a question type may override. A type declares its overrides in this same
  // order, so that every type's header reads alike.

  // Write / read the question's record elements; every subclass first calls its parent. Reading
  // fails with the unknown-format error for a newer format, with the registry's errors for a
  // nested record of an unknown or foreign class, with SetPoints' and SetLabels' messages for a
  // stored weight or label that breaks their rules.
  virtual void SaveToBag(TBagWriter& writer) const;
  virtual void LoadFromBag(TBagReader& reader);

  // Plain text of the question's content, used where a question is listed by its text. Base: "".
  virtual AnsiString GetText() const;

  // Replaces `oldText` by `newText` everywhere in the question's content (letter case ignored by
  // the paper) and returns the number of replacements. Base: 0.
  virtual int ReplaceText(const AnsiString& oldText, const AnsiString& newText);

  // The class of this question type's answer state; must be concrete. Base: TQuestionState.
  virtual const TClass& StateClass() const;

  // The type's own per-session variation, made on a fresh session copy before any modifier:
  // called as copy.AddDefaultAlterants(copy, alterants). Like a modifier it appends the alterants
  // it makes and applies them to `question`, in place. Base: nothing.
  virtual void AddDefaultAlterants(TQuestion& question, TkvAlterantList& alterants);

  // Whether `state` is of this type's state class and fits this question's content.
  virtual bool IsStateCompatible(const TQuestionState& state) const = 0;

  // Grades a student's state against State, in [0, 1]; each type describes its arithmetic
  // under each model it accepts. The contract every type keeps: CheckState comes first, so an
  // incompatible state fails with EIncompatibleQuestionState ("Incompatible question state.")
  // whatever the model; the arithmetic is then picked by the class of EvaluationModel(), and a
  // model of a class the type does not grade by (every type so far grades by TevmDichotomic and
  // TevmLax), or none, is an internal error (assertion). Base: 0.
  virtual float Evaluate(const TQuestionState& state) const;

  // Strips a session copy of everything that reveals the right answer. Base: empties Modifiers,
  // sets no evaluation model, Tag 0, Disabled false, no labels, StripEditorData(), Changed().
  // Each type then resets its own State and type data.
  virtual void PrepareForStudent();

  // Fills a newly made question with the defaults an editor needs; the player never calls it.
  // Base: nothing.
  virtual void InitNew();

  // Drops authoring-only data held in the content. Base: StripEditorData of every modifier,
  // inside the modifier list's modify bracket.
  virtual void StripEditorData();

  // --- Storable and listener interfaces.

  void Save(TBagWriter& writer) const override { SaveToBag(writer); }
  void Load(TBagReader& reader) override;
  // A part (state, modifier list, model, content) changed: the question changed.
  void ObjectChanged(TObject& sender) override;

  // --- Fields.

  // The section that holds the question; null for a free-standing question or copy.
  TkvSection* OwnerSection() const { return owner_section_; }

  int32_t Points() const { return points_; }
  // Accepts kMinPoints .. kMaxPoints, else fails with resource string 65247 "Вес вопроса должен
  // быть в пределах от 1 до 1000."; Changed only when the value differs.
  void SetPoints(int32_t value);
  // The range check of SetPoints by itself (used by the weight modifier and alterant).
  static void CheckPoints(int32_t value);

  // The right answer (the student's answer in a student copy). Never null once constructed.
  TQuestionState& State();
  const TQuestionState& State() const;

  // The question's own modifiers. Most questions have none: the list is made, with the question
  // as its listener, when it is first asked for through the non-const accessor or a record holds
  // some; until then the const accessor gives an empty list shared by all.
  TkvModifierList& Modifiers();
  const TkvModifierList& Modifiers() const;

  // The evaluation model, or null.
  TEvaluationModel* EvaluationModel() const { return evaluation_model_.get(); }
  // Takes the model over (null allowed: no model), frees the previous one, makes the question the
  // model's change listener and raises Changed. Passing the object already set does nothing.
  void SetEvaluationModel(std::unique_ptr<TEvaluationModel>&& model);

  // The question's code inside its test; 0 until the test hands one out.
  int64_t Tag() const { return tag_; }
  void SetTag(int64_t value);  // Changed only when the value differs

  // A disabled question is never planned into a session.
  bool Disabled() const { return disabled_; }
  void SetDisabled(bool value);  // Changed only when the value differs

  const TStrings& Labels() const { return labels_; }
  // Checks every label (CheckLabel); the first invalid one fails with resource string 65217
  // "Недопустимая метка вопроса: "%s"." and nothing changes. When the list differs from the
  // current one (count or any string, letter case counts) it is copied and Changed is raised.
  void SetLabels(const TStrings& labels);
  // A label is a non-empty text with no character of code 0 to 32 and none of ( ) * - ? |.
  static bool IsValidLabel(std::string_view label);
  static void CheckLabel(const AnsiString& label);

  // A label provider over Labels; the question must outlive it.
  std::unique_ptr<TLabelProvider> MakeLabelProvider() const;

  // Fails with EIncompatibleQuestionState unless IsStateCompatible(state).
  void CheckState(const TQuestionState& state) const;

  // --- Copies.

  // A new question of the same class filled from this question's record; OwnerSection null.
  std::unique_ptr<TQuestion> Clone() const;

  // The session copy with the test's modifiers applied, in this order: Clone(); the copy's
  // AddDefaultAlterants; this (source) question's Modifiers; then the Modifiers of the section
  // that holds this question, of its Parent, and so on up to the root. Every change is recorded
  // in `alterants`, so Clone() followed by alterants.ApplyAll rebuilds the same copy. If a step
  // fails the copy is freed and the error passes on. (The profile's modifiers are the caller's.)
  std::unique_ptr<TQuestion> MakeModifiedCopy(TkvAlterantList& alterants);

  // --- Class-level operations; the metadata is read from the process-wide class registry.

  // A new question of the class registered under the bag type name `name`, which must derive
  // from TQuestion; fails with the registry's errors otherwise.
  static std::unique_ptr<TQuestion> CreateByTypeName(std::string_view name);

  // Whether the class's EvaluationModelClasses lists `modelTypeName` (letter case ignored).
  static bool AcceptsEvaluationModel(const TClass& questionClass, std::string_view modelTypeName);
  bool AcceptsEvaluationModel(std::string_view modelTypeName) const;

  // A new model of the class named by the class's DefaultEvaluationModelClass.
  static std::unique_ptr<TEvaluationModel> DefaultEvaluationModel(const TClass& questionClass);
  std::unique_ptr<TEvaluationModel> DefaultEvaluationModel() const;

  // The class's ViewerClass value (the name of the view that shows it).
  static AnsiString ViewerClassName(const TClass& questionClass);
  AnsiString ViewerClassName() const;

  // A missing class, category or property fails with the class registry's errors (a metadata
  // value the program relies on has no default).

 protected:
  // Points 1, an empty modifier list with the question as listener, no tag, not disabled, no
  // labels, no section. State and the default model come from InitQuestion.
  TQuestion();

  // Makes State (a new object of StateClass(), with the question as listener) and sets the
  // default evaluation model of the final class. Every concrete question class calls it as the
  // last statement of its default constructor; a second call (by a class derived from a concrete
  // one) makes them anew for the final class. Fails with the registry's errors when the final
  // class has no metadata.
  void InitQuestion();

 private:
  friend class TkvSection;

  TkvSection* owner_section_ = nullptr;
  int32_t points_ = 1;
  std::unique_ptr<TQuestionState> state_;
  std::unique_ptr<TkvModifierList> modifiers_;  // null until needed (see Modifiers)
  std::unique_ptr<TEvaluationModel> evaluation_model_;
  int64_t tag_ = 0;
  bool disabled_ = false;
  TStrings labels_;
};

}  // namespace kv
