/*
 * Splits, joins, replaces and measures byte strings, and turns doubles into display text. Number
 * formatting is a pipeline: the value becomes a digit string with a decimal exponent, is rounded
 * in that decimal form, and is then laid out in fixed or exponent notation. Rounding digits
 * instead of the binary value is what makes halves behave as a reader of the decimal expects. The
 * remaining functions keep no state and depend on each other only where space normalizing reuses
 * the splitter.
 */
#include "persist/TextUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "persist/Assert.h"
#include "persist/Cp1251.h"
#include "persist/Exception.h"
#include "persist/PersistStrings.h"

namespace kv {

namespace {

// A double carries 15 significant decimal digits faithfully; the rest is binary noise that a
// user should not see ("0,30000000000000004").
constexpr int kSignificantDigits = 15;

// A decimal magnitude: digits without leading zeros (none for zero) and the power of ten of
// the first digit, so 0.0125 is {"125", -2}.
struct TDigits {
  std::string digits;
  int exponent = 0;
};

// The shortest digits that read back as the same double, i.e. the number as it was written.
TDigits ShortestDigits(double magnitude) {
  // The shortest scientific form of a double needs at most 24 characters, as in
  // "-2.2250738585072014e-308", so 64 cannot overflow.
  std::array<char, 64> buffer;
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                       std::chars_format::scientific);
  KV_ASSERT(ec == std::errc());
  const std::string_view text(buffer.data(), static_cast<size_t>(end - buffer.data()));
  // 0.0125 is written as "1.25e-02": dropping the point leaves digits "125", and the part after
  // the "e" gives exponent -2. Infinities and NaN have no such form and must be handled by the
  // caller.
  const auto e = text.find('e');
  TDigits d;
  for (const char c : text.substr(0, e))
    if (c != '.') d.digits += c;
  const std::string_view exponent = text.substr(e + 1);
  // from_chars does not accept a leading plus sign, which to_chars does write, as in "1e+15".
  const char* first = exponent.data() + (exponent.front() == '+' ? 1 : 0);
  std::from_chars(first, exponent.data() + exponent.size(), d.exponent);
  // Zero arrives as "0" and ends up empty here, since npos + 1 is 0 and the erase then takes
  // everything. Callers test for the empty string to recognize zero.
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  return d;
}

// Keeps `count` significant digits, rounding halves away from zero as the Windows number
// formats do (2,125 shows as 2,13 with two decimals). A count of zero or less keeps nothing,
// except that a dropped first digit of 5 or more rounds up to one unit of the kept place.
void RoundToDigits(TDigits& d, int count) {
  std::string& digits = d.digits;
  if (digits.empty() || count >= static_cast<int>(digits.size())) return;
  // The first digit lies more than one place below the last kept one, so it cannot round up:
  // 0.0009 with two decimals has count -1.
  if (count < 0) {
    digits.clear();
    return;
  }
  const auto kept = static_cast<size_t>(count);
  // One digit decides, because the string is an exact decimal: "2125" cut to 3 digits sees the 5
  // and becomes "213".
  const bool up = digits[kept] >= '5';
  digits.resize(kept);
  if (up) {
    size_t k = kept;
    while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
    // When a digit below 9 remains, it absorbs the carry. Otherwise all kept digits were nines, or
    // none were kept, and a new leading 1 raises the exponent: 9.99 cut to two digits goes "99",
    // "00", "100" and finally "1" with exponent 1. With count 0, 0.005 at two decimals becomes "1"
    // with exponent -2, that is 0.01.
    if (k > 0) {
      ++digits[k - 1];
    } else {
      digits.insert(digits.begin(), '1');
      ++d.exponent;
    }
  }
  digits.erase(digits.find_last_not_of('0') + 1);
}

// The general form of a number too large for fixed notation: "1E15", "1,5E20".
AnsiString ExponentForm(const TDigits& d, char separator) {
  // Needs at least one digit; FormatNumber returns "0" for an empty string before it gets here.
  AnsiString text(1, d.digits[0]);
  if (d.digits.size() > 1) {
    text += separator;
    text.append(d.digits, 1);
  }
  text += 'E';
  text += std::to_string(d.exponent);
  return text;
}

AnsiString FixedForm(const TDigits& d, char separator) {
  // Below one, the zeros after the separator number one less than the exponent's size: {"125", -2}
  // gets one zero and reads 0,0125.
  if (d.exponent < 0) {
    return AnsiString("0") + separator + AnsiString(static_cast<size_t>(-d.exponent - 1), '0') +
           d.digits;
  }
  // Exponent 3 means four integer digits, so "12" is padded to 1200 without a separator, while
  // "12345" is split into 1234 and 5.
  const auto integerDigits = static_cast<size_t>(d.exponent) + 1;
  if (d.digits.size() <= integerDigits)
    return d.digits + AnsiString(integerDigits - d.digits.size(), '0');
  return d.digits.substr(0, integerDigits) + separator + d.digits.substr(integerDigits);
}

}  // namespace

void SplitText(std::string_view text, char separator, TStrings& list) {
  for (;;) {
    const auto at = text.find(separator);
    // With no separator left, `at` is npos and substr takes the whole remainder, so the last piece
    // is stored before the return.
    list.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return;
    text.remove_prefix(at + 1);
  }
}

AnsiString NormalizeSpaces(std::string_view text) {
  AnsiString result;
  TStrings words;
  SplitText(text, ' ', words);
  for (const AnsiString& word : words) {
    // Leading, trailing and repeated spaces show up as empty pieces; skipping them does both the
    // trimming and the collapsing.
    if (word.empty()) continue;
    if (!result.empty()) result += ' ';
    result += word;
  }
  return result;
}

