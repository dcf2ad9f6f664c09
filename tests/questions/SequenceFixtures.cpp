#include "SequenceFixtures.h"

#include <gtest/gtest.h>

#include "paper/Paper.h"
#include "questions/OrderingClasses.h"

namespace kv::sequencetest {

namespace {

// The multiple-choice fixtures register the test model's classes; the ordering group joins them
// for the whole test program.
class TOrderingClasses : public ::testing::Environment {
 public:
  void SetUp() override { RegisterOrderingClasses(); }
};

[[maybe_unused]] ::testing::Environment* const kOrderingClasses =
    ::testing::AddGlobalTestEnvironment(new TOrderingClasses);

void AddItems(TContentPackage& package, int count, char first) {
  for (int i = 0; i < count; ++i)
    package.Add(std::make_unique<TContentItem>())
        .Content()
        .AppendText(AnsiString(1, static_cast<char>(first + i)));
}

}  // namespace

std::unique_ptr<TSequenceQuestion> MakeQuestion(int right, int trash, int32_t sequenceItemsUsed,
                                                int32_t trashItemsUsed) {
  auto question = std::make_unique<TSequenceQuestion>();
  AddItems(question->Sequence(), right, 'A');
  AddItems(question->Trash(), trash, 'x');
  question->SetSequenceItemsUsed(sequenceItemsUsed);
  question->SetTrashItemsUsed(trashItemsUsed);
  return question;
}

std::string ItemTexts(const TContentPackage& package) {
  std::string texts;
  for (int i = 0; i < package.Count(); ++i) texts += package.Items(i).Content().GetText();
  return texts;
}

TRandomSourceScope::TRandomSourceScope(TRandomBelow randomBelow) {
  TSequenceQuestion::SetRandomSource(std::move(randomBelow));
}

TRandomSourceScope::~TRandomSourceScope() { TSequenceQuestion::SetRandomSource(nullptr); }

TSeededRandom::TSeededRandom(std::string_view seed)
    : generator_(std::make_unique<TSecureRandom>(
          [text = std::string(seed)] { return std::vector<std::string>{text}; })) {}

TRandomBelow TSeededRandom::Source() {
  return [generator = generator_.get()](int32_t n) { return generator->RandomBelow(n); };
}

}  // namespace kv::sequencetest
