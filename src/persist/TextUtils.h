// Text helpers shared by the model, the answer checks and the views. Texts are Windows-1251
// bytes (AnsiString); positions are 1-based where the result is meant for the user or for
// character positions of the model, as noted.
#pragma once

#include <string_view>
#include <vector>

#include "persist/AnsiString.h"

namespace kv {

// Appends to `list` every piece of `text` between separators, empty pieces included: "a,,b"
// gives "a", "", "b", and an empty text gives one empty piece.
void SplitText(std::string_view text, char separator, TStrings& list);

// The words between spaces joined with single spaces: trims and collapses runs of the space
// character; tabs and other white space are kept as they are.
AnsiString NormalizeSpaces(std::string_view text);

// The text without any occurrence of c.
AnsiString RemoveChar(std::string_view text, char c);

struct TReplaceResult {
  AnsiString text;
  int count = 0;  // the replacements made
};

// Replaces every occurrence of `oldText` from left to right, without overlaps. When `exact` is
// false, letters match in either case (the Windows-1251 case rules). An empty `oldText`
// replaces nothing.
TReplaceResult ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText,
                          bool exact);

// Some character has a code above 32 (the text is not empty or blank).
bool HasNonBlank(std::string_view text);

// The text is not empty and every character is c.
bool AllCharsAre(std::string_view text, char c);

// The text cut to `maxLength` characters for a caption: unchanged when it fits; empty when it
// does not and maxLength < 4; otherwise the first maxLength - 3 characters followed by as many
// dots as make it end in three dots.
AnsiString Ellipsis(std::string_view text, int maxLength);

// The number in fixed notation with at most `maxDecimals` fraction digits (clamped to 0..20)
// and at most 15 significant digits, trailing zeros and a trailing separator removed, with
// `separator` between the integer and fraction digits and no thousands separators. The number is
// taken as the shortest decimal that reads back as the same double (0.285 is 0,285, not
// 0,28499999999999998) and rounded with halves away from zero: 2.125 with two decimals is
// "2,13", -0.005 is "-0,01". A value that rounds to zero is "0", never "-0". A number that
// needs more than 15 integer digits keeps the exponent form ("1E15", "-1,5E20"); NaN and the
// infinities are "NAN", "INF" and "-INF". Nothing here depends on the process locale.
AnsiString FormatNumber(double x, int maxDecimals, char separator);

// The parts of a line "name=value" after and before the first "=". A line without "=" is all
// name with an empty value.
AnsiString ValueOf(std::string_view line);
AnsiString NameOf(std::string_view line);

// Same count and the same strings in the same order (case-sensitive).
bool StringListsEqual(const TStrings& a, const TStrings& b);

// Makes `target` a copy of `source` (assigning a list to itself leaves it as it is).
void AssignStrings(const TStrings& source, TStrings& target);

// Prepares a regular expression for being wrapped in one more group, which renumbers its groups:
// every back reference \1 .. \8 becomes \2 .. \9. A \9 cannot be shifted and fails with an
// Exception "Ссылка "\9" не поддерживается.". A backslash pair is one unit, so "\\1" (an
// escaped backslash and a digit) is left alone, as is \0. Text inside a comment group, from
// "(?#" up to the next ")", is left alone.
AnsiString ShiftRegexBackReferences(std::string_view pattern);

struct TWordPiece {
  int start = 0;    // 1-based position of the piece's first character
  AnsiString text;  // the piece itself, or empty when the texts were not asked for
};

// Cuts the text for word wrapping: each piece is a run of non-separator characters followed by
// the separators after it; a leading run of separators is a piece of its own. Appends one entry
// per piece to `list`, with the piece's text only when `withTexts` is set. An empty text appends
// nothing.
void SplitWords(std::string_view text, char separator, bool withTexts,
                std::vector<TWordPiece>& list);

struct TRangeIntersection {
  bool meet = false;
  int start = 0;
  int end = -1;
};

// The intersection of the closed ranges a1..b1 and a2..b2. When either range is empty (its end
// before its start) or they do not meet: meet = false, start = 0, end = -1.
TRangeIntersection IntersectRanges(int a1, int b1, int a2, int b2);

// The decimal separator of numbers shown to the user: ",".
char DisplayDecimalSeparator();

}  // namespace kv