AnsiString RemoveChar(std::string_view text, char c) {
  AnsiString result;
  result.reserve(text.size());
  for (const char x : text)
    if (x != c) result += x;
  return result;
}

TReplaceResult ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText,
                          bool exact) {
  TReplaceResult result;
  if (oldText.empty()) {
    result.text = text;
    return result;
  }
  // Upper-casing maps each code to one code, so positions in the folded copies are positions in
  // the original text.
  const AnsiString foldedText = exact ? AnsiString() : Cp1251::UpperCase(text);
  const AnsiString foldedOld = exact ? AnsiString() : Cp1251::UpperCase(oldText);
  const std::string_view haystack = exact ? text : std::string_view(foldedText);
  const std::string_view needle = exact ? oldText : std::string_view(foldedOld);
  size_t from = 0;
  for (auto at = haystack.find(needle); at != std::string_view::npos;
       at = haystack.find(needle, from)) {
    result.text.append(text.substr(from, at - from));
    result.text.append(newText);
    ++result.count;
    // The search resumes after the match in the source text, so inserted text is not searched
    // again: replacing "aa" by "b" in "aaa" gives "ba" with a count of 1.
    from = at + needle.size();
  }
  result.text.append(text.substr(from));
  return result;
}

bool HasNonBlank(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) > 32; });
}

bool AllCharsAre(std::string_view text, char c) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [c](char x) { return x == c; });
}

AnsiString Ellipsis(std::string_view text, int maxLength) {
  // The sign test comes first because a negative limit cast to size_t would become huge and let
  // any text pass as fitting.
  if (maxLength >= 0 && text.size() <= static_cast<size_t>(maxLength)) return AnsiString(text);
  if (maxLength < 4) return AnsiString();
  AnsiString cut(text.substr(0, static_cast<size_t>(maxLength - 3)));
  // Dots already at the cut count toward the three. "abc.defgh" with limit 7 is cut to "abc.", has
  // one dot and gets two more, giving "abc...". If the cut is all dots, npos + 1 is 0 and its
  // whole length counts.
  const size_t dots = cut.size() - std::min(cut.size(), cut.find_last_not_of('.') + 1);
  cut.append(3 - std::min<size_t>(dots, 3), '.');
  return cut;
}

AnsiString FormatNumber(double x, int maxDecimals, char separator) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  maxDecimals = std::clamp(maxDecimals, 0, 20);
  TDigits d = ShortestDigits(std::fabs(x));
  // Significant digits to keep are the integer digits plus the decimals: 1234.5678 with two
  // decimals has exponent 3, keeps 6 and becomes 1234.57. The cap of 15 wins for long numbers.
  RoundToDigits(d, std::min(kSignificantDigits, d.exponent + 1 + maxDecimals));
  if (d.digits.empty()) return "0";  // also what rounds to zero: never "-0"
  const AnsiString sign = x < 0 ? "-" : "";
  // Tested after rounding, which can raise the exponent: 999999999999999.9 rounds up to "1E15".
  if (d.exponent >= kSignificantDigits) return sign + ExponentForm(d, separator);
  return sign + FixedForm(d, separator);
}

AnsiString ValueOf(std::string_view line) {
  const auto at = line.find('=');
  return at == std::string_view::npos ? AnsiString() : AnsiString(line.substr(at + 1));
}

AnsiString NameOf(std::string_view line) { return AnsiString(line.substr(0, line.find('='))); }

bool StringListsEqual(const TStrings& a, const TStrings& b) { return a == b; }

void AssignStrings(const TStrings& source, TStrings& target) {
  if (&source != &target) target = source;
}

AnsiString ShiftRegexBackReferences(std::string_view pattern) {
  AnsiString result;
  result.reserve(pattern.size());
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '(' && pattern.substr(i + 1, 2) == "?#") {
      const auto close = pattern.find(')', i + 3);
      // An unclosed comment group runs to the end of the pattern and is copied whole.
      const size_t end = close == std::string_view::npos ? pattern.size() : close + 1;
      result.append(pattern.substr(i, end - i));
      i = end;
    } else if (c == '\\' && i + 1 < pattern.size()) {
      const char next = pattern[i + 1];
      if (next == '9')
        throw Exception(std::string(ResStr(PersistStr::BackReferenceNineUnsupported)));
      // Both characters are consumed together, so an escaped backslash cannot lend its second half
      // to a following digit. A lone backslash at the very end takes the last branch and is
      // copied.
      result += c;
      result += next >= '1' && next <= '8' ? static_cast<char>(next + 1) : next;
      i += 2;
    } else {
      result += c;
      ++i;
    }
  }
  return result;
}

void SplitWords(std::string_view text, char separator, bool withTexts,
                std::vector<TWordPiece>& list) {
  size_t start = 0;
  while (start < text.size()) {
    // The first loop may take nothing, but then the second takes at least one separator, so every
    // pass advances. "ab  cd" gives "ab  " at 1 and "cd" at 5.
    size_t end = start;
    while (end < text.size() && text[end] != separator) ++end;
    while (end < text.size() && text[end] == separator) ++end;
    TWordPiece piece;
    piece.start = static_cast<int>(start) + 1;
    if (withTexts) piece.text.assign(text.substr(start, end - start));
    list.push_back(std::move(piece));
    start = end;
  }
}

TRangeIntersection IntersectRanges(int a1, int b1, int a2, int b2) {
  const int start = std::max(a1, a2);
  // Ends are inclusive, so 1..5 and 5..9 meet in 5..5.
  const int end = std::min(b1, b2);
  if (a1 > b1 || a2 > b2 || start > end) return {};
  return {true, start, end};
}

char DisplayDecimalSeparator() {
  const std::string_view text = ResStr(PersistStr::DecimalSeparator);
  KV_ASSERT(text.size() == 1);
  return text[0];
}

}  // namespace kv
