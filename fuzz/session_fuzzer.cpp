// A whole session: the payload as the container carries it once unpacked (the test record and
// the profile record, each behind its length), read into the local connector, which draws the
// plan and makes every question's variant; then an answer for each question, made from the bytes
// after the records, and the finish with the result built and handed to a presenter.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "model/Question.h"
#include "model/kvPascalScriptVM.h"
#include "persist/ObjectStreaming.h"
#include "player/SessionLaunch.h"
#include "questions/IndexArrayQuestionState.h"
#include "questions/SimpleQuestionState.h"
#include "questions/TestQuestionState.h"
#include "session/kvResultsPresenter.h"
#include "session/kvStudentSessionResult.h"
#include "session/kvTestStage.h"

namespace {

using namespace kv;

// Takes the result as the results window would: writes it out whole, as its copy does.
class TCopyingPresenter : public IResultsPresenter {
 public:
  void ShowResults(const TkvStudentSessionResult& result,
                   const std::vector<std::unique_ptr<TQuestion>>& questions, bool, bool) override {
    TFastMemoryStream copy;
    SaveObject(result, copy, false);
    for (const auto& question : questions) SaveObject(*question, copy, false);
  }
};

// The bytes that steer the answers; zeros once they run out.
class TAnswerBytes {
 public:
  explicit TAnswerBytes(TStream& rest) {
    bytes_.resize(static_cast<size_t>(rest.Size() - rest.Position()));
    if (!bytes_.empty()) rest.ReadBuffer(bytes_.data(), static_cast<int32_t>(bytes_.size()));
  }
  uint8_t Next() { return next_ < bytes_.size() ? bytes_[next_++] : 0; }

 private:
  std::vector<uint8_t> bytes_;
  size_t next_ = 0;
};

// Changes the student's copy of the state into some answer of its kind: chosen options, a typed
// text or the offered items in another order.
void MakeAnswer(TQuestionState& state, TAnswerBytes& bytes) {
  if (auto* choice = dynamic_cast<TTestQuestionState*>(&state)) {
    for (int count = bytes.Next() % 4; count > 0; --count) choice->Add(bytes.Next() % 8);
  } else if (auto* text = dynamic_cast<TSimpleQuestionState*>(&state)) {
    AnsiString typed;
    for (int length = bytes.Next() % 16; length > 0; --length)
      typed += static_cast<char>(bytes.Next());
    text->SetAnswer(typed);
  } else if (auto* order = dynamic_cast<TIndexArrayQuestionState*>(&state)) {
    std::vector<int32_t> answer = order->Answer();
    for (size_t i = answer.size(); i > 1; --i) std::swap(answer[i - 1], answer[bytes.Next() % i]);
    order->SetAnswer(std::move(answer));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Scripts that loop for ever are cut off well before libFuzzer's own time-out.
  TkvPascalScriptVM::SetTimeLimitForTesting(50);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnsureProgramClassesRegistered();
  TFastMemoryStream payload;
  fuzz::FillStream(payload, fuzz::BytesOf(data, size));
  TCopyingPresenter presenter;
  fuzz::ExpectingProgramErrors([&] {
    const std::unique_ptr<TkvLocalTestSessionConnector> session =
        ReadSession(payload, "Fuzz", &presenter);
    TAnswerBytes bytes(payload);
    TkvTestStage stage;
    session->GetStage(stage);
    std::vector<std::unique_ptr<TQuestion>> questions;
    session->GetQuestions(questions);
    for (size_t position = 0; position < questions.size(); ++position) {
      TQuestion& question = *questions[position];
      // A question the student cannot answer may refuse; the others go on.
      fuzz::ExpectingProgramErrors([&] {
        MakeAnswer(question.State(), bytes);
        session->SubmitAnswer(static_cast<int32_t>(position), question.State());
      });
    }
    session->GetUnsavedAnswerCount();
    session->Finish(true, questions);
  });
  return 0;
}
