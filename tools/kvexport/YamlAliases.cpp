#include "YamlAliases.h"

#include <unordered_map>
#include <vector>

#include <fmt/format.h>

namespace kv {

namespace {

class TAliasCheck {
 public:
  explicit TAliasCheck(const TYamlSourceContext& context) : c_(context) {}

  void Visit(const YAML::Node& node) {
    bool again = false;
    TVisit& visit = Find(node, again);
    if (again) {
      if (visit.open)
        c_.Fail(node, "an alias stands for a list or map that contains the alias itself");
      if (++repeated_ > kMaxValuesOfAliases)
        c_.Fail(node, fmt::format("the aliases of the source stand for more than {} values; "
                                  "write the repeated parts out or repeat them fewer times",
                                  kMaxValuesOfAliases));
    }
    if (!node.IsSequence() && !node.IsMap()) return;
    visit.open = true;
    if (node.IsSequence()) {
      for (const YAML::Node& item : node) Visit(item);
    } else {
      for (const auto& entry : node) {
        Visit(entry.first);
        Visit(entry.second);
      }
    }
    // `visit` may have moved while the children were added.
    bool unused = false;
    Find(node, unused).open = false;
  }

 private:
  struct TVisit {
    YAML::Node node;
    bool open = false;  // a list or map being walked: the node is among its own contents
  };

  // The record of the node; `again` tells whether it was walked before. Nodes are told apart by
  // their place in the text first, which few share.
  TVisit& Find(const YAML::Node& node, bool& again) {
    std::vector<TVisit>& atPlace = visits_[node.Mark().pos];
    for (TVisit& visit : atPlace)
      if (visit.node.is(node)) {
        again = true;
        return visit;
      }
    again = false;
    return atPlace.emplace_back(TVisit{node});
  }

  const TYamlSourceContext& c_;
  std::unordered_map<int, std::vector<TVisit>> visits_;
  long repeated_ = 0;  // values walked once more, for an alias
};

}  // namespace

void CheckAliases(const YAML::Node& root, const TYamlSourceContext& context) {
  TAliasCheck(context).Visit(root);
}

}  // namespace kv
