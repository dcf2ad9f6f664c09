/*
 * Holds the expression text and parses it only when Matches first needs the result. Loading goes
 * through SetText, so a cached tree is dropped as soon as the text differs.
 */
#include "model/LabelExpression.h"

#include <string>

#include <fmt/printf.h>

#include "model/LabelExpressionEngine.h"
#include "model/ModelStrings.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"

namespace kv {

TLabelExpression::TLabelExpression() = default;
TLabelExpression::~TLabelExpression() = default;

void TLabelExpression::SetText(const AnsiString& text) {
  // Setting an equal text keeps the parsed tree, so the next Matches need not parse again.
  if (text == text_) return;
  engine_.reset();
  text_ = text;
}

bool TLabelExpression::Matches(const TLabelProvider& provider) const {
  if (engine_ == nullptr) {
    // Checked before parsing: the limit is what keeps parsing cheap and its nesting shallow.
    if (text_.size() > static_cast<size_t>(kMaxLength))
      throw Exception(fmt::sprintf(std::string(ResStr(ModelStr::ExpressionTooLong)), kMaxLength));
    // The pointer is assigned only after the constructor succeeds, so a failed parse leaves it
    // null and the next call tries again.
    engine_ = std::make_unique<TLabelEngine>(text_);
  }
  return engine_->Evaluate(provider);
}

void TLabelExpression::Assign(const TLabelExpression& source) { CopyObject(source, *this); }

void TLabelExpression::Reset() {
  const TLabelExpression empty;
  Assign(empty);
}

void TLabelExpression::Save(TBagWriter& writer) const {
  writer.WriteFormat(1);
  writer.WriteString(text_, "Text");
}

void TLabelExpression::Load(TBagReader& reader) {
  CheckFormat(reader.ReadFormat() <= 1);
  SetText(reader.ReadString());
}

}  // namespace kv
