/*
 * Supplies the neutral behaviour of an answer pattern, which matches nothing and replaces nothing,
 * along with the format number that opens a pattern's record and the range check for qualities.
 */
#include "questions/TextPattern.h"

#include <string>

#include <fmt/printf.h>

#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/Exception.h"

namespace kv {

void TTextPattern::SaveToBag(TBagWriter& writer) const { writer.WriteFormat(1); }

void TTextPattern::LoadFromBag(TBagReader& reader) { CheckFormat(reader.ReadFormat() <= 1); }

float TTextPattern::Match(const AnsiString& /*answer*/) const { return 0.0f; }

AnsiString TTextPattern::GetCriterionText() const { return AnsiString(); }

int TTextPattern::ReplaceText(const AnsiString& /*oldText*/, const AnsiString& /*newText*/) {
  return 0;
}

void TTextPattern::SetDefaults() {}

bool TTextPattern::HasDefaultSettings() const { return true; }

// Being static, the check cannot tell which subclass called it, so the caller passes the name for
// the message.
void TTextPattern::CheckQuality(float value, const char* className) {
  // Written so that NaN fails too: every comparison with it is false.
  if (value >= 0.0f && value <= 1.0f) return;
  throw Exception(fmt::sprintf("%s.SetQuality: Invalid argument: \"%g\".", className,
                               static_cast<double>(value)));
}

}  // namespace kv
