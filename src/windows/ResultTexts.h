// The texts of the results window's figures, apart from the window so that their rules can be
// checked on their own.
#pragma once

#include <cstdint>
#include <string_view>

#include <QString>

namespace kv::ResultTexts {

// A date and time (days since 1899-12-30, the time of day as the fraction; the date is the
// integer part, toward zero) as the long date of the locale that `localeText` names, a
// hexadecimal locale identifier after "$" ("$00000419"): "31 декабря 2026 г." for Russian. "???"
// when the locale is not one the program knows or the date cannot be written (not a number, or
// outside the years 1..9999).
QString LongDate(double dateTime, std::string_view localeText);

// round(100 x part), halves to even, followed by "%": 0.5 is "50%".
QString Percent(float part);
// round(100 x part), halves to even, without the sign.
int PercentValue(float part);

// The number with exactly two decimals and "." between the integer and fraction digits (the
// pattern "0.00"), halves away from zero on the number's shortest decimal form: 2.675 is "2.68",
// 3 is "3.00".
QString TwoDecimals(double value);

// Resource string 65230, "%s из %d": the points scored with at most two decimals and no trailing
// zeros ("3.5", "3"), and the total.
QString WeightRightOf(double weightRight, int32_t weightTotal);

}  // namespace kv::ResultTexts
