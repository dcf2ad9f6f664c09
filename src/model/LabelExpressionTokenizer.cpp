/*
 * Splits the text into tokens on demand, holding just the current one. The constructor reads the
 * first token, and each Next replaces it; at the end of the text the current token stays null.
 */
#include "model/LabelExpressionTokenizer.h"

#include <cstddef>

namespace kv::labels {

namespace {

// A "-" ends a word even without a space, so "A-B" reads as A, NOT, B.
bool EndsWord(char c) { return c == ' ' || c == '(' || c == ')' || c == '-' || c == '|'; }

}  // namespace

TLabelTokenizer::TLabelTokenizer(std::string_view text) : text_(text) { Next(); }

void TLabelTokenizer::Next() {
  current_.reset();
  size_t index = next_;
  while (index < text_.size() && text_[index] == ' ') ++index;
  if (index < text_.size()) {
    switch (text_[index]) {
      case '(':
        current_ = std::make_unique<TOpeningParenthesisToken>();
        ++index;
        break;
      case ')':
        current_ = std::make_unique<TClosingParenthesisToken>();
        ++index;
        break;
      case '-':
        current_ = std::make_unique<TNotToken>();
        ++index;
        break;
      case '|':
        current_ = std::make_unique<TOrToken>();
        ++index;
        break;
      default: {
        // The cases above and the skipped spaces rule out every word-ending character here, so a
        // word has at least one character and the scan always advances.
        const size_t start = index;
        while (index < text_.size() && !EndsWord(text_[index])) ++index;
        current_ = std::make_unique<TTextToken>(AnsiString(text_.substr(start, index - start)));
        break;
      }
    }
  }
  next_ = index;
}

}  // namespace kv::labels
