// Shared helpers of the multiple-choice tests: small questions built in code and a scripted
// random source (which the other question kinds' tests use too).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "persist/ListUtils.h"
#include "questions/TestQuestion.h"

namespace kv::choicetest {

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
