/*
 * Turns a module into text by walking its routines and their instructions. The opcode table gives
 * each operand field its kind, and that kind decides how the raw number is printed. Indexes into
 * the constant, native and debug tables are checked first, so a module that does not fit its
 * tables can still be listed.
 */
#include "engines/pascal/Disassembler.h"

#include <fmt/format.h>

#include "persist/Cp1251.h"

namespace kv::pascal {
namespace {

std::string OperandText(TOperand kind, uint32_t v, const TModule& m) {
  switch (kind) {
    case TOperand::_: return std::string();
    case TOperand::R: return fmt::format("r{}", v);
    case TOperand::G: return fmt::format("g{}", v);
    case TOperand::K:
      // With two integer constants, index 1 prints the value after '#', while index 2 prints
      // "k2?".
      return v < m.ints.size() ? fmt::format("#{}", m.ints[v]) : fmt::format("k{}?", v);
    case TOperand::F:
      return v < m.reals.size() ? fmt::format("#{}", static_cast<double>(m.reals[v]))
                                : fmt::format("f{}?", v);
    case TOperand::S:
      return v < m.strings.size() ? fmt::format("'{}'", Cp1251::ToUtf8(m.strings[v]))
                                  : fmt::format("s{}?", v);
    case TOperand::J: return fmt::format("->{}", v);
    case TOperand::P: return fmt::format("routine {}", v);
    case TOperand::N:
      return v < m.natives.size() ? Cp1251::ToUtf8(m.natives[v].name)
                                  : fmt::format("native {}?", v);
    case TOperand::L: return fmt::format("layout {}", v);
    // The field is read as signed 16-bit: 65535 prints as -1.
    case TOperand::I: return fmt::format("{}", static_cast<int16_t>(v));
    case TOperand::U:
    case TOperand::M:
    case TOperand::W:
    case TOperand::C: return fmt::format("{}", v);
  }
  return std::string();
}

}  // namespace

std::string Disassemble(const TModule& m, const TDebugInfo& d) {
  std::string out;
  for (size_t r = 0; r < m.routines.size(); ++r) {
    const TRoutine& x = m.routines[r];
    std::string name = r < d.routineNames.size() ? Cp1251::ToUtf8(d.routineNames[r]) : "?";
    out += fmt::format("routine {} {} (level {}, {} params, {} registers)\n", r, name, x.level,
                       x.paramCount, x.regCount);
    for (size_t i = 0; i < x.code.size(); ++i) {
      const TInstr& in = x.code[i];
      const TOpcodeInfo& info = OpcodeInfo(in.op);
      int line = r < d.lines.size() && i < d.lines[r].size() ? d.lines[r][i] : 0;
      std::string ops;
      const std::pair<TOperand, uint32_t> operands[] = {
          {info.a, in.a}, {info.b, in.b}, {info.c, in.c}, {info.x, in.x}};
      for (const auto& [kind, v] : operands) {
        std::string t = OperandText(kind, v, m);
        // An operand the opcode does not use gives empty text and is dropped together with its
        // comma; an empty string constant still prints its quotes.
        if (t.empty()) continue;
        if (!ops.empty()) ops += ", ";
        ops += t;
      }
      out += fmt::format("{:5}  [L{}]  {:<8}{}\n", i, line, info.name, ops);
    }
  }
  return out;
}

}  // namespace kv::pascal
