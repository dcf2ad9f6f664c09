/*
 * Checks decimal numbers held as text: parsing into a sign and digit strings, the test for a
 * non-negative value, and comparison within a tolerance. Tables pair inputs with expected results,
 * and a further test uses 60-digit numbers to show that no digit is rounded away. Comma and point
 * both serve as the decimal separator.
 */
#include "persist/Decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace kv {
namespace {

// The expected value holds a negative flag, the integer digits without leading zeros and the
// fraction digits without trailing zeros, so -0,50 becomes true, empty, 5. Zero has both parts
// empty and no sign. For invalid text the value is not looked at.
struct TParseCase {
  const char* text;
  bool valid;
  TDecimal value;
};

const TParseCase kParseCases[] = {
    {"-0,50", true, {true, "", "5"}},
    {"+12.340", true, {false, "12", "34"}},
    {"007", true, {false, "7", ""}},
    {"000", true, {false, "", ""}},
    {"-0", true, {false, "", ""}},
    {"-0.000", true, {false, "", ""}},
    {"10.01", true, {false, "10", "01"}},
    {"", false, {}},
    {"-", false, {}},
    {".5", false, {}},
    {",5", false, {}},
    {"5.", false, {}},
    {"-.5", false, {}},
    {"1 2", false, {}},
    {" 12", false, {}},
    {"12 ", false, {}},
    {"1e5", false, {}},
    {"1.2.3", false, {}},
    {"1,2,", false, {}},
    {"+-1", false, {}},
    {"0x1F", false, {}},
};

TEST(DecimalTest, ParseDecimal) {
  for (const TParseCase& c : kParseCases) {
    const auto parsed = ParseDecimal(c.text);
    // Has to be fatal: going on after a mismatch could dereference an empty optional.
    ASSERT_EQ(c.valid, parsed.has_value()) << c.text;
    if (c.valid) {
      EXPECT_EQ(c.value, *parsed) << c.text;
    }
  }
}

TEST(DecimalTest, IsNonNegativeDecimal) {
  EXPECT_TRUE(IsNonNegativeDecimal("0"));
  // Zero loses its sign, so -0,0 counts as non-negative.
  EXPECT_TRUE(IsNonNegativeDecimal("-0,0"));
  EXPECT_TRUE(IsNonNegativeDecimal("+0.05"));
  EXPECT_FALSE(IsNonNegativeDecimal("-0.05"));
  EXPECT_FALSE(IsNonNegativeDecimal("0.05 "));
  EXPECT_FALSE(IsNonNegativeDecimal(""));
}

struct TWithinCase {
  const char* a;
  const char* b;
  const char* tolerance;
  bool equal;
};

const std::string k60Digits(60, '9');

TEST(DecimalTest, DecimalsEqualWithin) {
  // The tolerance is inclusive: 1.25 and 1.3 lie exactly 0.05 apart and match at 0.05 but not at
  // 0.049. A negative tolerance gives false even for equal numbers, and so does text that does not
  // parse.
  const TWithinCase cases[] = {
      {"1.25", "1.3", "0.05", true},
      {"1.25", "1.3", "0.049", false},
      {"1,3", "1.25", "0,05", true},
      {"1.50", "1,5", "0", true},
      {"-0", "0,0", "0", true},
      {"000", "0", "0.000", true},
      {"1.5", "1.50001", "0", false},
      {"-1.5", "1.5", "0", false},
      // Opposite signs: the distance is the sum of the magnitudes.
      {"0.01", "-0.01", "0.02", true},
      {"-0.01", "0.01", "0.019", false},
      {"-3", "-2.5", "0.5", true},
      {"-3", "-2.5", "0.4", false},
      {"100", "99.99", "0,01", true},
      {"99.99", "100", "0,00999", false},
      {"2", "2", "-0.1", false},
      {"2", "2", "-0", true},
      {"2", "x", "1", false},
      {"2", "2", "", false},
      {"1,2", "1.2", "0,0.1", false},
  };
  for (const TWithinCase& c : cases)
    EXPECT_EQ(c.equal, DecimalsEqualWithin(c.a, c.b, c.tolerance))
        << c.a << " " << c.b << " " << c.tolerance;
}

// No digit limit: 60-digit numbers that no binary type could tell apart.
TEST(DecimalTest, DecimalsEqualWithinHasNoDigitLimit) {
  const std::string big = k60Digits + ".5";                      // 99...9.5
  const std::string bigger = "1" + std::string(60, '0') + ".4";  // 100...0.4
  // The values are 10^60 - 0.5 and 10^60 + 0.4, exactly 0.9 apart, so 0.9 just suffices and 0.89
  // does not.
  EXPECT_TRUE(DecimalsEqualWithin(big, bigger, "0.9"));
  EXPECT_FALSE(DecimalsEqualWithin(big, bigger, "0.89"));
  EXPECT_TRUE(DecimalsEqualWithin(big, big, "0"));
  EXPECT_FALSE(DecimalsEqualWithin(big, k60Digits + ".50001", "0"));
  const std::string tiny = "0." + std::string(59, '0') + "1";
  // substr drops the leading 0 of tiny, leaving the point, 59 zeros and the 1, so the second
  // number is 1 + 10^-60.
  EXPECT_TRUE(DecimalsEqualWithin("1", "1" + tiny.substr(1), tiny));
  EXPECT_FALSE(DecimalsEqualWithin("1", "1." + std::string(59, '0') + "2", tiny));
  // -(10^60 - 1) and 10^60 - 1 are 2 * 10^60 - 2 = 199...98 apart.
  const std::string distance = "1" + std::string(59, '9') + "8";
  const std::string justShort = "1" + std::string(59, '9') + "7.9";
  EXPECT_TRUE(DecimalsEqualWithin("-" + k60Digits, k60Digits, distance));
  EXPECT_FALSE(DecimalsEqualWithin("-" + k60Digits, k60Digits, justShort));
}

}  // namespace
}  // namespace kv
