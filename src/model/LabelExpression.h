// TLabelExpression: a boolean formula over label patterns, such as "ALG* | (GEOM -HARD)", that
// selects questions by their labels (the profile's question filter, the label predicate).
//
// Words are label patterns (StrMatches wildcards, letter case ignored); juxtaposed terms must all
// hold, "|" separates alternatives, "-" negates the term after it, parentheses group. The
// grammar is in LabelExpressionEngine.h.
//
// Bag record "LabelExpression":
//   "FMT"          1
//   "STR" "Text"   the expression as written
// Formats 0 and 1 are read (both hold the text); the text is not checked while reading, so a
// stored expression with an error fails only when it is first evaluated.
#pragma once

#include <memory>

#include "persist/AnsiString.h"
#include "persist/Interfaces.h"

namespace kv {

class TLabelEngine;
class TLabelProvider;

class TLabelExpression : public TSolidInterfacedObject, public IBagStorable {
  KV_CLASS(TLabelExpression, TSolidInterfacedObject)

 public:
  // The longest text that Matches parses.
  static constexpr int kMaxLength = 200;

  TLabelExpression();
  ~TLabelExpression() override;
  TLabelExpression(const TLabelExpression&) = delete;
  TLabelExpression& operator=(const TLabelExpression&) = delete;

  const AnsiString& Text() const { return text_; }
  // Stores the text; a different text drops the parsed form, which the next Matches rebuilds.
  void SetText(const AnsiString& text);

  // Whether the provider's labels satisfy the expression. The text is parsed on the first call
  // and the parsed form kept until the text changes. Fails, before anything is evaluated:
  //   a text longer than kMaxLength: Exception "Превышена допустимая длина выражения (200)."
  //   a syntax error or an empty text: EParseError "Ошибочное выражение: "<the text>"."
  // Nothing is kept after a failure, so every later call fails the same way. Errors of the
  // provider pass on.
  bool Matches(const TLabelProvider& provider) const;

  // Copies the source's text through its bag record (CopyObject).
  void Assign(const TLabelExpression& source);
  // Makes the expression empty, as a new one.
  void Reset();

  void Save(TBagWriter& writer) const override;
  void Load(TBagReader& reader) override;

 private:
  AnsiString text_;
  // The parsed text: a cache, made by the first Matches, dropped whenever the text changes.
  mutable std::unique_ptr<TLabelEngine> engine_;
};

}  // namespace kv
