// Aliases of the YAML source ("*name" for the value anchored "&name"). The YAML library keeps an
// alias as the very node its anchor marks, so the tree the reader walks is a graph: an alias
// inside the value it names makes a list or map that contains itself, which the reader would
// descend into without end, and a few lines of aliases of aliases stand for millions of values.
// Both fail before the reader starts; an alias that repeats a part a few times is fine.
#pragma once

#include <yaml-cpp/yaml.h>

#include "YamlSourceContext.h"

namespace kv {

// How many values all aliases together may stand for beyond the values written out.
inline constexpr long kMaxValuesOfAliases = 100000;

// Fails with ESourceError at the anchored value of the first alias that lies inside that value,
// or at the value whose repetitions pass kMaxValuesOfAliases.
void CheckAliases(const YAML::Node& root, const TYamlSourceContext& context);

}  // namespace kv
