/*
 * Turns a script's results into question text. Apply compiles the script if needed, runs it into a
 * temporary variable list and substitutes each variable, recording those that were used. The
 * compiled form is kept between calls and dropped whenever the script is replaced or read.
 */
#include "model/kvmodScript.h"

#include "model/AlterantList.h"
#include "model/Question.h"
#include "model/kvCompiledScript.h"
#include "model/kvScriptVM.h"
#include "model/kvVar.h"
#include "model/kvVarList.h"
#include "model/kvaltVars.h"
#include "persist/BagFormat.h"
#include "persist/BagReader.h"
#include "persist/BagWriter.h"
#include "persist/ObjectStreaming.h"
#include "persist/TextUtils.h"

namespace kv {

namespace {

constexpr const char* kEngineTypeName = "kvPascalScriptVM";

}  // namespace

TkvmodScript::TkvmodScript() : script_{"begin", "", "end."} {}

TkvmodScript::~TkvmodScript() = default;

void TkvmodScript::SetScript(const TStrings& script) {
  if (StringListsEqual(script, script_)) return;
  AssignStrings(script, script_);
  // Dropped before Changed, so that listeners don't find the old compiled form beside the new
  // lines.
  compiled_.reset();
  Changed();
}

void TkvmodScript::SaveToBag(TBagWriter& writer) const {
  TkvModifier::SaveToBag(writer);
  writer.WriteFormat(2);
  writer.WriteStrings(script_, "Script");
}

void TkvmodScript::LoadFromBag(TBagReader& reader) {
  TkvModifier::LoadFromBag(reader);
  const uint16_t format = reader.ReadFormat();
  CheckFormat(format <= 2);
  // Needed although SetScript also resets, since that returns early when the lines read equal the
  // current ones.
  compiled_.reset();
  TStrings script;
  reader.ReadStrings(script);
  if (format == 1) reader.ReadBoolean();
  SetScript(script);
}

void TkvmodScript::Apply(TQuestion& question, TkvAlterantList& alterants) {
  const std::unique_ptr<TkvScriptVM> engine = CreateRegistered<TkvScriptVM>(kEngineTypeName);
  TkvVarList vars;
  if (compiled_ == nullptr) compiled_ = engine->Compile(script_);
  engine->Run(*compiled_, vars);

  auto alterant = std::make_unique<TkvaltVars>();
  for (int i = 0; i < vars.Count(); ++i) {
    const TkvVar& var = vars.Items(i);
    // Cloned because vars owns the original and is destroyed on return. If the script sets x and y
    // but only "$(x)" occurs, just x is recorded.
    if (SubstituteVar(question, var) > 0) alterant->VarList().Add(var.Clone());
  }
  if (alterant->VarList().Count() > 0) alterants.Add(std::move(alterant));
}

}  // namespace kv
