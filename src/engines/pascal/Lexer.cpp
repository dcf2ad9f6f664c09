/*
 * Turns source text into a token list in one forward pass. Run alternates SkipBlanks, which passes
 * white space and comments, with Scan, which picks the reader for a word, number, string or symbol
 * from the first character and leaves p_ just after the token. These steps share p_, line_ and
 * lineStart_, and NewLine must see every line break passed so that reported positions stay right.
 * The first error throws ECompileError, so no partial list is returned.
 */
#include "engines/pascal/Lexer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

namespace kv::pascal {

ECompileError::ECompileError(int line, int col, const std::string& text)
    : Exception(fmt::format("Line {}, column {}: {}", line, col, text)),
      line_(line),
      col_(col),
      text_(text) {}

namespace {

// In the order of the keyword block of TTok.
constexpr std::array<std::string_view, 39> kKeywords = {
    "AND",   "ARRAY",  "BEGIN",  "CASE",    "CONST", "DIV",     "DO",        "DOWNTO",
    "ELSE",  "END",    "EXCEPT", "FINALLY", "FOR",   "FORWARD", "FUNCTION",  "IF",
    "IN",    "MOD",    "NIL",    "NOT",     "OF",    "OR",      "PROCEDURE", "PROGRAM",
    "RAISE", "RECORD", "REPEAT", "SET",     "SHL",   "SHR",     "THEN",      "TO",
    "TRY",   "TYPE",   "UNTIL",  "USES",    "VAR",   "WHILE",   "XOR"};
// Scan and TokenName convert between table index and token kind by the offset from kwAnd (DIV is
// entry 5, so kwAnd + 5). This catches a table and enum of different length, but not entries in a
// different order.
static_assert(static_cast<int>(TTok::kwXor) - static_cast<int>(TTok::kwAnd) + 1 ==
              static_cast<int>(kKeywords.size()));

// Plain ranges keep the test independent of the locale and leave out letters above ASCII.
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

class TScanner {
 public:
  explicit TScanner(const AnsiString& text) : s_(text) {}

  std::vector<TToken> Run() {
    std::vector<TToken> out;
    for (;;) {
      SkipBlanks();
      TToken t;
      // Taken after the blanks and before Scan moves p_, so it is the place of the token's first
      // character; Eof gets the position of the end of text.
      t.line = line_;
      t.col = Col();
      if (p_ >= s_.size()) {
        t.kind = TTok::Eof;
        out.push_back(std::move(t));
        return out;
      }
      Scan(t);
      out.push_back(std::move(t));
    }
  }

 private:
  int Col() const { return static_cast<int>(p_ - lineStart_) + 1; }
  // Reading past the end gives '\0', which lets lookahead go without bounds checks. A zero byte in
  // the source looks the same, so Run and the comment and quote loops compare p_ with the size
  // instead.
  char At(size_t i) const { return i < s_.size() ? s_[i] : '\0'; }

  [[noreturn]] void Fail(int line, int col, const std::string& text) {
    throw ECompileError(line, col, text);
  }

  void NewLine() {
    ++line_;
    // Must be called while p_ is still on the '\n': in "a\nb" the break is at 1, so the next line
    // starts at 2 and b gets column 1.
    lineStart_ = p_ + 1;
  }

  void SkipBlanks() {
    while (p_ < s_.size()) {
      char c = s_[p_];
      if (c == '\n') {
        NewLine();
        ++p_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++p_;
      } else if (c == '/' && At(p_ + 1) == '/') {
        while (p_ < s_.size() && s_[p_] != '\n') ++p_;
      } else if (c == '{') {
        SkipBlock("}", 1);
      } else if (c == '(' && At(p_ + 1) == '*') {
        SkipBlock("*)", 2);
      } else {
        return;
      }
    }
  }

  // Skipping the whole opener first keeps "(*)" from closing itself. Comments do not nest: the
  // first matching closer ends them. The opener's place is kept for the message about a missing
  // closer.
  void SkipBlock(std::string_view closer, size_t openerLength) {
    int line = line_, col = Col();
    p_ += openerLength;
    while (p_ < s_.size()) {
      if (s_.compare(p_, closer.size(), closer) == 0) {
        p_ += closer.size();
        return;
      }
      if (s_[p_] == '\n') NewLine();
      ++p_;
    }
    Fail(line, col, "Unterminated comment.");
  }

