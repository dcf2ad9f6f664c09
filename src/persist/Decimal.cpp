#include "persist/Decimal.h"

#include <algorithm>
#include <cstddef>

namespace kv {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t DigitRun(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end;
}

void DropLeadingZeros(std::string& digits) {
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
}

// The decimal's magnitude as an integer of `scale` fraction digits, without leading zeros.
std::string ScaledMagnitude(const TDecimal& d, std::size_t scale) {
  std::string digits = d.integerDigits + d.fractionDigits;
  digits.append(scale - d.fractionDigits.size(), '0');
  DropLeadingZeros(digits);
  return digits;
}

// Magnitudes are digit strings without leading zeros, so the longer one is the larger.
int CompareMagnitudes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// larger - smaller, where larger >= smaller.
std::string SubtractMagnitudes(const std::string& larger, const std::string& smaller) {
  std::string result(larger.size(), '0');
  int borrow = 0;
  for (std::size_t k = 0; k < larger.size(); ++k) {
    const std::size_t i = larger.size() - 1 - k;
    int digit = larger[i] - '0' - borrow;
    if (k < smaller.size()) digit -= smaller[smaller.size() - 1 - k] - '0';
    borrow = digit < 0 ? 1 : 0;
    result[i] = static_cast<char>('0' + digit + 10 * borrow);
  }
  DropLeadingZeros(result);
  return result;
}

std::string AddMagnitudes(const std::string& a, const std::string& b) {
  const std::size_t n = std::max(a.size(), b.size());
  std::string result(n + 1, '0');
  int carry = 0;
  for (std::size_t k = 0; k < n; ++k) {
    int digit = carry;
    if (k < a.size()) digit += a[a.size() - 1 - k] - '0';
    if (k < b.size()) digit += b[b.size() - 1 - k] - '0';
    carry = digit / 10;
    result[n - k] = static_cast<char>('0' + digit % 10);
  }
  result[0] = static_cast<char>('0' + carry);
  DropLeadingZeros(result);
  return result;
}

}  // namespace

std::optional<TDecimal> ParseDecimal(std::string_view text) {
  TDecimal d;
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    d.negative = text[pos] == '-';
    ++pos;
  }
  const std::size_t integerEnd = DigitRun(text, pos);
  if (integerEnd == pos) return std::nullopt;
  d.integerDigits.assign(text.substr(pos, integerEnd - pos));
  pos = integerEnd;
  if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
    const std::size_t fractionEnd = DigitRun(text, pos + 1);
    if (fractionEnd == pos + 1) return std::nullopt;
    d.fractionDigits.assign(text.substr(pos + 1, fractionEnd - pos - 1));
    pos = fractionEnd;
  }
  if (pos != text.size()) return std::nullopt;
  DropLeadingZeros(d.integerDigits);
  d.fractionDigits.erase(d.fractionDigits.find_last_not_of('0') + 1);
  if (d.IsZero()) d.negative = false;
  return d;
}

bool IsNonNegativeDecimal(std::string_view text) {
  const auto d = ParseDecimal(text);
  return d && !d->negative;
}

bool DecimalsEqualWithin(std::string_view a, std::string_view b, std::string_view tolerance) {
  const auto x = ParseDecimal(a);
  const auto y = ParseDecimal(b);
  const auto t = ParseDecimal(tolerance);
  if (!x || !y || !t) return false;
  if (t->IsZero()) return *x == *y;
  if (t->negative) return false;
  const std::size_t scale =
      std::max({x->fractionDigits.size(), y->fractionDigits.size(), t->fractionDigits.size()});
  const std::string mx = ScaledMagnitude(*x, scale);
  const std::string my = ScaledMagnitude(*y, scale);
  // Of opposite signs the distance is the sum of the magnitudes.
  std::string distance;
  if (x->negative != y->negative)
    distance = AddMagnitudes(mx, my);
  else if (CompareMagnitudes(mx, my) >= 0)
    distance = SubtractMagnitudes(mx, my);
  else
    distance = SubtractMagnitudes(my, mx);
  return CompareMagnitudes(distance, ScaledMagnitude(*t, scale)) <= 0;
}

}  // namespace kv
