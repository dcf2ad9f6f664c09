// Shared helpers of the multiple-choice tests: records as bytes, small questions built in code,
// and a scripted random source.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "persist/AnsiString.h"
#include "persist/ListUtils.h"
#include "persist/RuntimeClass.h"
#include "questions/TestQuestion.h"

namespace kv::choicetest {

// The object's record (with its pocket), as SaveObject writes it.
std::string RecordOf(const TObject& object);

// Reads `record` into `object` (LoadObject over the whole bytes).
void LoadRecord(std::string_view record, TObject& object);

// A record written by hand: `write` fills a bag writer of type name `typeName`.
std::string WrittenRecord(std::string_view typeName, const std::function<void(TBagWriter&)>& write);

// The message of the error `action` raises, or "" when it raises none.
std::string ErrorOf(const std::function<void()>& action);

// A question with the options "A", "B", ... (`count` of them), the given right options and the
// given options flagged kFixedPosition. Its model is the class default (dichotomic).
std::unique_ptr<TTestQuestion> MakeQuestion(int count, std::initializer_list<int32_t> right,
                                            std::initializer_list<int32_t> fixed = {});

// The options' texts in display order, e.g. "BCAD".
std::string OptionTexts(const TTestQuestion& question);

// Answers the scripted values in order and records each argument it was asked with; running out
// of values is a test failure (it answers 0 then).
class TScriptedRandom {
 public:
  explicit TScriptedRandom(std::vector<int32_t> values) : values_(std::move(values)) {}
  TRandomBelow Source();
  const std::vector<int32_t>& Asked() const { return asked_; }

 private:
  std::vector<int32_t> values_;
  size_t next_ = 0;
  std::vector<int32_t> asked_;
};

}  // namespace kv::choicetest
