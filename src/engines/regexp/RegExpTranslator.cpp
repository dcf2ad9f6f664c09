/*
 * Turns an author's expression into PCRE2 syntax in one recursive descent that builds no tree: the
 * parse methods read at pos_ and at once append the PCRE2 form to out_ and its source index to
 * map_. A group parses its alternatives recursively and reports whether it can match the empty
 * text, which decides whether an unbounded repeater may follow. The modifiers in force live in
 * flags_, which a group saves and restores. A syntax error leaves by exception, so no partial
 * result comes out. TranslateRegExp runs a second translator when a back reference exceeds the
 * group count of the first pass.
 */
#include "engines/regexp/RegExpTranslator.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include <fmt/format.h>

namespace kv {

namespace {

// Deeper nesting than this is refused before the recursive descent could exhaust the stack.
constexpr int kMaxNesting = 250;
// The largest repeat count PCRE2 accepts.
constexpr long kMaxRepeatCount = 65535;

// In Windows-1251 а..я fill 0xE0..0xFF and А..Я fill 0xC0..0xDF, while ё and Ё lie outside both
// runs, so neither alphabet range includes them by its codes alone.
constexpr unsigned char kSmallYo = 0xB8;    // ё
constexpr unsigned char kCapitalYo = 0xA8;  // Ё
constexpr unsigned char kSmallA = 0xE0;     // а
constexpr unsigned char kSmallYa = 0xFF;    // я
constexpr unsigned char kCapitalA = 0xC0;   // А
constexpr unsigned char kCapitalYa = 0xDF;  // Я

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlnum(unsigned char c) {
  return IsDigit(static_cast<char>(c)) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsClassEscapeLetter(char c) {
  return c == 'd' || c == 'D' || c == 'w' || c == 'W' || c == 's' || c == 'S';
}
// The character of \t \n \r \f \a \e, or -1.
int ControlEscape(char c) {
  switch (c) {
    case 't': return '\t';
    case 'n': return '\n';
    case 'r': return '\r';
    case 'f': return '\f';
    case 'a': return 0x07;
    case 'e': return 0x1B;
    default: return -1;
  }
}

// The modifiers in force at the reading position. Only caseless is handed on to PCRE2 as an
// option; the others are settled here by the form in which each construct is written.
struct TFlags {
  bool caseless = false;
  bool dotAll = true;
  bool multiLine = false;
  bool extended = false;
  bool greedy = true;
  bool russianRanges = true;
};

// A parsed "(?modifiers)" or "(?modifiers:".
struct TModifiers {
  TFlags flags;
  int caseless = -1;  // -1 when i is not named, else 0 or 1
  bool opensGroup = false;
};

// What ParseBranch must remember about the piece just written in order to judge and place a
// repeater after it.
struct TAtom {
  bool canBeEmpty = false;
  bool isAssertion = false;  // an anchor, which PCRE2 repeats only inside a group
};

struct TRepeater {
  long min = 0;
  long max = -1;  // -1: no upper bound
  bool lazy = false;
};

struct TClassMember {
  int character = -1;  // -1 for a class escape
  std::string classEscape;
};

class TTranslator {
 public:
  TTranslator(std::string_view text, const TAuthorRegion& region, bool caseless, int knownGroups)
      : text_(text), region_(region), knownGroups_(knownGroups) {
    flags_.caseless = caseless;
    const long size = static_cast<long>(text.size());
    // The prefix length arrives plus one. For "\A(ab)\Z" with 4 and 2 the region is [3, 5), just
    // "ab". Clamping keeps both ends inside the text, and a negative length gives an empty region.
    const long begin = std::clamp<long>(region.prefixLengthPlusOne - 1L, 0L, size);
    regionBegin_ = static_cast<size_t>(begin);
    regionEnd_ = static_cast<size_t>(
        std::clamp<long>(begin + std::max(region.authorLength, 0), begin, size));
  }

  TTranslatedRegExp Run() {
    if (text_.empty()) Fail(TRegExpErrorCode::NoExpression, 0);
    ParseAlternatives(text_.size());
    // Parsing at the outermost level stops early only at a ")" that no group has opened.
    if (pos_ < text_.size()) Fail(TRegExpErrorCode::UnexpectedBrackets, pos_);
    return TTranslatedRegExp{std::move(out_), std::move(map_), groups_};
  }

  int MaxBackReference() const { return maxBackReference_; }

 private:
  [[noreturn]] void Fail(TRegExpErrorCode code, size_t index) const {
    throw CompileError(code, static_cast<int>(index) + 1, region_);
  }

  bool InRegion(size_t index) const { return index >= regionBegin_ && index < regionEnd_; }
  // Where a construct that begins at `index` has to end.
  size_t LimitFor(size_t index) const { return InRegion(index) ? regionEnd_ : text_.size(); }

  // Adds one map entry per byte written, so out_ and map_ keep equal lengths; any direct insertion
  // into one must be matched in the other.
  void Emit(std::string_view s, size_t source) {
    out_.append(s);
    map_.insert(map_.end(), s.size(), static_cast<int>(source));
  }
  // One character as a literal, in or outside a class.
  void EmitCharacter(int c, size_t source) {
    const auto code = static_cast<unsigned char>(c);
    // Letters and digits must go out bare, because a backslash would give many of them a special
    // meaning. Punctuation gets a backslash, so "*" or "]" stays literal in and outside a class,
    // and control characters become hex: LF is written as \x{0A}.
    if (IsAsciiAlnum(code) || code >= 0x80) {
      Emit(std::string(1, static_cast<char>(code)), source);
    } else if (code >= 0x20 && code < 0x7F) {
      Emit(std::string{'\\', static_cast<char>(code)}, source);
    } else {
      Emit(fmt::format("\\x{{{:02X}}}", code), source);
    }
  }

  // A character that stands for itself (an atom, or a class member that is no range end). PCRE2
  // (10.42 at least) folds the case of the first and of the last required character of an
  // expression only for codes below 255, so a case-free "я" (0xFF) in such a place would match
  // only itself: "яблоко" would miss "Яблоко" and ".*я" would miss "Я". Case-free, "я" and "Я"
  // are the same character, so we write it as "Я" (0xDF), whose partner PCRE2 does look up.
  void EmitLiteral(int c, size_t source) {
    EmitCharacter(flags_.caseless && c == kSmallYa ? kCapitalYa : c, source);
  }

  // Blanks and '#' comments under x, and "(?#...)" comments.
  void SkipInvisible(size_t limit) {
    while (pos_ < limit) {
      const char c = text_[pos_];
      const size_t end = LimitFor(pos_);
      if (flags_.extended && IsBlank(c)) {
        ++pos_;
      } else if (flags_.extended && c == '#') {
        while (pos_ < end && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
        // Steps over the line end unless the comment ran up to its limit. For an author's comment
        // that limit is the region's end, so the wrapper's closing text is not swallowed.
        if (pos_ < end) ++pos_;
      } else if (c == '(' && pos_ + 2 < end && text_[pos_ + 1] == '?' && text_[pos_ + 2] == '#') {
        // The first ")" ends the comment; brackets do not nest here.
        const size_t close = text_.find(')', pos_ + 3);
        if (close == std::string_view::npos || close >= end)
          Fail(TRegExpErrorCode::UnclosedComment, pos_);
        pos_ = close + 1;
      } else {
        return;
      }
    }
  }

  // expression -> branch ('|' branch)*; stops before a ')' or at `limit`.
  bool ParseAlternatives(size_t limit) {
    bool canBeEmpty = ParseBranch(limit);
    while (pos_ < limit && text_[pos_] == '|') {
      Emit("|", pos_);
      ++pos_;
      // ParseBranch stands left of the || because it has to run, and consume its branch, even when
      // an earlier branch can already be empty.
      canBeEmpty = ParseBranch(limit) || canBeEmpty;
    }
    return canBeEmpty;
  }

  // branch -> piece*; piece -> atom repeater?
  bool ParseBranch(size_t limit) {
    // A branch can be empty only if all its pieces can. The current piece is kept out of this
    // value until the next one starts, because a repeater may still change it: in "a*b*" the "*"
    // turns "a" into a piece that can be empty.
    bool earlierCanBeEmpty = true;  // all pieces before the current one
    bool havePiece = false;
    bool repeated = false;
    TAtom piece;
    size_t pieceOut = 0;
    size_t piecePos = 0;
    for (;;) {
      // Skipping before the repeater test lets a repeater stand apart from its atom: "a(?#note)*"
      // repeats "a".
      SkipInvisible(limit);
      if (pos_ >= limit || text_[pos_] == '|' || text_[pos_] == ')') break;
      if (IsRepeaterAt(pos_)) {
        if (repeated) Fail(TRegExpErrorCode::NestedRepeaters, pos_);
        if (!havePiece) Fail(TRegExpErrorCode::NothingToRepeat, pos_);
        const size_t at = pos_;
        const TRepeater repeater = ParseRepeater();
        // Only unbounded repeaters are refused here; "(a*){2}" passes.
        if (repeater.max < 0 && piece.canBeEmpty) Fail(TRegExpErrorCode::EmptyRepeatOperand, at);
        if (piece.isAssertion) {
          // Skipped blanks and comments write nothing, so everything from pieceOut on is the
          // assertion itself. Without m, "^?" becomes "(?:\A)?".
          out_.insert(pieceOut, "(?:");
          map_.insert(map_.begin() + static_cast<long>(pieceOut), 3, static_cast<int>(piecePos));
          Emit(")", piecePos);
        }
        EmitRepeater(repeater, at);
        piece.canBeEmpty = piece.canBeEmpty || repeater.min == 0;
        piece.isAssertion = false;
        repeated = true;
        continue;
      }
      if (havePiece) earlierCanBeEmpty = earlierCanBeEmpty && piece.canBeEmpty;
      // Cleared before modifiers are read, so that "a(?i)*" fails with nothing to repeat instead
      // of repeating "a".
      havePiece = false;
      repeated = false;
      if (text_[pos_] == '(' && pos_ + 1 < LimitFor(pos_) && text_[pos_ + 1] == '?') {
        const size_t open = pos_;
        const TModifiers modifiers = ParseModifiers();
        if (!modifiers.opensGroup) {
          // The setting is written only when i was named. PCRE2 keeps it until the enclosing group
          // ends, just as flags_ does, so the two stay in step across later alternatives.
          if (modifiers.caseless >= 0) Emit(modifiers.caseless ? "(?i)" : "(?-i)", open);
          flags_ = modifiers.flags;
          continue;
        }
        pieceOut = out_.size();
        piecePos = open;
        piece = TAtom{ParseGroup(open, &modifiers), false};
      } else {
        pieceOut = out_.size();
        piecePos = pos_;
        piece = ParseAtom();
      }
      havePiece = true;
    }
    return havePiece ? earlierCanBeEmpty && piece.canBeEmpty : earlierCanBeEmpty;
  }

  // Looks ahead without moving pos_. A "{" counts only when digits, an optional comma with
  // optional digits, and "}" follow within the limit; "{,3}" fails this and its "{" is then read
  // as a literal.
  bool IsRepeaterAt(size_t index) const {
    const char c = text_[index];
    if (c == '*' || c == '+' || c == '?') return true;
    if (c != '{') return false;
    const size_t end = LimitFor(index);
    size_t p = index + 1;
    const size_t digits = p;
    while (p < end && IsDigit(text_[p])) ++p;
    if (p == digits || p >= end) return false;
    if (text_[p] == ',') {
      ++p;
      while (p < end && IsDigit(text_[p])) ++p;
    }
    return p < end && text_[p] == '}';
  }

  // A count of a "{n,m}" repeater that IsRepeaterAt has accepted.
  long ParseCount() {
    const size_t start = pos_;
    long value = 0;
    // Needs no bounds check, as IsRepeaterAt has already seen a "," or "}" after the digits. The
    // value sticks at 65536, so a long run of digits cannot overflow and still fails below.
    while (IsDigit(text_[pos_])) {
      value = std::min(value * 10 + (text_[pos_] - '0'), kMaxRepeatCount + 1);
      ++pos_;
    }
    if (value > kMaxRepeatCount) Fail(TRegExpErrorCode::NumberTooBig, start);
    return value;
  }

  TRepeater ParseRepeater() {
    const size_t start = pos_;
    TRepeater repeater;
    switch (text_[pos_]) {
      case '*':
        repeater = {0, -1};
        ++pos_;
        break;
      case '+':
        repeater = {1, -1};
        ++pos_;
        break;
      case '?':
        repeater = {0, 1};
        ++pos_;
        break;
      default: {
        ++pos_;  // '{'
        repeater.min = ParseCount();
        repeater.max = repeater.min;
        if (text_[pos_] == ',') {
          ++pos_;
          repeater.max = IsDigit(text_[pos_]) ? ParseCount() : -1;
        }
        ++pos_;  // '}'
        // An open upper bound is -1, which must not be compared with min: "{3,}" is valid.
        if (repeater.max >= 0 && repeater.min > repeater.max)
          Fail(TRegExpErrorCode::BracesMinGreaterThanMax, start);
      }
    }
    if (pos_ < LimitFor(start) && text_[pos_] == '?') {
      repeater.lazy = true;
      ++pos_;
    }
    return repeater;
  }

  void EmitRepeater(const TRepeater& r, size_t source) {
    std::string text;
    // Equivalent forms are written alike: "{0,}" as "*", "{1,}" as "+", "{0,1}" as "?" and "{2,2}"
    // as "{2}".
    if (r.min == 0 && r.max < 0)
      text = "*";
    else if (r.min == 1 && r.max < 0)
      text = "+";
    else if (r.min == 0 && r.max == 1)
      text = "?";
    else if (r.max < 0)
      text = fmt::format("{{{},}}", r.min);
    else if (r.min == r.max)
      text = fmt::format("{{{}}}", r.min);
    else
      text = fmt::format("{{{},{}}}", r.min, r.max);
    // With g off a repeater that is already lazy still gets a single "?"; the two do not cancel
    // out.
    if (r.lazy || !flags_.greedy) text += '?';
    Emit(text, source);
  }

  // "(?" modifiers (")" | ":"), leaving pos_ after the ")" or ":".
  TModifiers ParseModifiers() {
    const size_t open = pos_;
    const size_t end = LimitFor(open);
    // Starts from the current modifiers, so letters that are not named keep their state.
    TModifiers m{flags_};
    bool on = true;
    for (size_t p = open + 2;; ++p) {
      if (p >= end) Fail(TRegExpErrorCode::UnmatchedBrackets, open);
      const char c = text_[p];
      switch (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) {
        case 'i':
          m.caseless = on ? 1 : 0;
          m.flags.caseless = on;
          break;
        case 's': m.flags.dotAll = on; break;
        case 'm': m.flags.multiLine = on; break;
        case 'x': m.flags.extended = on; break;
        case 'g': m.flags.greedy = on; break;
        case 'r': m.flags.russianRanges = on; break;
        case '-':
          if (!on) Fail(TRegExpErrorCode::UnknownModifier, p);
          on = false;
          break;
        case ')':
        case ':':
          m.opensGroup = c == ':';
          pos_ = p + 1;
          return m;
        default: Fail(TRegExpErrorCode::UnknownModifier, p);
      }
    }
  }

  // The rest of a group whose "(" is at `open`: pos_ is after "(" or after "(?modifiers:".
  bool ParseGroup(size_t open, const TModifiers* modifiers) {
    if (++depth_ > kMaxNesting) Fail(TRegExpErrorCode::TooManyBrackets, open);
    const TFlags outer = flags_;
    if (modifiers) {
      flags_ = modifiers->flags;
      Emit(modifiers->caseless < 0 ? "(?:" : modifiers->caseless ? "(?i:" : "(?-i:", open);
    } else {
      // Counted at the "(", before the content is parsed, so outer groups get lower numbers than
      // the groups inside them.
      ++groups_;
      Emit("(", open);
    }
    const size_t limit = LimitFor(open);
    const bool canBeEmpty = ParseAlternatives(limit);
    if (pos_ >= limit) Fail(TRegExpErrorCode::UnmatchedBrackets, open);
    // In "\A(" + "a)b" + ")\Z" the author's ")" at index 4 would close the prefix's "(" at index
    // 2; it is reported instead.
    if (InRegion(pos_) && !InRegion(open)) Fail(TRegExpErrorCode::UnexpectedBrackets, pos_);
    Emit(")", pos_);
    ++pos_;
    flags_ = outer;
    --depth_;
    return canBeEmpty;
  }

  TAtom ParseAtom() {
    const size_t at = pos_;
    switch (text_[pos_]) {
      case '(': ++pos_; return TAtom{ParseGroup(at, nullptr), false};
      case '[': ParseClass(); return TAtom{};
      case '\\': return ParseEscape();
      case '.':
        ++pos_;
        // The pattern is compiled with PCRE2_DOTALL, so "." matches line breaks too; \N excludes
        // them whatever that option says.
        Emit(flags_.dotAll ? "." : "\\N", at);
        return TAtom{};
      case '^':
        ++pos_;
        // The m option is confined to this one anchor, so it never affects other parts of the
        // pattern.
        Emit(flags_.multiLine ? "(?m:^)" : "\\A", at);
        return TAtom{true, true};
      case '$':
        ++pos_;
        Emit(flags_.multiLine ? "(?m:$)" : "\\z", at);
        return TAtom{true, true};
      default:
        // The cast keeps bytes from 0x80 up positive where char is signed; EmitLiteral compares
        // them with codes such as 0xFF.
        EmitLiteral(static_cast<unsigned char>(text_[pos_]), at);
        ++pos_;
        return TAtom{};
    }
  }

  // \xHH or \x{H...}; `p` is just after the "x". Returns the code and moves `p` past it.
  int ParseHex(size_t& p, size_t end) const {
    if (p < end && text_[p] == '{') {
      size_t q = p + 1;
      long value = 0;
      while (q < end && HexValue(text_[q]) >= 0) {
        // Held at 0x100, so any number of digits stays in range and too large a code is still
        // noticed below.
        value = std::min(value * 16 + HexValue(text_[q]), 0x100L);
        ++q;
      }
      if (q >= end || text_[q] != '}' || q == p + 1) Fail(TRegExpErrorCode::BadHexNumber, q);
      if (value > 0xFF) Fail(TRegExpErrorCode::BadHexNumber, p + 1);
      p = q + 1;
      return static_cast<int>(value);
    }
    // Checks both digits before either is used and reports the first bad one: in "\x4G" that is
    // the "G".
    for (size_t q = p; q < p + 2; ++q)
      if (q >= end || HexValue(text_[q]) < 0) Fail(TRegExpErrorCode::BadHexNumber, q);
    const int value = HexValue(text_[p]) * 16 + HexValue(text_[p + 1]);
    p += 2;
    return value;
  }

  TAtom ParseEscape() {
    const size_t at = pos_;
    const size_t end = LimitFor(at);
    // Without this a backslash at the end of the author's text would escape the first character of
    // the suffix.
    if (at + 1 >= end) Fail(TRegExpErrorCode::TrailingBackslash, at);
    const char c = text_[at + 1];
    pos_ = at + 2;
    if (const int control = ControlEscape(c); control >= 0) {
      EmitCharacter(control, at);
      return TAtom{};
    }
    if (c == 'x') {
      EmitLiteral(ParseHex(pos_, end), at);
      return TAtom{};
    }
    if (IsClassEscapeLetter(c)) {
      Emit(std::string{'\\', c}, at);
      return TAtom{};
    }
    if (c == 'b' || c == 'B' || c == 'A') {
      Emit(std::string{'\\', c}, at);
      return TAtom{true, true};
    }
    if (c == 'Z') {
      // PCRE2's own \Z would also match before a final line break, so \z is written.
      Emit("\\z", at);
      return TAtom{true, true};
    }
    // Only one digit is taken: "\12" is group 1 followed by "2", and the braces in "\g{1}2" keep
    // PCRE2 from reading 12.
    if (c >= '1' && c <= '9') {
      const int group = c - '0';
      maxBackReference_ = std::max(maxBackReference_, group);
      // Cannot hold on the first pass, where knownGroups_ is -1. The group around the verb gives a
      // following repeater something to apply to.
      if (knownGroups_ >= 0 && group > knownGroups_)
        Emit("(?:(*FAIL))", at);
      else
        Emit(fmt::format("\\g{{{}}}", group), at);
      return TAtom{};
    }
    // EmitCharacter drops the backslash before letters and digits, so "\Q" becomes a plain "Q" and
    // never starts PCRE2 quoting.
    EmitLiteral(static_cast<unsigned char>(c), at);
    return TAtom{};
  }

  // One member of a class at `p`, moving `p` past it.
  TClassMember ParseClassMember(size_t& p, size_t end) const {
    if (text_[p] != '\\') return TClassMember{static_cast<unsigned char>(text_[p++]), {}};
    if (p + 1 >= end) Fail(TRegExpErrorCode::TrailingBackslash, p);
    const char c = text_[p + 1];
    p += 2;
    if (const int control = ControlEscape(c); control >= 0) return TClassMember{control, {}};
    if (c == 'x') return TClassMember{ParseHex(p, end), {}};
    if (IsClassEscapeLetter(c)) return TClassMember{-1, std::string{'\\', c}};
    return TClassMember{static_cast<unsigned char>(c), {}};
  }

  // class -> '[' '^'? item+ ']'
  void ParseClass() {
    const size_t open = pos_;
    const size_t end = LimitFor(open);
    size_t p = open + 1;
    Emit("[", open);
    if (p < end && text_[p] == '^') Emit("^", p++);
    for (bool first = true;; first = false) {
      if (p >= end) Fail(TRegExpErrorCode::UnmatchedSquareBrackets, open);
      // A "]" straight after "[" or "[^" is a member: "[]a]" becomes "[\]a]".
      if (text_[p] == ']' && !first) break;
      const size_t memberAt = p;
      const TClassMember low = ParseClassMember(p, end);
      if (low.character < 0) {
        Emit(low.classEscape, memberAt);
        continue;
      }
      // A "-" just before the closing "]" is no range sign; the next turn reads it as a member, so
      // "[a-]" becomes "[a\-]".
      if (!(p + 1 < end && text_[p] == '-' && text_[p + 1] != ']')) {
        EmitLiteral(low.character, memberAt);
        continue;
      }
      const size_t highAt = ++p;
      const TClassMember high = ParseClassMember(p, end);
      // A class escape has character -1, below any low end, so this test refuses "[a-\d]" as well.
      if (high.character < low.character) Fail(TRegExpErrorCode::InvalidRange, highAt);
      // Range ends bypass EmitLiteral: writing "я" as "Я" would turn а..я into 0xE0..0xDF, which
      // runs backwards.
      EmitCharacter(low.character, memberAt);
      Emit("-", highAt - 1);
      EmitCharacter(high.character, highAt);
      if (flags_.russianRanges) {
        // "[а-я]" gains ё, "[А-я]" covers both alphabets and gains ё and Ё, and "[а-п]" gains
        // nothing.
        if (low.character <= kSmallA && high.character >= kSmallYa)
          EmitCharacter(kSmallYo, memberAt);
        if (low.character <= kCapitalA && high.character >= kCapitalYa)
          EmitCharacter(kCapitalYo, memberAt);
      }
    }
    Emit("]", p);
    pos_ = p + 1;
  }

  // A view only: the expression must outlive the translator.
  std::string_view text_;
  TAuthorRegion region_;
  size_t regionBegin_ = 0;
  size_t regionEnd_ = 0;
  int knownGroups_;  // -1 on the first pass, when the group count is not known yet
  size_t pos_ = 0;
  TFlags flags_;
  int depth_ = 0;
  int groups_ = 0;
  int maxBackReference_ = 0;
  std::string out_;
  std::vector<int> map_;
};

}  // namespace

TTranslatedRegExp TranslateRegExp(std::string_view expression, const TAuthorRegion& region,
                                  bool caseless) {
  // Group numbers follow the order of the "(", so a reference may point forward; only after a
  // whole pass is it known whether every referenced group exists.
  TTranslator first(expression, region, caseless, -1);
  TTranslatedRegExp result = first.Run();
  // "(a)\2" has one group but refers to 2, so it is translated again with the count known; PCRE2
  // would reject a reference to a missing group. The second pass needs a new object, because Run
  // has moved the output away and left pos_ at the end.
  if (first.MaxBackReference() <= result.groupCount) return result;
  return TTranslator(expression, region, caseless, result.groupCount).Run();
}

}  // namespace kv
