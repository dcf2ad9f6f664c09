/*
 * The modifier draws the order once and the alterant only replays it, so loading or reapplying the
 * alterant needs no random source. The permutation covers the movable options alone, so its length
 * is their count and not the question's option count.
 */
#include "questions/kvmodShuffle.h"

#include <memory>

#include <fmt/format.h>

#include "model/AlterantList.h"
#include "persist/Assert.h"
#include "persist/BagArrays.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/SecureRandom.h"
#include "questions/TestQuestion.h"

namespace kv {

TkvmodShuffle::TkvmodShuffle() : random_below_([](int32_t n) { return RandomBelow(n); }) {}

void TkvmodShuffle::SetRandomSource(TRandomBelow randomBelow) {
  KV_ASSERT(randomBelow != nullptr);
  random_below_ = std::move(randomBelow);
}

void TkvmodShuffle::SaveToBag(TBagWriter& writer) const {
  TkvModifier::SaveToBag(writer);
  writer.WriteFormat(1);
}

void TkvmodShuffle::LoadFromBag(TBagReader& reader) {
  TkvModifier::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
}

void TkvmodShuffle::Apply(TQuestion& question, TkvAlterantList& alterants) {
  if (!Is<TTestQuestion>(question)) return;
  // Mask kFixedPosition with wanted value 0 counts the options whose flag is clear: five options
  // with one fixed give n = 4 and a permutation of four entries.
  const int n =
      static_cast<TTestQuestion&>(question).CountAnswersWithFlags(TTestAnswer::kFixedPosition, 0);
  // With no movable option or just one there is a single possible order, so nothing is drawn or
  // recorded.
  if (n <= 1) return;
  auto alterant = std::make_unique<TkvaltShuffle>(RandomPermutation(n, random_below_));
  alterants.AddAndApply(std::move(alterant), question);
}

void TkvaltShuffle::SetPermutation(std::vector<int32_t> permutation) {
  p_ = std::move(permutation);
  Changed();
}

void TkvaltShuffle::SaveToBag(TBagWriter& writer) const {
  TkvAlterant::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteInteger(static_cast<int32_t>(p_.size()), "Length(p)");
  for (size_t i = 0; i < p_.size(); ++i) writer.WriteInteger(p_[i], fmt::format("p[{}]", i));
}

void TkvaltShuffle::LoadFromBag(TBagReader& reader) {
  TkvAlterant::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  ReadIntegerArray(reader, p_);
}

void TkvaltShuffle::Apply(TQuestion& question) const {
  KV_ASSERT(Is<TTestQuestion>(question));
  static_cast<TTestQuestion&>(question).ApplyPermutation(p_);
}

}  // namespace kv
