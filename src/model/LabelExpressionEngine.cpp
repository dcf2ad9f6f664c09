/*
 * Turns label expression text into a tree of nodes and evaluates that tree on request. The
 * engine's constructor runs a short-lived parser whose rule functions call each other from the
 * loosest operator to the tightest, pulling tokens one at a time. Parentheses lead back to the top
 * rule, and a syntax error ends the parse with an exception that quotes the whole text.
 */
#include "model/LabelExpressionEngine.h"

#include <string>
#include <utility>

#include <fmt/printf.h>

#include "model/LabelExpressionNodes.h"
#include "model/LabelExpressionTokenizer.h"
#include "model/ModelStrings.h"
#include "persist/Cp1251.h"
#include "persist/StackDepth.h"

namespace kv {

namespace {

using labels::TTokenKind;

// Recursive descent over the tokenizer; each rule function expects the tokenizer at the rule's
// first token and leaves it after the rule's last one.
class TLabelParser {
 public:
  explicit TLabelParser(const AnsiString& text) : text_(text), tokens_(text) {}

  std::unique_ptr<labels::TNode> Parse() {
    std::unique_ptr<labels::TNode> root = ParseExpression();
    // The rules stop quietly at a token they cannot use, so "A )" parses A and is rejected only
    // here.
    if (!tokens_.AtEnd()) RaiseSyntaxError();
    return root;
  }

 private:
  [[noreturn]] void RaiseSyntaxError() const {
    throw EParseError(
        fmt::sprintf(std::string(ResStr(ModelStr::InvalidExpression)), Cp1251::ToUtf8(text_)));
  }

  // Expression = Or
  std::unique_ptr<labels::TNode> ParseExpression() {
    // Rules recurse only through parentheses, which pass here, so one check per nesting level is
    // enough.
    CheckStackDepth();
    return ParseOr();
  }

  // Or = And { OR And }
  std::unique_ptr<labels::TNode> ParseOr() {
    std::unique_ptr<labels::TNode> first = ParseAnd();
    // A lone operand is returned without a wrapper: "A" becomes a bare text node.
    if (!tokens_.CurrentIs(TTokenKind::Or)) return first;
    auto node = std::make_unique<labels::TOrNode>();
    node->Add(std::move(first));
    while (tokens_.CurrentIs(TTokenKind::Or)) {
      tokens_.Next();
      node->Add(ParseAnd());
    }
    return node;
  }

  // The tokens that can begin another term; "|", ")" and the end of the text therefore close an
  // And.
  bool StartsNot() const {
    return tokens_.CurrentIs(TTokenKind::Not) || tokens_.CurrentIs(TTokenKind::Text) ||
           tokens_.CurrentIs(TTokenKind::OpeningParenthesis);
  }

  // And = Not { Not }, continuing while the current token can start a Not
  std::unique_ptr<labels::TNode> ParseAnd() {
    // For "A (B | C) -D" this gives one And node with three children: A, an Or of B and C, and a
    // Not of D.
    std::unique_ptr<labels::TNode> first = ParseNot();
    if (!StartsNot()) return first;
    auto node = std::make_unique<labels::TAndNode>();
    node->Add(std::move(first));
    while (StartsNot()) node->Add(ParseNot());
    return node;
  }

  // Not = NOT Primary | Primary
  std::unique_ptr<labels::TNode> ParseNot() {
    if (!tokens_.CurrentIs(TTokenKind::Not)) return ParsePrimary();
    tokens_.Next();
    return std::make_unique<labels::TNotNode>(ParsePrimary());
  }

  // Primary = TEXT | "(" Expression ")"
  std::unique_ptr<labels::TNode> ParsePrimary() {
    if (tokens_.CurrentIs(TTokenKind::Text)) {
      // The node must be built before Next, which destroys the current token. The cast relies on
      // the kind check above.
      auto node = std::make_unique<labels::TTextNode>(
          static_cast<const labels::TTextToken*>(tokens_.Current())->Text());
      tokens_.Next();
      return node;
    }
    // Also reached when an operand is missing, as in "A |", "()" or an empty text.
    if (!tokens_.CurrentIs(TTokenKind::OpeningParenthesis)) RaiseSyntaxError();
    tokens_.Next();
    std::unique_ptr<labels::TNode> inner = ParseExpression();
    if (!tokens_.CurrentIs(TTokenKind::ClosingParenthesis)) RaiseSyntaxError();
    tokens_.Next();
    return inner;
  }

  const AnsiString& text_;
  labels::TLabelTokenizer tokens_;
};

}  // namespace

TLabelEngine::TLabelEngine(AnsiString text) : text_(std::move(text)) {
  // Parses the stored member, since the parameter has already been moved from.
  root_ = TLabelParser(text_).Parse();
}

TLabelEngine::~TLabelEngine() = default;

bool TLabelEngine::Evaluate(const TLabelProvider& provider) const {
  return root_->Evaluate(provider);
}

}  // namespace kv
