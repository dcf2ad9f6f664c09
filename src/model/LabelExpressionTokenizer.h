// The tokens of a label expression and the tokenizer that cuts the text into them.
//
// The token and node classes live in kv::labels: their short names (TToken, TNode) are the
// label expression's own and must not meet those of other parsers in the program.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "persist/AnsiString.h"

namespace kv::labels {

enum class TTokenKind { Text, OpeningParenthesis, ClosingParenthesis, Or, Not };

class TToken {
 public:
  virtual ~TToken() = default;
  TTokenKind Kind() const { return kind_; }

 protected:
  explicit TToken(TTokenKind kind) : kind_(kind) {}

 private:
  TTokenKind kind_;
};

// A word: a label pattern as the author wrote it.
class TTextToken : public TToken {
 public:
  explicit TTextToken(AnsiString text) : TToken(TTokenKind::Text), text_(std::move(text)) {}
  const AnsiString& Text() const { return text_; }

 private:
  AnsiString text_;
};

class TOpeningParenthesisToken : public TToken {
 public:
  TOpeningParenthesisToken() : TToken(TTokenKind::OpeningParenthesis) {}
};

class TClosingParenthesisToken : public TToken {
 public:
  TClosingParenthesisToken() : TToken(TTokenKind::ClosingParenthesis) {}
};

// "|"
class TOrToken : public TToken {
 public:
  TOrToken() : TToken(TTokenKind::Or) {}
};

// "-"
class TNotToken : public TToken {
 public:
  TNotToken() : TToken(TTokenKind::Not) {}
};

// Reads the text one token at a time. Only the space character (code 32) separates tokens;
// "(", ")", "-" and "|" are tokens of one character each and also end a word, so "ALG-HARD" is
// the word ALG, a NOT and the word HARD. Every other character belongs to a word, tabs included.
// Tokenizing never fails: any text is a sequence of tokens.
class TLabelTokenizer {
 public:
  // Reads the first token. The text must outlive the tokenizer.
  explicit TLabelTokenizer(std::string_view text);

  // The current token, or null at the end of the text.
  const TToken* Current() const { return current_.get(); }
  bool AtEnd() const { return current_ == nullptr; }
  bool CurrentIs(TTokenKind kind) const { return current_ != nullptr && current_->Kind() == kind; }

  // 1-based position of the character after the current token (text size + 1 at the end).
  size_t Position() const { return next_ + 1; }

  // Drops the current token and reads the next one.
  void Next();

 private:
  std::string_view text_;
  size_t next_ = 0;  // index of the first character not yet read
  std::unique_ptr<TToken> current_;
};

}  // namespace kv::labels
