// Exact decimal numbers written as text, for numeric answers: "1,50" and "1.5" are the same
// number, and a tolerance such as "0,05" is applied without binary rounding. The digit strings
// have no length limit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// A parsed decimal in canonical form: the integer digits without leading zeros and the fraction
// digits without trailing zeros (both empty for zero), so two texts of the same number give
// equal values. Zero is never negative.
struct TDecimal {
  bool negative = false;
  std::string integerDigits;
  std::string fractionDigits;

  bool IsZero() const { return integerDigits.empty() && fractionDigits.empty(); }
  bool operator==(const TDecimal&) const = default;
};

// decimal -> [ "+" | "-" ] digit { digit } [ ( "." | "," ) digit { digit } ]
// Nothing else is accepted: no spaces, no exponent, no separator without digits on both sides.
// Returns nothing when the text does not match.
std::optional<TDecimal> ParseDecimal(std::string_view text);

// The text is a decimal and not negative (zero, written "-0" too, included).
bool IsNonNegativeDecimal(std::string_view text);

// |a - b| <= tolerance in exact decimal arithmetic; with a zero tolerance, a and b are the same
// number. False when the tolerance is negative or any of the three texts is not a decimal.
bool DecimalsEqualWithin(std::string_view a, std::string_view b, std::string_view tolerance);

}  // namespace kv
