/*
 * Writes variable values into a question's text. SubstituteVar does the work for one variable and
 * is shared with the script modifier, while Apply repeats it over the stored list.
 */
#include "model/kvaltVars.h"

#include <fmt/printf.h>

#include "model/Question.h"
#include "model/kvVar.h"
#include "model/kvVarList.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"

namespace kv {

AnsiString PlaceholderOf(const TkvVar& var) { return fmt::sprintf("$(%s)", var.Name()); }

int SubstituteVar(TQuestion& question, const TkvVar& var) {
  TModifyBracket bracket(question);
  return question.ReplaceText(PlaceholderOf(var), var.AsText());
}

TkvaltVars::TkvaltVars() : var_list_(std::make_unique<TkvVarList>()) {
  var_list_->AddListener(*this);
}

TkvaltVars::~TkvaltVars() = default;

void TkvaltVars::SaveToBag(TBagWriter& writer) const {
  TkvAlterant::SaveToBag(writer);
  writer.WriteFormat(1);
  writer.WriteObject(*var_list_, "VarList");
}

void TkvaltVars::LoadFromBag(TBagReader& reader) {
  TkvAlterant::LoadFromBag(reader);
  CheckFormat(reader.ReadFormat() <= 1);
  reader.ReadObject(*var_list_);
}

void TkvaltVars::Apply(TQuestion& question) const {
  // Order matters: with a = "$(b)" and b = 5, the text "$(a)" ends as "5", but if b came first it
  // would end as "$(b)".
  for (int i = 0; i < var_list_->Count(); ++i) SubstituteVar(question, var_list_->Items(i));
}

}  // namespace kv
