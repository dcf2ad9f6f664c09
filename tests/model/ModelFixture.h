// Shared pieces of the test model's tests: stand-in question types (the real ones live in a
// library these tests do not link), their registration in the process-wide registry, and record
// helpers shared with every test program.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/PaperQuestion.h"
#include "model/QuestionState.h"
#include "persist/AnsiString.h"
#include "persist/BagWriter.h"
#include "persist/FastMemoryStream.h"
#include "support/CountingListener.h"
#include "support/ErrorCapture.h"
#include "support/ProgramSizedStack.h"
#include "support/RecordTestUtil.h"

namespace kv::modeltest {

// Registers the test model's classes and the stand-ins below in Registry(), once per process.
void EnsureClassesRegistered();

// The state of the text-input stand-in: one answer text.
class TSimpleQuestionState : public TQuestionState {
  KV_CLASS(TSimpleQuestionState, TQuestionState)

 public:
  const AnsiString& Answer() const { return answer_; }
  void SetAnswer(const AnsiString& answer);

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

 private:
  AnsiString answer_;
};

// Stands in for the text-input question (its metadata: default model evmLax). Grades 1 for the
// right answer text and 0 otherwise, under either model.
class TSimpleQuestion : public TPaperQuestion {
  KV_CLASS(TSimpleQuestion, TPaperQuestion)

 public:
  TSimpleQuestion() { InitQuestion(); }

  TSimpleQuestionState& Answer() { return static_cast<TSimpleQuestionState&>(State()); }

  const TClass& StateClass() const override { return ClassOf<TSimpleQuestionState>(); }
  bool IsStateCompatible(const TQuestionState& state) const override;
  float Evaluate(const TQuestionState& state) const override;
  void PrepareForStudent() override;
};

// Stands in for the ordering question (default model evmDichotomic). It keeps the base state and
// its own variation sets the weight to kDefaultWeight, so that tests see where default alterants
// run.
class TSequenceQuestion : public TPaperQuestion {
  KV_CLASS(TSequenceQuestion, TPaperQuestion)

 public:
  static constexpr int32_t kDefaultWeight = 4;

  TSequenceQuestion() { InitQuestion(); }

  bool IsStateCompatible(const TQuestionState& state) const override;
  void AddDefaultAlterants(TQuestion& question, TkvAlterantList& alterants) override;
};

using testutil::BuildRecord;
using testutil::ErrorOf;
using testutil::kUnknownFormat;
using testutil::LoadRecord;
using testutil::RecordOf;
using testutil::RunOnProgramSizedStack;
using testutil::TCountingListener;

// Text of a UTF-8 literal as model text (Windows-1251).
AnsiString Ansi(std::string_view utf8);

}  // namespace kv::modeltest
