#include "X86.h"

#include <vector>

#include "PeFile.h"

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

Form OneByte(std::uint8_t op) {
  if (op < 0x40) {
    switch (op & 7) {
      case 4:
        return Plain(Imm::Byte);
      case 5:
        return Plain(Imm::Full);
      case 6:
      case 7:
        return Plain();
      default:
        return WithModRm();
    }
  }
  if (op < 0x62) return Plain();  // inc, dec, push, pop, pusha, popa
  if (op >= 0x70 && op <= 0x7F) return Plain(Imm::Byte, Flow::Branch);
  if (op >= 0x84 && op <= 0x8F) return WithModRm();
  if (op >= 0x90 && op <= 0x9F) return op == 0x9A ? Plain(Imm::Far) : Plain();
  if (op >= 0xA0 && op <= 0xA3) return Plain(Imm::Moffs);
  if (op >= 0xA4 && op <= 0xAF)
    return op == 0xA8 ? Plain(Imm::Byte) : op == 0xA9 ? Plain(Imm::Full) : Plain();
  if (op >= 0xB0 && op <= 0xBF) return Plain(op < 0xB8 ? Imm::Byte : Imm::Full);
  if (op >= 0xD0 && op <= 0xD3) return WithModRm();
  if (op >= 0xD8 && op <= 0xDF) return WithModRm();  // x87
  if (op >= 0xE0 && op <= 0xE3) return Plain(Imm::Byte, Flow::Branch);
  if (op >= 0xE4 && op <= 0xE7) return Plain(Imm::Byte);
  if (op >= 0xEC && op <= 0xEF) return Plain();
  if (op >= 0xF8 && op <= 0xFD) return Plain();
  switch (op) {
    case 0x62:
    case 0x63:
      return WithModRm();
    case 0x68:
      return Plain(Imm::Full);
    case 0x69:
      return WithModRm(Imm::Full);
    case 0x6A:
      return Plain(Imm::Byte);
    case 0x6B:
      return WithModRm(Imm::Byte);
    case 0x6C:
    case 0x6D:
    case 0x6E:
    case 0x6F:
      return Plain();
    case 0x80:
    case 0x82:
    case 0x83:
    case 0xC0:
    case 0xC1:
    case 0xC6:
      return WithModRm(Imm::Byte);
    case 0x81:
    case 0xC7:
      return WithModRm(Imm::Full);
    case 0xC2:
      return Plain(Imm::Word, Flow::Return);
    case 0xC3:
      return Plain(Imm::None, Flow::Return);
    case 0xC4:
    case 0xC5:
      return WithModRm();  // les, lds; the VEX forms are refused in Decode
    case 0xC8:
      return Plain(Imm::Enter);
    case 0xC9:
    case 0xCE:
    case 0xF1:
    case 0xF5:
    case 0xD6:
    case 0xD7:
      return Plain();
    case 0xCA:
      return Plain(Imm::Word, Flow::Stop);
    case 0xCB:
    case 0xCC:
    case 0xCF:
    case 0xF4:
      return Plain(Imm::None, Flow::Stop);
    case 0xCD:
    case 0xD4:
    case 0xD5:
      return Plain(Imm::Byte);
    case 0xE8:
      return Plain(Imm::Full);  // a call comes back
    case 0xE9:
      return Plain(Imm::Full, Flow::Jump);
    case 0xEA:
      return Plain(Imm::Far, Flow::Indirect);
    case 0xEB:
      return Plain(Imm::Byte, Flow::Jump);
    case 0xF6:
    case 0xF7:
      return WithModRm(Imm::Group3);
    case 0xFE:
    case 0xFF:
      return WithModRm();
    default:
      return Invalid();
  }
}

