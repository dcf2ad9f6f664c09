// The answer-pattern expression syntax and its translation into the PCRE2 syntax that
// TRegExpEngine compiles. The translator checks the whole syntax itself, so that every error an
// author can make gets its own text and position, and it writes out every construct in an
// explicit PCRE2 form, so that PCRE2's own extensions (verbs, named groups, possessive
// repeaters, POSIX classes, \Q...\E, ...) can never be reached through an author's text.
//
// Grammar (characters are Windows-1251 bytes; a letter case does not matter in modifiers):
//   expression -> branch ('|' branch)*
//   branch     -> piece*
//   piece      -> atom repeater?          a second repeater directly after one is an error
//   repeater   -> ('*' | '+' | '?' | '{' n '}' | '{' n ',' '}' | '{' n ',' m '}') '?'?
//                 (n, m <= 65535; a trailing '?' makes it lazy; a '{' that does not form a
//                 repeater is an ordinary character)
//   atom       -> character | '.' | '^' | '$' | escape | class
//               | '(' expression ')'                    capturing group
//               | '(?' modifiers ':' expression ')'     group with its own modifiers
//   modifiers  -> [imsxgr]* ('-' [imsxgr]*)?             letters before '-' switch on, after off
//   not atoms  -> '(?' modifiers ')'    changes the modifiers up to the end of the enclosing
//                                       group (also in its later alternatives)
//               | '(?#' text ')'        comment
//               | with x on: blanks (space, tab, LF, CR, FF) and '#' up to the line end
//   escape     -> \t \n \r \f \a \e     tab, LF, CR, FF, bell (7), escape (27)
//               | \xHH | \x{H...}       the character of that 1251 code (at most FF)
//               | \d \D \w \W \s \S     classes (see RegExpTables.h for what they hold)
//               | \b \B                 word boundary and its negation
//               | \A \Z                 start and end of the whole input
//               | \1 .. \9              back reference; one to a group that the expression
//                                       does not have never matches
//               | \ any other          that character itself (\0 is "0", \z is "z")
//   class      -> '[' '^'? item+ ']'    a ']' first is an ordinary member
//   item       -> member ('-' member)?  a range; its members are characters or the character
//                                       escapes above; \d \D \w \W \s \S are allowed as items
//                                       (a '-' after one is an ordinary member) but not as
//                                       range ends; other escapes stand for the character
//
// Modifiers and their defaults: i (case-free, including Cyrillic; default from the engine's
// case-sensitive flag), s ("." also matches CR and LF; on), m ("^" and "$" also at line breaks
// CR, LF, CRLF; off), x (blanks and '#' comments are ignored; off), g (repeaters are greedy; off
// makes every repeater lazy, "*?" too; on), r (a class range that covers all of а..я also takes
// in ё, one that covers all of А..Я also Ё; on). Without m, "^" and "$" match only at the start
// and the very end of the input ("$" not before a final line break); \Z likewise.
//
// The author's text. The caller usually wraps the author's expression ("\A(" + it + ")\Z"), and
// TAuthorRegion says where it lies. A construct that begins inside the author's text must end
// there: a group, class, comment, escape or x-comment left open by the author is reported at its
// opener (or as a trailing backslash) instead of being closed by the added suffix, and a ")" of
// the author's that closes a group of the prefix is reported as an unexpected bracket.
//
// Repeaters "*", "+" and "{n,}" need an operand that cannot match the empty text ("()*",
// "(a|)+", "(a*)*", "^*"); a back reference counts as matching something.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engines/regexp/RegExpError.h"

namespace kv {

struct TTranslatedRegExp {
  // PCRE2 syntax for 8-bit mode without UTF, to be compiled with Cp1251RegExpTables(), the
  // options PCRE2_DOTALL (and PCRE2_CASELESS for a case-free start) and the CR/LF/CRLF newline
  // convention.
  std::string pattern;
  // For every byte of `pattern`, the 0-based index in the expression of the construct that
  // produced it, so that an error PCRE2 reports can be placed in the author's text.
  std::vector<int> sourcePositions;
  int groupCount = 0;  // capturing groups, the caller's wrapping group included
};

// Translates `expression`, which starts case-free when `caseless` (the engine then compiles it
// with PCRE2_CASELESS), or throws ERegExpError with the text of the first syntax error and its
// position in the author's text.
TTranslatedRegExp TranslateRegExp(std::string_view expression, const TAuthorRegion& region,
                                  bool caseless);

}  // namespace kv
