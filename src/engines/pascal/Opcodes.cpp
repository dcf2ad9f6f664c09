/*
 * Expands the opcode list into a static table indexed by opcode value, so the enum must follow the
 * list's order.
 */
#include "engines/pascal/Opcodes.h"

#include <cstddef>

namespace kv::pascal {

const TOpcodeInfo& OpcodeInfo(TOpcode op) {
#define KV_PASCAL_INFO(name, a, b, c, x, doc) \
  {#name, TOperand::a, TOperand::b, TOperand::c, TOperand::x, doc},
  static const TOpcodeInfo table[] = {KV_PASCAL_OPCODES(KV_PASCAL_INFO)};
#undef KV_PASCAL_INFO
  return table[static_cast<std::size_t>(op)];
}

}  // namespace kv::pascal
