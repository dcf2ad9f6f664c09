/*
 * Builds the message of a compile error from two parts, the Russian text of the condition and a
 * position in the author's own text. CompileError joins them, asking the region to convert the
 * engine's position, and returns the exception for the caller to throw.
 */
#include "engines/regexp/RegExpError.h"

#include <algorithm>

#include <fmt/format.h>

namespace kv {

std::string RegExpErrorText(TRegExpErrorCode code, int internalCode) {
  switch (code) {
    case TRegExpErrorCode::NoExpression: return "Не задано выражение";
    case TRegExpErrorCode::ExpressionTooLong: return "Слишком длинное выражение";
    case TRegExpErrorCode::TooManyBrackets: return "Слишком много скобок";
    case TRegExpErrorCode::UnmatchedBrackets: return "Ошибка расстановки скобок";
    case TRegExpErrorCode::UnexpectedBrackets: return "Скобки расставлены неверно";
    case TRegExpErrorCode::EmptyRepeatOperand: return "Ошибочный аргумент повторителя * или +";
    case TRegExpErrorCode::NestedRepeaters:
      return "Вложенность повторителей *, + и ? не допускается";
    case TRegExpErrorCode::BadHexNumber: return "Ошибка в записи шестнадцатеричного числа";
    case TRegExpErrorCode::InvalidRange: return "Ошибочный диапазон";
    case TRegExpErrorCode::TrailingBackslash: return "Символ \\ недопустим в конце выражения";
    case TRegExpErrorCode::UnmatchedSquareBrackets: return "Ошибка расстановки квадратных скобок";
    case TRegExpErrorCode::InternalError:
      // Of the listed conditions, this is the only one that shows internalCode.
      return fmt::format("Внутренняя ошибка (код {})", internalCode);
    case TRegExpErrorCode::NothingToRepeat: return "Отсутствует аргумент повторителя";
    case TRegExpErrorCode::NumberTooBig: return "Число слишком велико";
    case TRegExpErrorCode::BracesMinGreaterThanMax:
      return "В повторителе {n,m} n не должно превосходить m";
    case TRegExpErrorCode::UnclosedComment: return "Незавершенный комментарий";
    case TRegExpErrorCode::TooComplex: return "Слишком сложное выражение";
    case TRegExpErrorCode::UnknownModifier: return "Недопустимый модификатор";
  }
  // Reached only by a value outside the enumeration; the number shown is then the value itself,
  // not internalCode.
  return fmt::format("Внутренняя ошибка (код {})", static_cast<int>(code));
}

int TAuthorRegion::AuthorPosition(int enginePosition) const {
  // With a prefix of 3 characters (prefixLengthPlusOne 4) and an author length of 5, engine
  // position 6 becomes 3. Position 2, in the prefix, becomes 1, and position 12, in the suffix,
  // becomes 5.
  const int position = enginePosition - (prefixLengthPlusOne - 1);
  // The lower bound is applied last so that it wins for an empty author text, where the inner
  // minimum is at most 0.
  return std::max(1, std::min(position, authorLength));
}

ERegExpError CompileError(TRegExpErrorCode code, int enginePosition, const TAuthorRegion& region,
                          int internalCode) {
  return ERegExpError(fmt::format("{} (позиция {})", RegExpErrorText(code, internalCode),
                                  region.AuthorPosition(enginePosition)));
}

}  // namespace kv
