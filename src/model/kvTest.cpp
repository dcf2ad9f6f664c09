#include "model/kvTest.h"

#include "model/MarkScale.h"
#include "model/ModelStrings.h"
#include "model/ModifierList.h"
#include "model/Question.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/StackDepth.h"

namespace kv {

namespace {

constexpr uint16_t kFormat = 6;

// Raises a counter for a scope, lowering it again whatever happens.
class TDepthGuard {
 public:
  explicit TDepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~TDepthGuard() { --depth_; }
  TDepthGuard(const TDepthGuard&) = delete;
  TDepthGuard& operator=(const TDepthGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace

TkvTest::TkvTest() : section_(std::make_unique<TkvSection>()) {
  section_->SetName(ResStrAnsi(ModelStr::TestName));
  section_->AddListener(static_cast<IChangeListener&>(*this));
  section_->AddListener(static_cast<ISectionStructureListener&>(*this));
}

TkvTest::~TkvTest() = default;

void TkvTest::SaveToBag(TBagWriter& writer) const {
  TStoredObject::SaveToBag(writer);
  writer.WriteFormat(kFormat);
  writer.WriteObject(*section_, "Section");
  writer.WriteInt64(last_used_question_tag_, "LastUsedQuestionTag");
}

void TkvTest::LoadFromBag(TBagReader& reader) {
  TStoredObject::LoadFromBag(reader);
  const uint16_t format = reader.ReadFormat();
  CheckFormat(format <= kFormat);
  if (format == 1) CheckFormat(reader.ReadFormat() == 1);
  {
    // Loaded questions keep their stored tags.
    TDepthGuard loading(loading_depth_);
    reader.ReadObject(*section_);
  }
  // Versions 3 to 5 kept the test's own modifiers and versions 4 and 5 its mark scale; both
  // moved to the profile. They are still read, so that a damaged one fails the load, and dropped.
  if (format >= 3 && format <= 5) {
    TkvModifierList modifiers;
    reader.ReadObject(modifiers);
  }
  if (format >= 4 && format <= 5) {
    TkvMarkScale markScale;
    reader.ReadObject(markScale);
  }
  last_used_question_tag_ = format >= 5 ? reader.ReadInt64() : 0;
}

void TkvTest::ObjectChanged(TObject& /*sender*/) { Changed(); }

void TkvTest::SectionAdded(TkvSection& section, TkvSection& /*parent*/) {
  if (loading_depth_ > 0) return;
  AssignTags(section);
}

void TkvTest::QuestionAdded(TQuestion& question, TkvSection& /*section*/) {
  if (loading_depth_ > 0) return;
  AssignTag(question);
}

void TkvTest::AssignTag(TQuestion& question) {
  ++last_used_question_tag_;
  question.SetTag(last_used_question_tag_);
}

void TkvTest::AssignTags(TkvSection& section) {
  CheckStackDepth();
  for (int i = 0; i < section.QuestionCount(); ++i) AssignTag(section.Questions(i));
  for (int i = 0; i < section.SectionCount(); ++i) AssignTags(section.Sections(i));
}

}  // namespace kv
