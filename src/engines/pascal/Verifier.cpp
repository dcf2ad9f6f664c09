/*
 * Walks a module front to back and throws EBadBytecode at the first thing out of order.
 * VerifyModule first makes sure that there is a routine 0 and that the layouts are sound, because
 * the routine checks index both tables. A TRoutineCheck then takes one routine: its frame and
 * level, its blocks, then its instructions in order, each operand by its kind before the
 * conditions that tie operands together. The native, global and debug tables are compared last.
 */
#include "engines/pascal/Verifier.h"

#include <fmt/format.h>

namespace kv::pascal {
namespace {

constexpr int kMaxLayoutDepth = 64;
constexpr int kMaxLevel = 31;

[[noreturn]] void Bad(const std::string& what) {
  throw EBadBytecode("Bytecode is damaged: " + what + ".");
}

bool IsBlockKind(TSlotKind k) { return k == TSlotKind::Block || k == TSlotKind::Dyn; }

void VerifyLayouts(const TModule& m) {
  // Depth counts the layout itself: one without nested blocks has 1, and one that holds it has 2.
  // A chain of 64 passes; a 65th level is refused.
  std::vector<int> depth(m.layouts.size(), 1);
  for (size_t i = 0; i < m.layouts.size(); ++i) {
    const TLayout& l = m.layouts[i];
    // An array layout carries one kind and one sub entry whatever its count; any other carries
    // count of each. Both sizes must agree before the loop below indexes the two vectors.
    size_t n = l.isArray ? 1 : l.count;
    if (l.kinds.size() != n || l.sub.size() != n) Bad(fmt::format("layout {} is malformed", i));
    for (size_t k = 0; k < n; ++k) {
      if (IsBlockKind(l.kinds[k])) {
        // Nested layouts come first, so a layout can never contain itself.
        if (l.sub[k] < 0 || static_cast<size_t>(l.sub[k]) >= i)
          Bad(fmt::format("layout {} refers to a bad layout", i));
        // The nested index is below i, so its depth is already final and one pass is enough.
        depth[i] = std::max(depth[i], depth[static_cast<size_t>(l.sub[k])] + 1);
      } else if (l.sub[k] != -1 || l.kinds[k] == TSlotKind::Ref) {
        // A slot that is not a block must have -1 as its sub, and a Ref slot is refused inside a
        // layout even then.
        Bad(fmt::format("layout {} is malformed", i));
      }
    }
    if (depth[i] > kMaxLayoutDepth) Bad(fmt::format("layout {} nests too deeply", i));
  }
}

class TRoutineCheck {
 public:
  TRoutineCheck(const TModule& m, size_t index) : m_(m), r_(m.routines[index]), index_(index) {}

  void Run() {
    // The required order is paramCount + 1 <= kinds.size() <= regCount, so two parameters need at
    // least three kinds. Failures before the instruction loop are reported as instruction 0, where
    // pc_ still stands.
    if (r_.kinds.size() > r_.regCount || r_.paramCount + 1u > r_.kinds.size())
      Fail("bad frame layout");
    // Level 0 belongs to routine 0 and to no other.
    if ((index_ == 0) != (r_.level == 0) || r_.level > kMaxLevel) Fail("bad nesting level");
    if (index_ == 0 && r_.paramCount != 0) Fail("bad frame layout");
    for (const auto& [reg, layout] : r_.blocks) {
      if (reg >= r_.kinds.size() || r_.kinds[reg] != TSlotKind::Block) Fail("bad block register");
      Layout(layout);
    }
    // The empty test must come first, since back() needs an element. A final RET keeps
    // straight-line execution from running past the end of the code.
    if (r_.code.empty() || r_.code.back().op != TOpcode::RET) Fail("code does not end in RET");
    for (pc_ = 0; pc_ < r_.code.size(); ++pc_) Instr(r_.code[pc_]);
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    Bad(fmt::format("routine {}, instruction {}: {}", index_, pc_, what));
  }
  // Checks the run of span registers that starts at r: with regCount 10, a span of 3 passes at 7
  // and fails at 8.
  void Reg(uint32_t r, uint32_t span = 1) const {
    if (r + span > r_.regCount) Fail("register out of range");
  }
  void Layout(int64_t l) const {
    if (l < 0 || static_cast<size_t>(l) >= m_.layouts.size()) Fail("layout out of range");
  }
  void Operand(TOperand kind, uint32_t v) const {
    switch (kind) {
      case TOperand::_:
        if (v != 0) Fail("unused operand set");
        break;
      case TOperand::R: Reg(v); break;
      case TOperand::G:
        // Globals are registers in the frame of routine 0, so its size is the bound, not that of
        // the routine being checked.
        if (v >= m_.routines[0].regCount) Fail("global out of range");
        break;
      case TOperand::K:
        if (v >= m_.ints.size()) Fail("constant out of range");
        break;
      case TOperand::F:
        if (v >= m_.reals.size()) Fail("constant out of range");
        break;
      case TOperand::S:
        if (v >= m_.strings.size()) Fail("constant out of range");
        break;
      case TOperand::J:
        if (v >= r_.code.size()) Fail("jump out of range");
        break;
      case TOperand::P:
        // Routine 0, the main program, cannot be named as an operand.
        if (v == 0 || v >= m_.routines.size()) Fail("routine out of range");
        break;
      case TOperand::N:
        if (v >= m_.natives.size()) Fail("native out of range");
        break;
      case TOperand::L: Layout(v); break;
      case TOperand::I:
      case TOperand::U: break;
      case TOperand::M:
        if (v >= kSlotKindCount) Fail("bad slot kind");
        break;
      case TOperand::W:
        if (v >= static_cast<uint32_t>(TWrap::Count)) Fail("bad width");
        break;
      case TOperand::C:
        if (v >= static_cast<uint32_t>(TCompare::Count)) Fail("bad relation");
        break;
    }
  }

