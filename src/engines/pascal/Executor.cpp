/*
 * Loads serialized bytecode, binds its native functions, runs it in a new VM and copies the listed
 * globals out for the caller. Load must succeed before Run, which asserts that a module is
 * present. Host bindings are kept apart from the module, so they survive another Load and can be
 * made before or after it.
 */
#include "engines/pascal/Executor.h"

#include <fmt/format.h>

#include "engines/pascal/Serializer.h"
#include "engines/pascal/StdLib.h"
#include "engines/pascal/Verifier.h"
#include "persist/Assert.h"
#include "persist/Cp1251.h"

namespace kv::pascal {

TExecutor::TExecutor() = default;
TExecutor::~TExecutor() = default;

void TExecutor::Load(const std::string& bytecode, const std::string& debugInfo) {
  // The old program is dropped first and the new one stored only after verification, so an
  // exception on the way leaves nothing loaded.
  module_.reset();
  debug_.reset();
  auto module = std::make_unique<TModule>(ReadModule(bytecode));
  auto debug = std::make_unique<TDebugInfo>(ReadDebugInfo(debugInfo));
  VerifyModule(*module, *debug);
  module_ = std::move(module);
  debug_ = std::move(debug);
}

void TExecutor::BindHost(const AnsiString& name, THostFunction function) {
  // Binding a name again replaces its function, which keeps one entry per name.
  for (auto& [n, f] : hosts_)
    if (Cp1251::SameText(n, name)) {
      f = std::move(function);
      return;
    }
  hosts_.emplace_back(name, std::move(function));
}

std::vector<AnsiString> TExecutor::GlobalNames() const {
  std::vector<AnsiString> names;
  if (!module_) return names;
  for (size_t i = 0; i < module_->globals.size(); ++i)
    if (module_->globals[i].listed) names.push_back(debug_->globalNames[i]);
  return names;
}

bool TExecutor::Run() {
  KV_ASSERT(module_ != nullptr);
  globals_.clear();
  outcome_ = TRunOutcome();
  std::vector<THostFunction> natives;
  for (const TNativeDecl& d : module_->natives) {
    THostFunction f;
    for (const auto& [n, h] : hosts_)
      if (Cp1251::SameText(n, d.name)) f = h;
    // The library is asked only when no host function matched, so a host binding overrides a
    // library function of the same name.
    if (!f)
      if (TLibraryFunction library = FindLibraryFunction(d.name)) f = library;
    if (!f) {
      outcome_.ok = false;
      outcome_.message = fmt::format("Function '{}' is not bound.", Cp1251::ToUtf8(d.name));
      return false;
    }
    // Appended in declaration order, so natives[i] belongs to module_->natives[i].
    natives.push_back(std::move(f));
  }
  TVM vm(*module_, *debug_, std::move(natives), hook_, limits_);
  outcome_ = vm.Run();
  // Taken after a failed run too, while the VM that owns the slots still exists.
  Snapshot(vm.Globals());
  return outcome_.ok;
}

void TExecutor::Snapshot(const TSlot* frame) {
  for (size_t i = 0; i < module_->globals.size(); ++i) {
    const TGlobalDecl& g = module_->globals[i];
    if (!g.listed) continue;
    TGlobal out;
    out.name = debug_->globalNames[i];
    out.base = g.base;
    const TSlot& v = frame[g.reg];
    switch (g.base) {
      case TBaseType::Double: out.r = v.d; break;
      case TBaseType::Single:
      case TBaseType::Extended: out.r = v.r; break;
      case TBaseType::String: out.s = THeap::Text(v.s); break;
      case TBaseType::Set:
        // A null set pointer leaves the default value of out.set.
        if (v.set)
          for (int k = 0; k < 256; ++k) out.set[static_cast<size_t>(k)] = v.set->Has(k);
        break;
      case TBaseType::StaticArray:
      case TBaseType::DynArray:
      case TBaseType::Record:
      case TBaseType::OpenArray:
      case TBaseType::Nil: break;
      default: out.i = v.i; break;
    }
    globals_.push_back(std::move(out));
  }
}

}  // namespace kv::pascal
