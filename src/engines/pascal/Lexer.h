// The scanner of the script language: turns 1251 source text into tokens. Identifiers and
// keywords are case-insensitive (an identifier token carries its text as written and an
// upper-case key for lookups); numbers are decimal or $hex integers and reals with a fraction
// and/or an exponent; a string literal is any run of adjacent 'quoted' parts and #nn / #$hh
// character codes, already joined. Comments { }, (* *) and // are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engines/pascal/CompileError.h"
#include "persist/AnsiString.h"

namespace kv::pascal {

enum class TTok : uint8_t {
  Eof,
  Ident,
  IntLit,
  RealLit,
  StrLit,
  // symbols
  Plus,
  Minus,
  Star,
  Slash,
  Eq,
  Ne,
  Lt,
  Gt,
  Le,
  Ge,
  Assign,
  LParen,
  RParen,
  LBracket,
  RBracket,
  Dot,
  DotDot,
  Comma,
  Semicolon,
  Colon,
  Caret,
  At,
  // keywords (kwFirst .. kwLast, in the order of the keyword table in Lexer.cpp)
  kwAnd,
  kwArray,
  kwBegin,
  kwCase,
  kwConst,
  kwDiv,
  kwDo,
  kwDownto,
  kwElse,
  kwEnd,
  kwExcept,
  kwFinally,
  kwFor,
  kwForward,
  kwFunction,
  kwIf,
  kwIn,
  kwMod,
  kwNil,
  kwNot,
  kwOf,
  kwOr,
  kwProcedure,
  kwProgram,
  kwRaise,
  kwRecord,
  kwRepeat,
  kwSet,
  kwShl,
  kwShr,
  kwThen,
  kwTo,
  kwTry,
  kwType,
  kwUntil,
  kwUses,
  kwVar,
  kwWhile,
  kwXor,
};

struct TToken {
  TTok kind = TTok::Eof;
  int line = 1;
  int col = 1;
  AnsiString text;  // identifier as written, or the joined string literal
  AnsiString key;   // identifier in upper case (ASCII), for lookups
  int64_t intValue = 0;
  long double realValue = 0;
  bool intTooBig = false;  // an integer literal above the Int64 range
};

// The spelling of a token kind for messages: "'end'", "identifier", "end of text".
std::string TokenName(TTok kind);

// Scans the whole text. Fails with ECompileError (line and column of the offending character)
// on an unterminated string or comment, a bad character code or an unknown character.
std::vector<TToken> Tokenize(const AnsiString& source);

// ASCII upper case of an identifier (identifiers are ASCII letters, digits and '_').
AnsiString UpperKey(const AnsiString& name);

}  // namespace kv::pascal
