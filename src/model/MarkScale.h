// TkvMarkScale: how the share of the total weight answered right turns into a mark ("5", "4",
// "зачтено"). An ordered list of at most 20 items, each a mark text and the lowest share that
// earns it. After every successful change the first bound is 0, bounds never decrease and none
// exceeds 1. An empty scale is valid and means "no mark".
//
// Bag record "kvMarkScale": "FMT" 1; "INT" "ItemCount" N; then for each item "STR" "Marks[%d]"
// and "SGL" "Bounds[%d]", alternating.
#pragma once

#include <vector>

#include "persist/AnsiString.h"
#include "persist/Interfaces.h"
#include "persist/VersionedObject.h"

namespace kv {

struct TMarkScaleItem {
  AnsiString mark;
  float bound = 0;

  bool operator==(const TMarkScaleItem&) const = default;
};

class TkvMarkScale : public TVersionedObjectEx, public IBagStorable {
  KV_CLASS(TkvMarkScale, TVersionedObjectEx)

 public:
  static constexpr int kMaxItems = 20;

  int Count() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  const std::vector<TMarkScaleItem>& Items() const { return items_; }

  // Replaces the items and raises Changed when the list is a valid scale; otherwise fails with
  // resource string 65220 "Ошибочная шкала оценивания." and changes nothing. Invalid: more than
  // 20 items, a first bound other than 0, a later bound below the one before it or above 1.
  void SetItems(std::vector<TMarkScaleItem> items);

  // The index of the last item whose bound is not above `share`, item 0 being the floor; -1 for
  // an empty scale.
  int MarkIndexFor(float share) const;
  // The mark text of MarkIndexFor(share); empty for an empty scale.
  AnsiString MarkFor(float share) const;

  void Save(TBagWriter& writer) const override;
  // Reads formats 0 and 1 and passes the stored items through SetItems, so a stored scale that
  // breaks the rules fails the load.
  void Load(TBagReader& reader) override;

 private:
  std::vector<TMarkScaleItem> items_;
};

}  // namespace kv