Form TwoByte(std::uint8_t op) {
  if (op >= 0x80 && op <= 0x8F) return Plain(Imm::Full, Flow::Branch);
  if (op >= 0xC8 && op <= 0xCF) return Plain();  // bswap
  switch (op) {
    case 0x04:
    case 0x0A:
    case 0x0C:
    case 0x24:
    case 0x25:
    case 0x26:
    case 0x27:
    case 0x36:
    case 0x39:
    case 0x3B:
    case 0x3C:
    case 0x3D:
    case 0x3E:
    case 0x3F:
    case 0x7A:
    case 0x7B:
      return Invalid();
    case 0x05:
    case 0x06:
    case 0x07:
    case 0x08:
    case 0x09:
    case 0x0E:
    case 0x30:
    case 0x31:
    case 0x32:
    case 0x33:
    case 0x34:
    case 0x35:
    case 0x37:
    case 0x77:
    case 0xA0:
    case 0xA1:
    case 0xA2:
    case 0xA8:
    case 0xA9:
    case 0xAA:
      return Plain();
    case 0x0B:
      return Plain(Imm::None, Flow::Stop);  // ud2
    case 0x0F:
    case 0x70:
    case 0x71:
    case 0x72:
    case 0x73:
    case 0xA4:
    case 0xAC:
    case 0xBA:
    case 0xC2:
    case 0xC4:
    case 0xC5:
    case 0xC6:
      return WithModRm(Imm::Byte);
    default:
      return WithModRm();
  }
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
  switch (b) {
    case 0x26:
    case 0x2E:
    case 0x36:
    case 0x3E:
    case 0x64:
    case 0x65:
    case 0x66:
    case 0x67:
    case 0xF0:
    case 0xF2:
    case 0xF3:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<Instruction> Decode(std::span<const std::uint8_t> c) {
  constexpr std::size_t kMaxLength = 15;
  std::size_t at = 0;
  bool operand16 = false, address16 = false;
  for (; at < c.size() && at < kMaxLength && IsPrefix(c[at]); ++at) {
    operand16 |= c[at] == 0x66;
    address16 |= c[at] == 0x67;
  }
  if (at >= c.size()) return std::nullopt;
  const std::uint8_t op = c[at++];
  Form form;
  if (op != 0x0F) {
    form = OneByte(op);
  } else {
    if (at >= c.size()) return std::nullopt;
    const std::uint8_t op2 = c[at++];
    if (op2 == 0x38 || op2 == 0x3A) {
      if (at++ >= c.size()) return std::nullopt;
      form = WithModRm(op2 == 0x3A ? Imm::Byte : Imm::None);
    } else {
      form = TwoByte(op2);
    }
  }
  if (!form.Valid) return std::nullopt;

  Instruction ins;
  ins.Kind = form.Kind;
  std::uint8_t reg = 0;
  if (form.ModRm) {
    if (at >= c.size()) return std::nullopt;
    const std::uint8_t modrm = c[at];
    reg = (modrm >> 3) & 7;
    // Outside 64-bit mode these register forms are the VEX, EVEX and XOP escapes.
    if ((op == 0xC4 || op == 0xC5 || op == 0x62) && (modrm >> 6) == 3) return std::nullopt;
    if (op == 0x8F && reg != 0) return std::nullopt;
    if (op == 0xFF) {
      if (reg == 7) return std::nullopt;
      if (reg == 4 || reg == 5) ins.Kind = Flow::Indirect;
    }
    const auto operand = OperandLength(c, at, address16);
    if (!operand) return std::nullopt;
    at += *operand;
  }
  const std::uint32_t full = operand16 ? 2 : 4;
  std::uint32_t imm = 0;
  switch (form.Immediate) {
    case Imm::None:
      break;
    case Imm::Byte:
      imm = 1;
      break;
    case Imm::Word:
      imm = 2;
      break;
    case Imm::Full:
      imm = full;
      break;
    case Imm::Enter:
      imm = 3;
      break;
    case Imm::Far:
      imm = full + 2;
      break;
    case Imm::Moffs:
      imm = address16 ? 2 : 4;
      break;
    case Imm::Group3:
      imm = reg > 1 ? 0 : op == 0xF6 ? 1 : full;
      break;
  }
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
