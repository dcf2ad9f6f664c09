// The parsed form of a label expression: the parser and the evaluation tree it builds.
//
// Grammar (ALL CAPS are tokens, see LabelExpressionTokenizer.h):
//   Expression = Or
//   Or         = And { OR And }
//   And        = Not { Not }            -- while the token is NOT, a TEXT or "("
//   Not        = NOT Primary | Primary  -- a NOT applies to one primary: "--A" is an error
//   Primary    = TEXT | "(" Expression ")"
// so NOT binds tightest, then the implicit AND of juxtaposed terms, then OR:
// "A B | -C D" is (A and B) or ((not C) and D).
#pragma once

#include <memory>

#include "persist/AnsiString.h"
#include "persist/Exception.h"

namespace kv {

class TLabelProvider;

namespace labels {
class TNode;
}

// A label expression that does not follow the grammar (an empty one included):
// "Ошибочное выражение: "%s"." with the whole expression text.
class EParseError : public Exception {
  using Exception::Exception;
};

class TAbstractLabelEngine {
 public:
  virtual ~TAbstractLabelEngine() = default;
  virtual bool Evaluate(const TLabelProvider& provider) const = 0;
};

class TLabelEngine : public TAbstractLabelEngine {
 public:
  // Parses `text` into the evaluation tree. Fails with EParseError wherever the grammar meets a
  // token it cannot use, when the text has no tokens, and when a token is left after the
  // expression. Nesting deeper than the stack allows fails with EStackDepthExceeded. The length
  // of the text is not limited here; TLabelExpression limits what authors may write.
  explicit TLabelEngine(AnsiString text);
  ~TLabelEngine() override;

  const AnsiString& Text() const { return text_; }

  // Evaluates the tree against the provider's labels. Errors of the provider pass on.
  bool Evaluate(const TLabelProvider& provider) const override;

 private:
  AnsiString text_;
  std::unique_ptr<labels::TNode> root_;
};

}  // namespace kv
