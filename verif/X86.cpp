#include "verif/X86.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "verif/PeFile.h"

namespace X86 {

namespace {

// What follows an opcode: a ModR/M operand, then an immediate of one of these kinds.
enum class Imm {
  None,
  Byte,
  Word,
  Full,    // 4 bytes, 2 under the operand-size prefix
  Enter,   // a word and a byte
  Far,     // a full offset and a 2-byte segment
  Moffs,   // a 4-byte address, 2 under the address-size prefix
  Group3,  // Byte or Full, only for the test forms (ModR/M reg 0 and 1)
};

struct Form {
  bool Valid = true;
  bool ModRm = false;
  Imm Immediate = Imm::None;
  Flow Kind = Flow::Next;
};

constexpr Form Plain(Imm imm = Imm::None, Flow kind = Flow::Next) {
  return {true, false, imm, kind};
}
constexpr Form WithModRm(Imm imm = Imm::None) {
  return {true, true, imm, Flow::Next};
}
constexpr Form Invalid() {
  return {false, false, Imm::None, Flow::Stop};
}

// The first range that holds an opcode gives its form; an opcode in none is invalid.
struct Range {
  std::uint8_t First, Last;
  Form Is;
};

template <std::size_t N>
Form Lookup(const Range (&map)[N], std::uint8_t op) {
  for (const Range& r : map) {
    if (op >= r.First && op <= r.Last) return r.Is;
  }
  return Invalid();
}

constexpr Form P = Plain(), M = WithModRm();
constexpr Form Ib = Plain(Imm::Byte), Iz = Plain(Imm::Full);
constexpr Form MIb = WithModRm(Imm::Byte), MIz = WithModRm(Imm::Full);
constexpr Form Stop = Plain(Imm::None, Flow::Stop);

// 40..FF; the prefixes never reach it. 00..3F are the eight arithmetic groups.
constexpr Range OneByteMap[] = {
    {0x40, 0x61, P},  // inc, dec, push, pop, pusha, popa
    {0x62, 0x63, M},
    {0x68, 0x68, Iz},
    {0x69, 0x69, MIz},
    {0x6A, 0x6A, Ib},
    {0x6B, 0x6B, MIb},
    {0x6C, 0x6F, P},
    {0x70, 0x7F, Plain(Imm::Byte, Flow::Branch)},
    {0x81, 0x81, MIz},
    {0x80, 0x83, MIb},
    {0x84, 0x8F, M},
    {0x9A, 0x9A, Plain(Imm::Far)},
    {0x90, 0x9F, P},
    {0xA0, 0xA3, Plain(Imm::Moffs)},
    {0xA8, 0xA8, Ib},
    {0xA9, 0xA9, Iz},
    {0xA4, 0xAF, P},
    {0xB0, 0xB7, Ib},
    {0xB8, 0xBF, Iz},
    {0xC0, 0xC1, MIb},
    {0xC2, 0xC2, Plain(Imm::Word, Flow::Return)},
    {0xC3, 0xC3, Plain(Imm::None, Flow::Return)},
    {0xC4, 0xC5, M},  // les, lds; their VEX forms are refused in Decode
    {0xC6, 0xC6, MIb},
    {0xC7, 0xC7, MIz},
    {0xC8, 0xC8, Plain(Imm::Enter)},
    {0xC9, 0xC9, P},
    {0xCA, 0xCA, Plain(Imm::Word, Flow::Stop)},  // far returns, int3
    {0xCB, 0xCC, Stop},
    {0xCD, 0xCD, Ib},
    {0xCE, 0xCE, P},
    {0xCF, 0xCF, Stop},
    {0xD0, 0xD3, M},
    {0xD4, 0xD5, Ib},
    {0xD6, 0xD7, P},
    {0xD8, 0xDF, M},  // x87
    {0xE0, 0xE3, Plain(Imm::Byte, Flow::Branch)},
    {0xE4, 0xE7, Ib},
    {0xE8, 0xE8, Iz},  // a call comes back
    {0xE9, 0xE9, Plain(Imm::Full, Flow::Jump)},
    {0xEA, 0xEA, Plain(Imm::Far, Flow::Indirect)},
    {0xEB, 0xEB, Plain(Imm::Byte, Flow::Jump)},
    {0xEC, 0xEF, P},
    {0xF1, 0xF1, P},
    {0xF4, 0xF4, Stop},
    {0xF5, 0xF5, P},
    {0xF6, 0xF7, WithModRm(Imm::Group3)},
    {0xF8, 0xFD, P},
    {0xFE, 0xFF, M},
};

// 0F xx; 0F 38 and 0F 3A lead to three-byte opcodes, read in Decode.
constexpr Range TwoByteMap[] = {
    {0x00, 0x03, M},
    {0x05, 0x09, P},
    {0x0B, 0x0B, Stop},  // ud2
    {0x0D, 0x0D, M},
    {0x0E, 0x0E, P},
    {0x0F, 0x0F, MIb},  // 3DNow!
    {0x10, 0x23, M},
    {0x28, 0x2F, M},
    {0x30, 0x35, P},
    {0x37, 0x37, P},
    {0x40, 0x6F, M},
    {0x70, 0x73, MIb},
    {0x74, 0x76, M},
    {0x77, 0x77, P},
    {0x78, 0x79, M},
    {0x7C, 0x7F, M},
    {0x80, 0x8F, Plain(Imm::Full, Flow::Branch)},
    {0x90, 0x9F, M},
    {0xA0, 0xA2, P},
    {0xA4, 0xA4, MIb},
    {0xA8, 0xAA, P},
    {0xAC, 0xAC, MIb},
    {0xA3, 0xAF, M},
    {0xBA, 0xBA, MIb},
    {0xB0, 0xBF, M},
    {0xC2, 0xC2, MIb},
    {0xC4, 0xC6, MIb},
    {0xC0, 0xC7, M},
    {0xC8, 0xCF, P},  // bswap
    {0xD0, 0xFF, M},
};

Form OneByte(std::uint8_t op) {
  constexpr Form Groups[8] = {M, M, M, M, Ib, Iz, P, P};
  return op < 0x40 ? Groups[op & 7] : Lookup(OneByteMap, op);
}

// The bytes of a ModR/M operand with its SIB byte and displacement, from the ModR/M byte
// on, or nothing when cut short.
std::optional<std::uint32_t> OperandLength(std::span<const std::uint8_t> c, std::size_t at,
                                           bool address16) {
  if (at >= c.size()) return std::nullopt;
  const std::uint8_t modrm = c[at], mod = modrm >> 6, rm = modrm & 7;
  std::uint32_t n = 1;
  if (mod == 3) return n;
  if (address16) {
    if (mod == 1) return n + 1;
    if (mod == 2 || rm == 6) return n + 2;
    return n;
  }
  if (rm == 4) {
    if (at + 1 >= c.size()) return std::nullopt;
    ++n;
    if (mod == 0 && (c[at + 1] & 7) == 5) return n + 4;
  }
  if (mod == 1) return n + 1;
  if (mod == 2 || (mod == 0 && rm == 5)) return n + 4;
  return n;
}

std::int32_t Signed(std::span<const std::uint8_t> c, std::size_t at, std::uint32_t size) {
  if (size == 1) return static_cast<std::int8_t>(c[at]);
  if (size == 2) return static_cast<std::int16_t>(c[at] | c[at + 1] << 8);
  return static_cast<std::int32_t>(c[at] | c[at + 1] << 8 | c[at + 2] << 16 |
                                   static_cast<std::uint32_t>(c[at + 3]) << 24);
}

bool IsPrefix(std::uint8_t b) {
  constexpr std::uint8_t Prefixes[] = {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65,
                                       0x66, 0x67, 0xF0, 0xF2, 0xF3};
  return std::find(std::begin(Prefixes), std::end(Prefixes), b) != std::end(Prefixes);
}

constexpr std::size_t kMaxLength = 15;

// The prefixes and the opcode bytes of an instruction: where its operands start, and what
// they are.
struct Opcode {
  std::size_t Next = 0;
  std::uint8_t Op = 0;  // the first opcode byte
  Form Is;
  bool Operand16 = false, Address16 = false;
};

std::optional<Opcode> ReadOpcode(std::span<const std::uint8_t> c) {
  Opcode o;
  std::size_t& at = o.Next;
  for (; at < c.size() && at < kMaxLength && IsPrefix(c[at]); ++at) {
    o.Operand16 |= c[at] == 0x66;
    o.Address16 |= c[at] == 0x67;
  }
  if (at >= c.size()) return std::nullopt;
  o.Op = c[at++];
  if (o.Op != 0x0F) {
    o.Is = OneByte(o.Op);
    return o;
  }
  if (at >= c.size()) return std::nullopt;
  const std::uint8_t op2 = c[at++];
  if (op2 == 0x38 || op2 == 0x3A) {
    if (at++ >= c.size()) return std::nullopt;
    o.Is = WithModRm(op2 == 0x3A ? Imm::Byte : Imm::None);
  } else {
    o.Is = Lookup(TwoByteMap, op2);
  }
  return o;
}

std::uint32_t ImmediateSize(const Opcode& o, std::uint8_t reg) {
  const std::uint32_t full = o.Operand16 ? 2 : 4;
  switch (o.Is.Immediate) {
    case Imm::None:
      return 0;
    case Imm::Byte:
      return 1;
    case Imm::Word:
      return 2;
    case Imm::Full:
      return full;
    case Imm::Enter:
      return 3;
    case Imm::Far:
      return full + 2;
    case Imm::Moffs:
      return o.Address16 ? 2 : 4;
    case Imm::Group3:
      return reg > 1 ? 0 : o.Op == 0xF6 ? 1 : full;
  }
  return 0;
}

}  // namespace

std::optional<Instruction> Decode(std::span<const std::uint8_t> c) {
  const auto o = ReadOpcode(c);
  if (!o || !o->Is.Valid) return std::nullopt;
  std::size_t at = o->Next;
  Instruction ins;
  ins.Kind = o->Is.Kind;
  std::uint8_t reg = 0;
  if (o->Is.ModRm) {
    if (at >= c.size()) return std::nullopt;
    const std::uint8_t modrm = c[at], op = o->Op;
    reg = (modrm >> 3) & 7;
    // Outside 64-bit mode these register forms are the VEX, EVEX and XOP escapes.
    if ((op == 0xC4 || op == 0xC5 || op == 0x62) && (modrm >> 6) == 3) return std::nullopt;
    if (op == 0x8F && reg != 0) return std::nullopt;
    if (op == 0xFF && reg == 7) return std::nullopt;
    if (op == 0xFF && (reg == 4 || reg == 5)) ins.Kind = Flow::Indirect;
    const auto operand = OperandLength(c, at, o->Address16);
    if (!operand) return std::nullopt;
    at += *operand;
  }
  const std::uint32_t imm = ImmediateSize(*o, reg);
  if (at + imm > c.size() || at + imm > kMaxLength) return std::nullopt;
  if (ins.Kind == Flow::Jump || ins.Kind == Flow::Branch) ins.Target = Signed(c, at, imm);
  if (ins.Kind == Flow::Return && imm == 2) {
    ins.Popped = static_cast<std::uint16_t>(c[at] | c[at + 1] << 8);
  }
  ins.Length = static_cast<std::uint32_t>(at + imm);
  return ins;
}

Returns FunctionReturns(const PeFile& image, std::uint32_t rva) {
  // Far more than any of the three functions needs; a bound for code that loops on itself.
  constexpr std::size_t kMaxInstructions = 100000;
  Returns r;
  std::set<std::uint32_t> seen;
  std::vector<std::uint32_t> todo{rva};
  while (!todo.empty()) {
    std::uint32_t at = todo.back();
    todo.pop_back();
    while (seen.insert(at).second) {
      if (seen.size() > kMaxInstructions) {
        r.Complete = false;
        return r;
      }
      const auto ins = Decode(image.Code(at));
      if (!ins) {
        r.Complete = false;
        break;
      }
      const std::uint32_t next = at + ins->Length;
      const std::uint32_t target = next + static_cast<std::uint32_t>(ins->Target);
      if (ins->Kind == Flow::Return) r.Popped.insert(ins->Popped);
      if (ins->Kind == Flow::Indirect) r.Complete = false;
      if (ins->Kind == Flow::Branch) todo.push_back(target);
      if (ins->Kind == Flow::Next || ins->Kind == Flow::Branch) {
        at = next;
      } else if (ins->Kind == Flow::Jump) {
        at = target;
      } else {
        break;
      }
    }
  }
  return r;
}

}  // namespace X86
