// Replacing the text of the "no right answer" option: TkvmodSetNoCorrectAnswerContent gives the
// option flagged kNoCorrectAnswerOption (the first one, when a question has several) the
// modifier's own content, recorded as a TkvaltSetTestAnswerContent that names the option by its
// index and carries a copy of the content.
//
// Bag records (after the modifier's or alterant's base "FMT" 1); formats 0 and 1 are read, a newer
// one fails with the unknown-format error (resource string 65264):
//   "kvmodSetNoCorrectAnswerContent":  "FMT" 1; "OBJ" "Content" (a paper)
//   "kvaltSetTestAnswerContent":       "FMT" 1; "INT" "AnswerIndex"; "OBJ" "Content" (a paper)
#pragma once

#include <cstdint>
#include <memory>

#include "model/Alterant.h"
#include "model/Modifier.h"

namespace kv {

class TPaper;

// Listens to its content.
class TkvmodSetNoCorrectAnswerContent : public TkvModifier, public IChangeListener {
  KV_CLASS(TkvmodSetNoCorrectAnswerContent, TkvModifier)

 public:
  // Content: the standard text of the option, resource string 65194 "Среди предложенных
  // вариантов нет верного.".
  TkvmodSetNoCorrectAnswerContent();
  ~TkvmodSetNoCorrectAnswerContent() override;

  TPaper& Content() { return *content_; }
  const TPaper& Content() const { return *content_; }

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // For a TTestQuestion with a kNoCorrectAnswerOption option whose paper differs from Content: a
  // TkvaltSetTestAnswerContent for that option with a copy of Content is appended and applied.
  // Any other question, or an option that already shows Content, is left alone.
  void Apply(TQuestion& question, TkvAlterantList& alterants) override;

  // The content's StripEditorData.
  void StripEditorData() override;

  void ObjectChanged(TObject& /*sender*/) override { Changed(); }

 private:
  std::unique_ptr<TPaper> content_;
};

// Listens to its content.
class TkvaltSetTestAnswerContent : public TkvAlterant, public IChangeListener {
  KV_CLASS(TkvaltSetTestAnswerContent, TkvAlterant)

 public:
  // AnswerIndex -1, an empty Content.
  TkvaltSetTestAnswerContent();
  ~TkvaltSetTestAnswerContent() override;

  int32_t AnswerIndex() const { return answer_index_; }
  void SetAnswerIndex(int32_t index);  // Changed only when the value differs

  TPaper& Content() { return *content_; }
  const TPaper& Content() const { return *content_; }

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // The paper of option AnswerIndex becomes a copy of Content. The question must be a
  // TTestQuestion with an option of that index (internal checks).
  void Apply(TQuestion& question) const override;

  void ObjectChanged(TObject& /*sender*/) override { Changed(); }

 private:
  int32_t answer_index_ = -1;
  std::unique_ptr<TPaper> content_;
};

}  // namespace kv
