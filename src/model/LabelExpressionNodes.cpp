/*
 * Evaluates the tree from the root down to label comparisons, where Or and And nodes stop at the
 * first child that settles the result.
 */
#include "model/LabelExpressionNodes.h"

#include "model/LabelProvider.h"
#include "model/StrMatches.h"
#include "persist/Cp1251.h"
#include "persist/StackDepth.h"

namespace kv::labels {

bool TOrNode::Evaluate(const TLabelProvider& provider) const {
  CheckStackDepth();
  for (const auto& child : Children())
    if (child->Evaluate(provider)) return true;
  return false;
}

bool TAndNode::Evaluate(const TLabelProvider& provider) const {
  CheckStackDepth();
  for (const auto& child : Children())
    if (!child->Evaluate(provider)) return false;
  return true;
}

bool TNotNode::Evaluate(const TLabelProvider& provider) const {
  CheckStackDepth();
  // Negation also covers a provider without labels: "-A" is then true, because the text node below
  // is false.
  return !child_->Evaluate(provider);
}

// Upper-casing the pattern once here leaves only the labels to convert during evaluation.
TTextNode::TTextNode(std::string_view pattern) : pattern_(Cp1251::UpperCase(pattern)) {}

bool TTextNode::Evaluate(const TLabelProvider& provider) const {
  const int count = provider.Count();
  for (int i = 0; i < count; ++i)
    if (StrMatches(pattern_, Cp1251::UpperCase(provider.Get(i)), 1)) return true;
  return false;
}

}  // namespace kv::labels
