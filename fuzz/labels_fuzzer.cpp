// Label expressions, as a profile's question filter or a label predicate stores them: the input
// up to the first line break is the expression, every further line one label of the question.
// The expression is evaluated twice (the second time from the kept parsed form), which must give
// the same answer or the same error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "model/LabelExpression.h"
#include "model/LabelProvider.h"

namespace {

using namespace kv;

class TListLabels : public TLabelProvider {
 public:
  explicit TListLabels(std::vector<AnsiString> labels) : labels_(std::move(labels)) {}
  int Count() const override { return static_cast<int>(labels_.size()); }
  AnsiString Get(int index) const override { return labels_.at(static_cast<size_t>(index)); }

 private:
  std::vector<AnsiString> labels_;
};

// "1"/"0" for the answer, "!" and the message for an error.
std::string Outcome(const TLabelExpression& expression, const TLabelProvider& labels) {
  try {
    return expression.Matches(labels) ? "1" : "0";
  } catch (const Exception& e) {
    return std::string("!") + e.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::BytesOf(data, size);
  const size_t end = input.find('\n');
  std::vector<AnsiString> labels;
  if (end != std::string_view::npos) {
    size_t start = end + 1;
    while (start <= input.size()) {
      const size_t next = std::min(input.find('\n', start), input.size());
      labels.emplace_back(input.substr(start, next - start));
      start = next + 1;
    }
  }
  TLabelExpression expression;
  expression.SetText(AnsiString(input.substr(0, end)));
  const TListLabels provider(std::move(labels));
  if (Outcome(expression, provider) != Outcome(expression, provider))
    fuzz::Finding("a second evaluation of the same expression answered differently");
  return 0;
}
