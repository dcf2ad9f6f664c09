// Whole-object copying and comparison through bag records: CloneObject and ObjectsEqual of a
// document tree of 1,000 nested records (10 children of 10 children of 10 leaves, plus the
// intermediate levels), each carrying a few values as the model's objects do.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"
#include "persist/StoredObject.h"

namespace {

class TNode : public kv::TStoredObject {
  KV_CLASS(TNode, kv::TStoredObject)

 public:
  // The order of the writes is the record's layout: LoadFromBag passes no names, so a field added
  // or moved here needs the same change there.
  void SaveToBag(kv::TBagWriter& writer) const override {
    TStoredObject::SaveToBag(writer);
    writer.WriteFormat(1);
    writer.WriteInteger(weight, "Weight");
    writer.WriteString(text, "Text");
    writer.WriteDouble(grade, "Grade");
    // The count precedes the children because the loader uses it as its loop bound; a leaf writes
    // 0, which ends the recursion.
    writer.WriteInteger(static_cast<int32_t>(children.size()), "Count");
    for (size_t i = 0; i < children.size(); ++i)
      writer.WriteObject(*children[i], fmt::format("Children[{}]", i));
  }
  void LoadFromBag(kv::TBagReader& reader) override {
    TStoredObject::LoadFromBag(reader);
    // Raising the number written by SaveToBag means raising this bound too.
    kv::CheckFormat(reader.ReadFormat() <= 1);
    weight = reader.ReadInteger();
    text = reader.ReadString();
    grade = reader.ReadDouble();
    // Loading replaces the children a node already holds instead of appending to them.
    children.clear();
    const int32_t count = reader.ReadInteger();
    for (int32_t i = 0; i < count; ++i) {
      children.push_back(std::make_unique<TNode>());
      reader.ReadObject(*children.back());
    }
  }

  int32_t weight = 1;
  kv::AnsiString text = "\xC2\xEE\xEF\xF0\xEE\xF1 \xEE \xF1\xEE\xE4\xE5\xF0\xE6\xE8\xEC\xEE\xEC";
  double grade = 0.5;
  std::vector<std::unique_ptr<TNode>> children;
};

// 1 + 9 + 90 + 900 = 1,000 records.
std::unique_ptr<TNode> Tree() {
  auto root = std::make_unique<TNode>();
  // Nine here, not ten, leaves room for the root and the upper levels: ten would give 1 + 10 + 100
  // + 1,000 = 1,111 records.
  for (int i = 0; i < 9; ++i) {
    auto& a = root->children.emplace_back(std::make_unique<TNode>());
    for (int j = 0; j < 10; ++j) {
      auto& b = a->children.emplace_back(std::make_unique<TNode>());
      for (int k = 0; k < 10; ++k) b->children.push_back(std::make_unique<TNode>());
    }
  }
  return root;
}

void BM_CloneObject(benchmark::State& state) {
  const auto tree = Tree();
  // The copy is a temporary, so the measured time includes freeing it.
  for (auto _ : state) benchmark::DoNotOptimize(kv::CloneObject(*tree));
  // The 1,000 must match the node count of Tree, or the items rate is wrong.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CloneObject)->Unit(benchmark::kMicrosecond);

void BM_ObjectsEqual(benchmark::State& state) {
  // Two separately built trees with equal values leave no difference at which a comparison could
  // stop early.
  const auto a = Tree();
  const auto b = Tree();
  for (auto _ : state) benchmark::DoNotOptimize(kv::ObjectsEqual(*a, *b));
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ObjectsEqual)->Unit(benchmark::kMicrosecond);

}  // namespace