  void Scan(TToken& t) {
    char c = s_[p_];
    if (IsIdentStart(c)) {
      size_t b = p_;
      while (p_ < s_.size() && (IsIdentStart(s_[p_]) || IsDigit(s_[p_]))) ++p_;
      t.text = s_.substr(b, p_ - b);
      t.key = UpperKey(t.text);
      t.kind = TTok::Ident;
      for (size_t i = 0; i < kKeywords.size(); ++i)
        if (kKeywords[i] == t.key) t.kind = static_cast<TTok>(static_cast<int>(TTok::kwAnd) + i);
      return;
    }
    if (IsDigit(c)) return ScanNumber(t);
    if (c == '$') return ScanHex(t);
    if (c == '\'' || c == '#') return ScanString(t);
    ++p_;
    char n = At(p_);
    switch (c) {
      case '+': t.kind = TTok::Plus; return;
      case '-': t.kind = TTok::Minus; return;
      case '*': t.kind = TTok::Star; return;
      case '/': t.kind = TTok::Slash; return;
      case '=': t.kind = TTok::Eq; return;
      case '(': t.kind = TTok::LParen; return;
      case ')': t.kind = TTok::RParen; return;
      case '[': t.kind = TTok::LBracket; return;
      case ']': t.kind = TTok::RBracket; return;
      case ',': t.kind = TTok::Comma; return;
      case ';': t.kind = TTok::Semicolon; return;
      case '^': t.kind = TTok::Caret; return;
      case '@': t.kind = TTok::At; return;
      case '<':
        if (n == '>') {
          ++p_;
          t.kind = TTok::Ne;
          return;
        }
        if (n == '=') {
          ++p_;
          t.kind = TTok::Le;
          return;
        }
        t.kind = TTok::Lt;
        return;
      case '>':
        if (n == '=') {
          ++p_;
          t.kind = TTok::Ge;
          return;
        }
        t.kind = TTok::Gt;
        return;
      case ':':
        if (n == '=') {
          ++p_;
          t.kind = TTok::Assign;
          return;
        }
        t.kind = TTok::Colon;
        return;
      case '.':
        if (n == '.') {
          ++p_;
          t.kind = TTok::DotDot;
          return;
        }
        t.kind = TTok::Dot;
        return;
      default: break;
    }
    // The cast makes byte 0xC0 print as 192 rather than as a negative number.
    Fail(t.line, t.col,
         fmt::format("Unexpected character (code {}).", static_cast<unsigned char>(c)));
  }

  void ScanNumber(TToken& t) {
    size_t b = p_;
    while (IsDigit(At(p_))) ++p_;
    bool real = false;
    // "1..5" is a range, not the real "1." followed by ".5".
    if (At(p_) == '.' && IsDigit(At(p_ + 1))) {
      real = true;
      ++p_;
      while (IsDigit(At(p_))) ++p_;
    }
    // An 'e' counts as an exponent only when a digit follows, after an optional sign; otherwise p_
    // stays on it and the check below rejects text such as "1e+" or "12ab".
    if (At(p_) == 'e' || At(p_) == 'E') {
      size_t q = p_ + 1;
      if (At(q) == '+' || At(q) == '-') ++q;
      if (IsDigit(At(q))) {
        real = true;
        p_ = q;
        while (IsDigit(At(p_))) ++p_;
      }
    }
    std::string_view digits(s_.data() + b, p_ - b);
    if (IsIdentStart(At(p_))) Fail(line_, Col(), "Invalid number.");
    if (real) {
      t.kind = TTok::RealLit;
      t.realValue = ParseReal(digits);
      return;
    }
    t.kind = TTok::IntLit;
    // 9223372036854775807 is the last value that fits; one more leaves intValue at 0 and is
    // carried by the flag and the real value.
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), t.intValue);
    if (r.ec != std::errc()) {
      // Too big for Int64: still a valid real constant, as in Pascal.
      t.intTooBig = true;
      t.realValue = ParseReal(digits);
    }
  }