  void Instr(const TInstr& in) const {
    const TOpcodeInfo& info = OpcodeInfo(in.op);
    // The switch below uses operands as indexes into the routine, native and layout tables, so the
    // single-operand checks have to run before it.
    Operand(info.a, in.a);
    Operand(info.b, in.b);
    Operand(info.c, in.c);
    Operand(info.x, in.x);
    switch (in.op) {
      case TOpcode::DIVI:
      case TOpcode::MODI:
        if (in.c == 0) Fail("division by a zero immediate");
        break;
      // An operand kind covers one register; instructions that use a run of them have the whole
      // run checked here.
      case TOpcode::SCOPY: Reg(in.b, 3); break;
      case TOpcode::SDELETE: Reg(in.b, 2); break;
      // Two registers for each unit of x: x = 3 needs six from c on.
      case TOpcode::FORMAT: Reg(in.c, 2u * in.x); break;
      case TOpcode::CALL: {
        const TRoutine& callee = m_.routines[in.b];
        // A routine at level 2 may call levels 1 to 3: at most one level deeper than itself.
        if (callee.level < 1 || callee.level > r_.level + 1) Fail("call out of scope");
        // The run at a holds one register more than the callee has parameters.
        Reg(in.a, 1u + callee.paramCount);
        break;
      }
      case TOpcode::CALLN:
        Reg(in.a, 1u + static_cast<uint32_t>(m_.natives[in.b].params.size()));
        break;
      case TOpcode::REFUP:
        // Only levels strictly between 0 and the routine's own qualify: 1 or 2 from level 3, and
        // none from level 1.
        if (in.b < 1 || in.b >= r_.level) Fail("bad static level");
        break;
      case TOpcode::NEWBLK:
        if (m_.layouts[in.b].isArray && m_.layouts[in.b].count == 0) Fail("bad block layout");
        break;
      default: break;
    }
  }

  const TModule& m_;
  const TRoutine& r_;
  size_t index_;
  size_t pc_ = 0;
};

}  // namespace

void VerifyModule(const TModule& m, const TDebugInfo& d) {
  if (m.routines.empty()) Bad("no main program");
  VerifyLayouts(m);
  for (size_t i = 0; i < m.routines.size(); ++i) TRoutineCheck(m, i).Run();
  for (const TNativeDecl& n : m.natives)
    if (n.params.size() > 255) Bad("native with too many parameters");
  const TRoutine& main = m.routines[0];
  for (const TGlobalDecl& g : m.globals)
    if (g.reg == 0 || g.reg >= main.kinds.size()) Bad("global out of range");
  // The outer sizes are compared first so that the loop below can index d.lines by routine.
  if (d.routineNames.size() != m.routines.size() || d.lines.size() != m.routines.size() ||
      d.globalNames.size() != m.globals.size())
    Bad("debug information does not match the bytecode");
  for (size_t i = 0; i < m.routines.size(); ++i)
    if (d.lines[i].size() != m.routines[i].code.size())
      Bad("debug information does not match the bytecode");
}

}  // namespace kv::pascal
