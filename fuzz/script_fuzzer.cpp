// The script compiler and VM of the script modifier: the input is a script's text, split into
// lines as the record stores them, compiled with the program's system unit and, when it compiles,
// run with a short time limit (libFuzzer's own -timeout catches a limit that is not kept).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "model/kvPascalScriptVM.h"
#include "model/kvVarList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::TkvPascalScriptVM::SetTimeLimitForTesting(50);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kv;
  const std::string_view text = fuzz::BytesOf(data, size);
  TStrings lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  const TkvPascalScriptVM engine;
  fuzz::ExpectingProgramErrors([&] {
    const std::unique_ptr<TkvCompiledScript> compiled = engine.Compile(lines);
    TkvVarList vars;
    engine.Run(*compiled, vars);
  });
  return 0;
}
