#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>

class PeFile;

// Enough of the 32-bit x86 instruction set to walk the code of a function: the length of
// each instruction and where control goes after it. SSE and x87 are measured; VEX, EVEX
// and XOP encodings, which no 32-bit player build without special flags emits, are not.
namespace X86 {

enum class Flow {
  Next,      // control goes on to the next instruction
  Return,    // ret, or ret N that also removes N bytes of arguments
  Jump,      // an unconditional jump to Target
  Branch,    // a conditional jump: to Target or to the next instruction
  Indirect,  // a jump through a register or memory: where it goes is not in the code
  Stop,      // control never goes past it (ud2, hlt, int3, a far return)
};

struct Instruction {
  std::uint32_t Length = 0;
  Flow Kind = Flow::Next;
  std::int32_t Target = 0;   // Jump and Branch: relative to the next instruction
  std::uint16_t Popped = 0;  // Return: the N of ret N
};

// The instruction at the start of `code`, or nothing when it is unknown or cut short.
std::optional<Instruction> Decode(std::span<const std::uint8_t> code);

// What the return instructions of the function at that address of the image remove from
// the stack: every path from its entry, following jumps, not calls.
struct Returns {
  std::set<std::uint16_t> Popped;  // the N of each ret N met (0 for a plain ret)
  bool Complete = true;            // false when a path could not be followed to its end
};
Returns FunctionReturns(const PeFile& image, std::uint32_t rva);

}  // namespace X86
