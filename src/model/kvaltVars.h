// TkvaltVars: the alterant of the script modifier. It holds the values a script computed for one
// session variant, only those whose placeholder "$(name)" occurred in the question, and puts them
// into a fresh copy of the question again without running the script.
//
// Bag record "kvaltVars" (after the alterant's base "FMT" 1):
//   "FMT" 1 (formats 0 and 1 are read; a newer one fails with resource string 65264)
//   "OBJ" "VarList"  the "kvVarList" record
#pragma once

#include <memory>

#include "model/Alterant.h"
#include "persist/AnsiString.h"

namespace kv {

class TkvVar;
class TkvVarList;

// Listens to its variable list.
class TkvaltVars : public TkvAlterant, public IChangeListener {
  KV_CLASS(TkvaltVars, TkvAlterant)

 public:
  TkvaltVars();
  ~TkvaltVars() override;

  TkvVarList& VarList() const { return *var_list_; }

  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // For each variable in list order, inside the question's modify bracket: the question's
  // ReplaceText of the variable's placeholder by its AsText (letter case ignored). A value that
  // holds the placeholder of a later variable is replaced again by that one.
  void Apply(TQuestion& question) const override;

  void ObjectChanged(TObject& /*sender*/) override { Changed(); }

 private:
  std::unique_ptr<TkvVarList> var_list_;
};

// The placeholder of a variable in a question's text: "$(name)".
AnsiString PlaceholderOf(const TkvVar& var);

// ReplaceText of the variable's placeholder by its text, inside the question's modify bracket;
// returns the number of replacements.
int SubstituteVar(TQuestion& question, const TkvVar& var);

}  // namespace kv
