// TkvmodScript: the script modifier. Its script, a small program in the script language, runs
// once for every planned question; its global variables after the run are the values. Each value
// whose placeholder "$(name)" occurs in the question (letter case ignored) replaces it there, and
// those values are recorded in a TkvaltVars so that the variant can be rebuilt without running
// the script again.
//
// Bag record "kvmodScript" (after the modifier's base "FMT" 1):
//   "FMT" 2 (formats 0 to 2 are read; a newer one fails with resource string 65264)
//   "STS" "Script"  the lines of the script
//   format 1 has one more "BLN" after the script, which is read and ignored
#pragma once

#include <memory>

#include "model/Modifier.h"
#include "persist/AnsiString.h"

namespace kv {

class TkvCompiledScript;

class TkvmodScript : public TkvModifier {
  KV_CLASS(TkvmodScript, TkvModifier)

 public:
  // Script: "begin", "", "end.".
  TkvmodScript();
  ~TkvmodScript() override;

  const TStrings& Script() const { return script_; }
  // Changed only when the lines differ; a new script also drops the compiled one.
  void SetScript(const TStrings& script);

  // The compiled form of Script kept from an earlier Apply, or null.
  const TkvCompiledScript* CompiledScript() const { return compiled_.get(); }

  // Writing as described above; reading also drops the compiled script.
  void SaveToBag(TBagWriter& writer) const override;
  void LoadFromBag(TBagReader& reader) override;

  // Runs the script with the engine registered as "kvPascalScriptVM" (which must derive from
  // TkvScriptVM), compiling it first when no compiled form is kept (a failed compile keeps
  // nothing). Substitutes every variable in order; when any placeholder was replaced, appends a
  // TkvaltVars with clones of those variables. The question is already changed then: the
  // alterant is not applied again. Errors of the registry, of compiling and of running pass on;
  // the question may be partly changed then, and the caller discards it.
  void Apply(TQuestion& question, TkvAlterantList& alterants) override;

 private:
  TStrings script_;
  std::unique_ptr<TkvCompiledScript> compiled_;
};

}  // namespace kv
