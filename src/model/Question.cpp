#include "model/Question.h"

#include <utility>

#include <fmt/printf.h>

#include "model/AlterantList.h"
#include "model/EvaluationModel.h"
#include "model/LabelProvider.h"
#include "model/ModelStrings.h"
#include "model/ModifierList.h"
#include "model/QuestionState.h"
#include "model/ReadRegistered.h"
#include "model/kvSection.h"
#include "persist/Assert.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ClassRegistry.h"
#include "persist/Cp1251.h"
#include "persist/Exception.h"
#include "persist/ObjectStreaming.h"
#include "persist/TextUtils.h"

namespace kv {

namespace {

constexpr uint16_t kFormat = 7;

const TCategoryDescriptor& QuestionMetadata(const TClass& questionClass) {
  return Registry().GetDescriptorOf(questionClass).GetCategory("catQuestion");
}

const AnsiString& QuestionProperty(const TClass& questionClass, std::string_view name) {
  return QuestionMetadata(questionClass).GetProperty(name).Value();
}

}  // namespace

TQuestion::TQuestion() = default;

TQuestion::~TQuestion() = default;

void TQuestion::InitQuestion() {
  const TClass& stateClass = StateClass();
  KV_ASSERT(stateClass.InheritsFrom(ClassOf<TQuestionState>()) && !stateClass.IsAbstract());
  std::unique_ptr<TObject> created = stateClass.factory();
  std::unique_ptr<TQuestionState> state(static_cast<TQuestionState*>(created.release()));
  std::unique_ptr<TEvaluationModel> model = DefaultEvaluationModel();
  state->AddListener(*this);
  if (model != nullptr) model->AddListener(*this);
  state_ = std::move(state);
  evaluation_model_ = std::move(model);
}

// ---- Virtual operations

void TQuestion::SaveToBag(TBagWriter& writer) const {
  writer.WriteFormat(kFormat);
  writer.WriteInteger(points_, "Points");
  writer.WriteObject(State(), "State");
  writer.WriteObject(Modifiers(), "Modifiers");
  writer.WriteBoolean(evaluation_model_ != nullptr, "evmPresent");
  if (evaluation_model_ != nullptr) writer.WriteObject(*evaluation_model_, "EvaluationModel");
  writer.WriteInt64(tag_, "Tag");
  writer.WriteBoolean(disabled_, "Disabled");
  writer.WriteStrings(labels_, "Labels");
}

void TQuestion::LoadFromBag(TBagReader& reader) {
  const uint16_t format = reader.ReadFormat();
  CheckFormat(format <= kFormat);
  SetPoints(reader.ReadInteger());
  // Formats up to 5 kept a record here that nothing reads any more.
  if (format <= 5) reader.SkipObject();
  reader.ReadObject(State());
  if (format >= 2) {
    if (modifiers_ != nullptr) {
      reader.ReadObject(*modifiers_);
    } else {
      // A test of many questions holds few modifier lists: an empty one read is not kept.
      auto modifiers = std::make_unique<TkvModifierList>();
      reader.ReadObject(*modifiers);
      if (modifiers->Count() > 0) {
        modifiers->AddListener(*this);
        modifiers_ = std::move(modifiers);
      }
    }
  } else if (modifiers_ != nullptr) {
    modifiers_->Clear();
  }
  if (format >= 3) {
    if (reader.ReadBoolean())
      SetEvaluationModel(ReadRegisteredObject<TEvaluationModel>(reader));
    else
      SetEvaluationModel(nullptr);
  } else {
    SetEvaluationModel(DefaultEvaluationModel());
  }
  SetTag(format >= 4 ? reader.ReadInt64() : 0);
  SetDisabled(format >= 5 ? reader.ReadBoolean() : false);
  TStrings labels;
  if (format >= 7) reader.ReadStrings(labels);
  SetLabels(labels);
}

AnsiString TQuestion::GetText() const { return AnsiString(); }

int TQuestion::ReplaceText(const AnsiString& /*oldText*/, const AnsiString& /*newText*/) {
  return 0;
}

const TClass& TQuestion::StateClass() const { return ClassOf<TQuestionState>(); }

void TQuestion::AddDefaultAlterants(TQuestion& /*question*/, TkvAlterantList& /*alterants*/) {}

float TQuestion::Evaluate(const TQuestionState& /*state*/) const { return 0.0f; }

void TQuestion::PrepareForStudent() {
  if (modifiers_ != nullptr) modifiers_->Clear();
  SetEvaluationModel(nullptr);
  SetTag(0);
  SetDisabled(false);
  SetLabels(TStrings());
  StripEditorData();
  Changed();
}

void TQuestion::InitNew() {}

void TQuestion::StripEditorData() {
  if (modifiers_ != nullptr) modifiers_->StripEditorData();
}

TkvModifierList& TQuestion::Modifiers() {
  if (modifiers_ == nullptr) {
    auto modifiers = std::make_unique<TkvModifierList>();
    modifiers->AddListener(*this);
    modifiers_ = std::move(modifiers);
  }
  return *modifiers_;
}

const TkvModifierList& TQuestion::Modifiers() const {
  static const TkvModifierList kNone;
  return modifiers_ != nullptr ? *modifiers_ : kNone;
}

// ---- Interfaces

void TQuestion::Load(TBagReader& reader) {
  LoadInModifyBracket([&] { LoadFromBag(reader); });
}

void TQuestion::ObjectChanged(TObject& /*sender*/) { Changed(); }

// ---- Fields

void TQuestion::CheckPoints(int32_t value) {
  if (value < kMinPoints || value > kMaxPoints)
    throw Exception(fmt::sprintf(std::string(ResStr(ModelStr::BadPoints)), kMaxPoints));
}

void TQuestion::SetPoints(int32_t value) {
  CheckPoints(value);
  if (value == points_) return;
  points_ = value;
  Changed();
}

TQuestionState& TQuestion::State() {
  KV_ASSERT_MSG(state_ != nullptr, "Question without state: InitQuestion was not called");
  return *state_;
}

const TQuestionState& TQuestion::State() const {
  KV_ASSERT_MSG(state_ != nullptr, "Question without state: InitQuestion was not called");
  return *state_;
}

void TQuestion::SetEvaluationModel(std::unique_ptr<TEvaluationModel>&& model) {
  if (model != nullptr && model.get() == evaluation_model_.get()) {
    // Already ours: the caller's pointer was a second owner of the same object.
    (void)model.release();
    return;
  }
  std::unique_ptr<TEvaluationModel> owned = std::move(model);
  if (owned != nullptr) owned->AddListener(*this);
  evaluation_model_ = std::move(owned);
  Changed();
}

void TQuestion::SetTag(int64_t value) {
  if (value == tag_) return;
  tag_ = value;
  Changed();
}

void TQuestion::SetDisabled(bool value) {
  if (value == disabled_) return;
  disabled_ = value;
  Changed();
}

bool TQuestion::IsValidLabel(std::string_view label) {
  if (label.empty()) return false;
  for (const char c : label) {
    if (static_cast<unsigned char>(c) <= 32) return false;
    switch (c) {
      case '(':
      case ')':
      case '*':
      case '-':
      case '?':
      case '|': return false;
      default: break;
    }
  }
  return true;
}

void TQuestion::CheckLabel(const AnsiString& label) {
  if (!IsValidLabel(label))
    throw Exception(fmt::sprintf(std::string(ResStr(ModelStr::BadLabel)), Cp1251::ToUtf8(label)));
}

void TQuestion::SetLabels(const TStrings& labels) {
  for (const AnsiString& label : labels) CheckLabel(label);
  if (StringListsEqual(labels, labels_)) return;
  if (labels.empty())
    TStrings().swap(labels_);  // a student copy loses its labels: their storage goes too
  else
    AssignStrings(labels, labels_);
  Changed();
}

std::unique_ptr<TLabelProvider> TQuestion::MakeLabelProvider() const {
  return std::make_unique<TQuestionLabelProvider>(*this);
}

void TQuestion::CheckState(const TQuestionState& state) const {
  if (!IsStateCompatible(state)) throw EIncompatibleQuestionState();
}

// ---- Copies

std::unique_ptr<TQuestion> TQuestion::Clone() const { return kv::Clone<TQuestion>(*this); }

std::unique_ptr<TQuestion> TQuestion::MakeModifiedCopy(TkvAlterantList& alterants) {
  std::unique_ptr<TQuestion> copy = Clone();
  copy->AddDefaultAlterants(*copy, alterants);
  // The source question's modifiers run, not the copy's equal ones: a modifier may keep caches.
  if (modifiers_ != nullptr) modifiers_->ApplyAll(*copy, alterants);
  // Innermost section first, so that an outer level sees, and may override, an inner one.
  for (TkvSection* section = owner_section_; section != nullptr; section = section->Parent())
    section->Modifiers().ApplyAll(*copy, alterants);
  return copy;
}

// ---- Class-level operations

std::unique_ptr<TQuestion> TQuestion::CreateByTypeName(std::string_view name) {
  return CreateRegistered<TQuestion>(name);
}

bool TQuestion::AcceptsEvaluationModel(const TClass& questionClass,
                                       std::string_view modelTypeName) {
  TStrings names;
  SplitText(QuestionProperty(questionClass, "EvaluationModelClasses"), ',', names);
  for (const AnsiString& name : names)
    if (Cp1251::SameText(name, modelTypeName)) return true;
  return false;
}

bool TQuestion::AcceptsEvaluationModel(std::string_view modelTypeName) const {
  return AcceptsEvaluationModel(ClassType(), modelTypeName);
}

std::unique_ptr<TEvaluationModel> TQuestion::DefaultEvaluationModel(const TClass& questionClass) {
  return CreateRegistered<TEvaluationModel>(
      QuestionProperty(questionClass, "DefaultEvaluationModelClass"));
}

std::unique_ptr<TEvaluationModel> TQuestion::DefaultEvaluationModel() const {
  return DefaultEvaluationModel(ClassType());
}

AnsiString TQuestion::ViewerClassName(const TClass& questionClass) {
  return QuestionProperty(questionClass, "ViewerClass");
}

AnsiString TQuestion::ViewerClassName() const { return ViewerClassName(ClassType()); }

}  // namespace kv