  // Exact decimal to long double without the C locale: digits, optional fraction, exponent.
  static long double ParseReal(std::string_view text) {
    // Digits on both sides of the point build one whole number, and each fraction digit lowers the
    // exponent: "12.5e3" gives 125 and -1 + 3 = 2, so 12500.
    long double mantissa = 0;
    int exponent = 0;
    size_t i = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) mantissa = mantissa * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
      for (++i; i < text.size() && IsDigit(text[i]); ++i) {
        mantissa = mantissa * 10 + (text[i] - '0');
        --exponent;
      }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
      ++i;
      int sign = 1;
      if (text[i] == '+')
        ++i;
      else if (text[i] == '-') {
        sign = -1;
        ++i;
      }
      // Growth stops once e reaches 100000, so it stays at or below 999999 and cannot overflow int
      // however many digits follow.
      int e = 0;
      for (; i < text.size() && IsDigit(text[i]); ++i)
        e = e < 100000 ? e * 10 + (text[i] - '0') : e;
      exponent += sign * e;
    }
    // Without this, "0e9999" would multiply 0 by infinity and give NaN.
    if (mantissa == 0) return 0;
    return mantissa * std::pow(10.0L, static_cast<long double>(exponent));
  }

  void ScanHex(TToken& t) {
    ++p_;
    size_t b = p_;
    while (IsHex(At(p_))) ++p_;
    // Sixteen digits are the most that fit 64 bits, so the conversion cannot overflow;
    // $FFFFFFFFFFFFFFFF becomes -1.
    if (p_ == b || p_ - b > 16) Fail(t.line, t.col, "Invalid hexadecimal number.");
    uint64_t v = 0;
    std::from_chars(s_.data() + b, s_.data() + p_, v, 16);
    t.kind = TTok::IntLit;
    t.intValue = static_cast<int64_t>(v);
  }

  // Each round adds one quoted part or character code, and the literal ends at the first character
  // that starts neither: 'It''s'#33 becomes It's! in one token.
  void ScanString(TToken& t) {
    t.kind = TTok::StrLit;
    for (;;) {
      if (At(p_) == '\'') {
        int line = line_, col = Col();
        ++p_;
        for (;;) {
          if (p_ >= s_.size() || s_[p_] == '\n' || s_[p_] == '\r')
            Fail(line, col, "Unterminated string.");
          if (s_[p_] == '\'') {
            if (At(p_ + 1) == '\'') {
              t.text += '\'';
              p_ += 2;
              continue;
            }
            ++p_;
            break;
          }
          t.text += s_[p_++];
        }
      } else if (At(p_) == '#') {
        int col = Col();
        ++p_;
        uint64_t v = 0;
        size_t b = p_;
        if (At(p_) == '$') {
          ++p_;
          b = p_;
          while (IsHex(At(p_))) ++p_;
          if (p_ == b || p_ - b > 4) Fail(line_, col, "Invalid character code.");
          std::from_chars(s_.data() + b, s_.data() + p_, v, 16);
        } else {
          while (IsDigit(At(p_))) ++p_;
          // The digit limit, leading zeros included, bounds v before the range test: #256 is read
          // and then refused, while #000065 fails here.
          if (p_ == b || p_ - b > 5) Fail(line_, col, "Invalid character code.");
          std::from_chars(s_.data() + b, s_.data() + p_, v);
        }
        if (v > 255) Fail(line_, col, fmt::format("Character code {} is out of range 0..255.", v));
        t.text += static_cast<char>(v);
      } else {
        return;
      }
    }
  }

  const AnsiString& s_;
  size_t p_ = 0;
  size_t lineStart_ = 0;
  int line_ = 1;
};

}  // namespace

AnsiString UpperKey(const AnsiString& name) {
  AnsiString key = name;
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

std::string TokenName(TTok kind) {
  switch (kind) {
    case TTok::Eof: return "end of text";
    case TTok::Ident: return "identifier";
    case TTok::IntLit: return "integer constant";
    case TTok::RealLit: return "real constant";
    case TTok::StrLit: return "string constant";
    case TTok::Plus: return "'+'";
    case TTok::Minus: return "'-'";
    case TTok::Star: return "'*'";
    case TTok::Slash: return "'/'";
    case TTok::Eq: return "'='";
    case TTok::Ne: return "'<>'";
    case TTok::Lt: return "'<'";
    case TTok::Gt: return "'>'";
    case TTok::Le: return "'<='";
    case TTok::Ge: return "'>='";
    case TTok::Assign: return "':='";
    case TTok::LParen: return "'('";
    case TTok::RParen: return "')'";
    case TTok::LBracket: return "'['";
    case TTok::RBracket: return "']'";
    case TTok::Dot: return "'.'";
    case TTok::DotDot: return "'..'";
    case TTok::Comma: return "','";
    case TTok::Semicolon: return "';'";
    case TTok::Colon: return "':'";
    case TTok::Caret: return "'^'";
    case TTok::At: return "'@'";
    default: break;
  }
  // What is left must be a keyword. A symbol kind without its own case above would give a negative
  // k and read outside the table.
  int k = static_cast<int>(kind) - static_cast<int>(TTok::kwAnd);
  std::string word(kKeywords[static_cast<size_t>(k)]);
  for (char& c : word) c = static_cast<char>(c - 'A' + 'a');
  return "'" + word + "'";
}

std::vector<TToken> Tokenize(const AnsiString& source) { return TScanner(source).Run(); }

}  // namespace kv::pascal
