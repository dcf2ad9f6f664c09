// The label sources that label expressions are evaluated against.
#pragma once

#include "persist/AnsiString.h"

namespace kv {

class TQuestion;

// The labels of one thing (a question), read by index. A provider is made for one evaluation and
// dropped after it (TQuestion::MakeLabelProvider), so it never has to follow changes.
class TLabelProvider {
 public:
  virtual ~TLabelProvider() = default;

  virtual int Count() const = 0;
  // The label at `index` (0 .. Count() - 1); an index outside that range fails with an
  // Exception whose text the implementation names.
  virtual AnsiString Get(int index) const = 0;
};

// The labels of a question, read from the question's Labels at each call. The question is a
// link: it must outlive the provider.
class TQuestionLabelProvider : public TLabelProvider {
 public:
  explicit TQuestionLabelProvider(const TQuestion& question) : question_(question) {}

  int Count() const override;
  // Fails with "Bad question label index %d (count=%d)." for an index outside 0 .. Count() - 1.
  AnsiString Get(int index) const override;

 private:
  const TQuestion& question_;
};

}  // namespace kv
