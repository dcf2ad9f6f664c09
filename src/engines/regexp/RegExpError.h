// The errors of the answer-pattern regular expressions: the Russian texts of compile errors with
// the place in the author's expression, and the English texts of matching failures.
#pragma once

#include <string>

#include "persist/Exception.h"

namespace kv {

// Raised by TRegExpEngine: when an expression cannot be compiled, what() is the Russian text of
// the condition followed by " (позиция N)", N being the 1-based character position in the
// author's expression; when matching fails (not "no match", but the engine giving up), what()
// is an English text without a position.
class ERegExpError : public Exception {
  using Exception::Exception;
};

// The compile error conditions of the expression syntax.
enum class TRegExpErrorCode {
  NoExpression,             // "Не задано выражение"
  ExpressionTooLong,        // "Слишком длинное выражение"
  TooManyBrackets,          // "Слишком много скобок"
  UnmatchedBrackets,        // a "(" without its ")"
  UnexpectedBrackets,       // a ")" that closes nothing
  EmptyRepeatOperand,       // "*", "+" or "{n,}" applied to what can match the empty text
  NestedRepeaters,          // a repeater directly after a repeater: "a**", "a+?+", "a{2}*"
  BadHexNumber,             // \x without two hex digits, \x{} empty, unclosed or above FF
  InvalidRange,             // [z-a], or a class escape such as \d as the end of a range
  TrailingBackslash,        // "\" as the last character
  UnmatchedSquareBrackets,  // a "[" without its "]"
  InternalError,            // an engine failure the syntax check did not foresee
  NothingToRepeat,          // a repeater with no operand: "*a", "a|+", "(?i)*"
  NumberTooBig,             // a repeat count above 65535
  BracesMinGreaterThanMax,  // {n,m} with n > m
  UnclosedComment,          // "(?#" without ")"
  TooComplex,               // the engine found the expression too complicated to compile
  UnknownModifier,          // "(?" followed by anything but modifier letters, "-", ":", "#"
};

// The Russian text of a condition; `internalCode` is shown for InternalError only:
// "Внутренняя ошибка (код 110)".
std::string RegExpErrorText(TRegExpErrorCode code, int internalCode = 0);

// Where the author's own text lies inside the expression the engine compiles. The caller wraps
// the author's expression (of `authorLength` characters) in a prefix of
// `prefixLengthPlusOne - 1` characters and some suffix; an expression compiled as written has
// the prefix length plus one 1 and its own length as the author length.
struct TAuthorRegion {
  int authorLength = 0;
  int prefixLengthPlusOne = 1;

  // The 1-based position in the author's text of the 1-based `enginePosition` in the whole
  // expression: enginePosition - prefix length, clamped to 1 .. authorLength (1 when the
  // author's text is empty).
  int AuthorPosition(int enginePosition) const;
};

// "<text> (позиция N)" with N = region.AuthorPosition(enginePosition).
ERegExpError CompileError(TRegExpErrorCode code, int enginePosition, const TAuthorRegion& region,
                          int internalCode = 0);

}  // namespace kv
