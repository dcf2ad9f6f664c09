// The parser: tokens to a syntax tree by recursive descent, one function per grammar rule (the
// rule is written above each function in Parser.cpp). It checks syntax only; names and types are
// the business of semantic analysis.
//
// Errors are ECompileError at the offending token: "';' expected but 'end' found.", and for a
// missing closer the opener is named: "'end' expected (to close 'begin' at line 3)".
#pragma once

#include <memory>

#include "engines/pascal/Ast.h"
#include "engines/pascal/Lexer.h"

namespace kv::pascal {

// program -> [PROGRAM ident ';'] [USES ident {',' ident} ';'] block '.'
std::unique_ptr<TProgram> ParseProgram(const AnsiString& source);

// A routine heading given as text by the unit hook ("function Random(Range: Integer): Integer;"),
// parsed as a host declaration. Fails with ECompileError (positions are within `text`).
std::unique_ptr<TRoutineDecl> ParseHostDeclaration(const AnsiString& text);

// The nesting depth above which the parser refuses to go on ("Nesting too deep."), so that a
// pathological text cannot exhaust the machine stack.
inline constexpr int kMaxNesting = 200;

}  // namespace kv::pascal
