/*
 * Runs the stages in order over one program: parse, analyse, generate, serialize. An ECompileError
 * from any of them ends the chain and becomes the failed result; other exceptions pass to the
 * caller.
 */
#include "engines/pascal/Compiler.h"

#include "engines/pascal/CodeGen.h"
#include "engines/pascal/Parser.h"
#include "engines/pascal/Serializer.h"

namespace kv::pascal {

TCompileResult Compile(const AnsiString& source, const TCompileOptions& options) {
  TCompileResult result;
  try {
    std::unique_ptr<TProgram> program = ParseProgram(source);
    TTypeTable types;
    TSema sema(types, options.unitHook);
    sema.Analyse(*program);
    TModule module;
    TDebugInfo debug;
    GenerateCode(*program, sema, module, debug, options.lineHooks);
    result.bytecode = WriteModule(module);
    result.debugInfo = WriteDebugInfo(debug);
    // Set last, so an error in either writer still leaves ok false.
    result.ok = true;
  } catch (const ECompileError& e) {
    result.message = e.what();
    result.text = e.Text();
    result.line = e.Line();
    result.col = e.Col();
  }
  return result;
}

}  // namespace kv::pascal
