// The evaluation tree of a parsed label expression.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "persist/AnsiString.h"

namespace kv {
class TLabelProvider;
}

namespace kv::labels {

// Evaluation walks the tree recursively; each level first calls CheckStackDepth, so a tree too
// deep for the stack fails with EStackDepthExceeded instead of overflowing it.
class TNode {
 public:
  virtual ~TNode() = default;
  virtual bool Evaluate(const TLabelProvider& provider) const = 0;
};

// A node over an ordered list of children (owned).
class TCompositeNode : public TNode {
 public:
  void Add(std::unique_ptr<TNode> child) { children_.push_back(std::move(child)); }
  const std::vector<std::unique_ptr<TNode>>& Children() const { return children_; }

 private:
  std::vector<std::unique_ptr<TNode>> children_;
};

// True at the first true child, in order; false when none is (or there are no children).
class TOrNode : public TCompositeNode {
 public:
  bool Evaluate(const TLabelProvider& provider) const override;
};

// False at the first false child, in order; true when none is (or there are no children).
class TAndNode : public TCompositeNode {
 public:
  bool Evaluate(const TLabelProvider& provider) const override;
};

class TNotNode : public TNode {
 public:
  explicit TNotNode(std::unique_ptr<TNode> child) : child_(std::move(child)) {}
  bool Evaluate(const TLabelProvider& provider) const override;

 private:
  std::unique_ptr<TNode> child_;
};

// One label pattern ("*" and "?" are wildcards, StrMatches). Letter case does not count: the
// pattern is kept upper-cased and each label is upper-cased before it is compared. True when
// some label matches; labels are tried in order and the first match ends the search, so a
// provider without labels satisfies no text node.
class TTextNode : public TNode {
 public:
  explicit TTextNode(std::string_view pattern);
  const AnsiString& Pattern() const { return pattern_; }
  bool Evaluate(const TLabelProvider& provider) const override;

 private:
  AnsiString pattern_;
};

}  // namespace kv::labels
