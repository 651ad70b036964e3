// The instruction cycle: fetch, decode through the page tables, print, and
// (when asked) perform. Handlers are grouped by operation, not by opcode: the
// addressing mode has been dealt with by the operand decoder before an
// operation runs, so one handler serves every mode of an instruction.
#include <cstdio>

#include "debugger/cpu/cpu_internal.h"

namespace zun {

namespace {

// The masks passed to set_flags name which CC bits an operation may change; INC and DEC use NZV,
// so they keep C and H.
constexpr uint8_t NZVC = CC_N | CC_Z | CC_V | CC_C;
constexpr uint8_t NZV = CC_N | CC_Z | CC_V;
constexpr uint8_t HNZVC = CC_H | NZVC;

// SWI2 and SWI3 take their new PC from these vectors; plain SWI uses 0xFFFA.
constexpr uint16_t VECTOR_SWI3 = 0xFFF2;
constexpr uint16_t VECTOR_SWI2 = 0xFFF4;
constexpr uint16_t VECTOR_SWI = 0xFFFA;

// Any register other than A yields B, so callers pass only A or B.
uint8_t& acc(Cpu& cpu, Reg r) { return r == Reg::A ? cpu.a : cpu.b; }

// D is built from A (high) and B (low); other registers go through reg16, which maps anything not
// X, Y or U to S.
uint16_t get16(Cpu& cpu, Reg r) { return r == Reg::D ? get_d(cpu) : reg16(cpu, r); }

void put16(Cpu& cpu, Reg r, uint16_t v) {
  if (r == Reg::D)
    set_d(cpu, v);
  else
    reg16(cpu, r) = v;
}

// By the time this runs, decode_operand has already applied any auto-increment, so the read uses
// the final effective address. An immediate operand uses the low byte of its value.
uint8_t operand8(Cpu& cpu, const Operand& o) {
  return o.immediate ? uint8_t(o.value) : read8(cpu, o.value);
}

uint16_t operand16(Cpu& cpu, const Operand& o) {
  return o.immediate ? o.value : read16(cpu, o.value);
}

// Branch conditions by the low nibble of the short opcode; odd conditions
// are the negation of the even one before them.
bool condition(uint8_t cc, unsigned cond) {
  // cond is the low nibble of the short branch opcode. For BEQ (0x27), cond is 7, so cond >> 1 is
  // 3 and r is !z; the odd bit negates it, so the branch is taken when Z is set. Cond 1 is BRN,
  // which is never taken.
  bool n = cc & CC_N, z = cc & CC_Z, v = cc & CC_V, c = cc & CC_C;
  bool r = true;
  switch (cond >> 1) {
    case 0: r = true; break;          // BRA
    case 1: r = !c && !z; break;      // BHI
    case 2: r = !c; break;            // BCC
    case 3: r = !z; break;            // BNE
    case 4: r = !v; break;            // BVC
    case 5: r = !n; break;            // BPL
    case 6: r = n == v; break;        // BGE
    default: r = n == v && !z; break; // BGT
  }
  return cond & 1 ? !r : r;
}

// The read-modify-write family on one byte.
uint8_t modify(Cpu& cpu, Op op, uint8_t m) {
  switch (op) {
    // NEG is 0 - m. For m = 0x80 the result is 0x80 with V and C set; for m = 0 the result is 0
    // with C clear.
    case Op::Neg: return sub8(cpu, 0, m, 0, NZVC);
    case Op::Com: {
      uint8_t r = uint8_t(~m);
      // COM always sets C; the mask also clears V.
      set_flags(cpu, uint8_t(nz8(r) | CC_C), NZVC);
      return r;
    }
    case Op::Lsr: return shr8(cpu, m, false);
    case Op::Ror: return shr8(cpu, m, cpu.cc & CC_C);
    case Op::Asr: return shr8(cpu, m, m & 0x80);
    case Op::Asl: return shl8(cpu, m, false);
    case Op::Rol: return shl8(cpu, m, cpu.cc & CC_C);
    case Op::Dec: return sub8(cpu, m, 1, 0, NZV);
    case Op::Inc: return add8(cpu, m, 1, 0, NZV);
    case Op::Tst: set_nzv8(cpu, m, NZV); return m;
    // CLR: Z is set, N, V and C are cleared, and the result is 0.
    default: set_flags(cpu, CC_Z, NZVC); return 0;  // CLR
  }
}

// TST reads and CLR writes memory once; the others read and write back to the
// same effective address, so an auto-incremented operand moves only once.
void read_modify_write(Cpu& cpu, const Decoded& d, const Operand& o) {
  // A register operand touches no memory.
  if (d.reg != Reg::Mem) {
    uint8_t& r = acc(cpu, d.reg);
    r = modify(cpu, d.op, r);
  } else if (d.op == Op::Clr) {
    write8(cpu, o.value, modify(cpu, d.op, 0));
  } else if (d.op == Op::Tst) {
    modify(cpu, d.op, read8(cpu, o.value));
  } else {
    // The same o.value serves both the read and the write, so the address is computed only once.
    write8(cpu, o.value, modify(cpu, d.op, read8(cpu, o.value)));
  }
}

void decimal_adjust(Cpu& cpu) {
  // For example, A = 0x9A with H and C clear: the low nibble 0xA > 9 gives 0x06, and high 9 > 8
  // with low > 9 gives 0x60. Then 0x9A + 0x66 = 0x100, so A = 0x00 and C is set. The old C is ORed
  // back, so DAA never clears C; V is left alone.
  unsigned low = cpu.a & 0x0F, high = cpu.a >> 4;
  uint8_t correction = 0;
  if ((cpu.cc & CC_H) || low > 9) correction |= 0x06;
  if ((cpu.cc & CC_C) || high > 9 || (high > 8 && low > 9)) correction |= 0x60;
  uint8_t old_carry = cpu.cc & CC_C;
  cpu.a = add8(cpu, cpu.a, correction, 0, CC_N | CC_Z | CC_C);
  cpu.cc |= old_carry;
}

void transfer(Cpu& cpu, uint8_t post, bool exchange) {
  // The high nibble of the post-byte is the source and the low nibble the destination. Both are
  // read before any write, so EXG swaps. Code 5 is PC, and it is counted as a transfer so that
  // cpu_execute does not overwrite it.
  unsigned from = post >> 4, to = post & 0x0F;
  uint16_t v1 = transfer_register_read(cpu, from);
  uint16_t v2 = transfer_register_read(cpu, to);
  transfer_register_write(cpu, to, v1);
  if (to == 5) ++cpu.transfers;
  if (!exchange) return;
  transfer_register_write(cpu, from, v2);
  if (from == 5) ++cpu.transfers;
}

void software_interrupt(Cpu& cpu, unsigned number) {
  // E is set before the push so that RTI pulls the whole state. PC is advanced by the instruction
  // length (1 for SWI, 2 with a prefix), so the stacked PC is the next instruction.
  cpu.cc |= CC_E;
  cpu.pc = uint16_t(cpu.pc + (number == 1 ? 1 : 2));
  push_registers(cpu, Reg::S, 0xFF);
  uint16_t vector = VECTOR_SWI;
  if (number == 1)
    cpu.cc |= CC_I | CC_F;
  else
    vector = number == 2 ? VECTOR_SWI2 : VECTOR_SWI3;
  cpu.pc = read16(cpu, vector);
  ++cpu.transfers;
}

void return_from_interrupt(Cpu& cpu) {
  // CC is pulled first because its E bit decides the rest: 0xFE pulls every register, 0x80 pulls
  // PC only.
  cpu.cc = pull8(cpu, cpu.s);
  pull_registers(cpu, Reg::S, cpu.cc & CC_E ? 0xFE : 0x80);
  end_of_service(cpu);
}

// Counting the transfer stops cpu_execute from replacing PC with the fall-through address.
void jump(Cpu& cpu, uint16_t target) {
  cpu.pc = target;
  ++cpu.transfers;
}

void perform(Cpu& cpu, const Decoded& d, const Operand& o) {
  switch (d.op) {
    case Op::Sub8: acc(cpu, d.reg) = sub8(cpu, acc(cpu, d.reg), operand8(cpu, o), 0, HNZVC); break;
    case Op::Sbc8:
      acc(cpu, d.reg) = sub8(cpu, acc(cpu, d.reg), operand8(cpu, o), cpu.cc & CC_C, HNZVC);
      break;
    case Op::Cmp8: sub8(cpu, acc(cpu, d.reg), operand8(cpu, o), 0, NZVC); break;
    case Op::Add8: acc(cpu, d.reg) = add8(cpu, acc(cpu, d.reg), operand8(cpu, o), 0, HNZVC); break;
    case Op::Adc8:
      acc(cpu, d.reg) = add8(cpu, acc(cpu, d.reg), operand8(cpu, o), cpu.cc & CC_C, HNZVC);
      break;
    case Op::And8: acc(cpu, d.reg) = logic8(cpu, acc(cpu, d.reg) & operand8(cpu, o)); break;
    case Op::Bit8: logic8(cpu, acc(cpu, d.reg) & operand8(cpu, o)); break;
    case Op::Or8: acc(cpu, d.reg) = logic8(cpu, acc(cpu, d.reg) | operand8(cpu, o)); break;
    case Op::Eor8: acc(cpu, d.reg) = logic8(cpu, acc(cpu, d.reg) ^ operand8(cpu, o)); break;
    case Op::Ld8: acc(cpu, d.reg) = logic8(cpu, operand8(cpu, o)); break;
    case Op::St8: write8(cpu, o.value, logic8(cpu, acc(cpu, d.reg))); break;

    // ADDD and SUBD always work on D, whatever d.reg holds.
    case Op::Sub16: set_d(cpu, sub16(cpu, get_d(cpu), operand16(cpu, o))); break;
    case Op::Add16: set_d(cpu, add16(cpu, get_d(cpu), operand16(cpu, o))); break;
    case Op::Cmp16: sub16(cpu, get16(cpu, d.reg), operand16(cpu, o)); break;
    case Op::Ld16: {
      uint16_t v = operand16(cpu, o);
      put16(cpu, d.reg, v);
      set_nzv16(cpu, v, NZV);
      // Loading S is how a service routine that does not return by RTI
      // gives up its interrupt.
      if (d.reg == Reg::S) {
        // Loading S re-arms NMI; see the nmi_armed rule in Cpu.
        cpu.nmi_armed = true;
        end_of_service(cpu);
      }
      break;
    }
    case Op::St16: {
      uint16_t v = get16(cpu, d.reg);
      write16(cpu, o.value, v);
      set_nzv16(cpu, v, NZV);
      break;
    }

    // Only LEAX and LEAY affect Z. LEAS re-arms NMI but, unlike LDS, does not end interrupt
    // service.
    case Op::Lea:
      reg16(cpu, d.reg) = o.value;
      if (d.reg == Reg::X || d.reg == Reg::Y)
        set_flags(cpu, o.value == 0 ? CC_Z : 0, CC_Z);
      else if (d.reg == Reg::S)
        cpu.nmi_armed = true;
      break;
    case Op::Jmp: jump(cpu, o.value); break;
    case Op::Jsr:
      // o.next is the return address. push16 stores the low byte first, so the high byte ends up
      // at the lower address.
      push16(cpu, cpu.s, o.next);
      jump(cpu, o.value);
      break;
    case Op::Bsr:
      // PC is set to the next instruction and pushed; jump then replaces it and counts the
      // transfer.
      cpu.pc = o.next;
      push16(cpu, cpu.s, cpu.pc);
      jump(cpu, o.value);
      break;
    case Op::Branch:
      // An untaken branch counts no transfer, so PC falls through to o.next.
      if (condition(cpu.cc, d.arg)) jump(cpu, o.value);
      break;

    case Op::Neg: case Op::Com: case Op::Lsr: case Op::Ror: case Op::Asr: case Op::Asl:
    case Op::Rol: case Op::Dec: case Op::Inc: case Op::Tst: case Op::Clr:
      read_modify_write(cpu, d, o);
      break;

    case Op::Nop: break;
    // SYNC stacks nothing; it only marks the CPU as stopped.
    case Op::Sync: cpu.waiting = cpu.syncing = true; break;
    case Op::Daa: decimal_adjust(cpu); break;
    case Op::Orcc: cpu.cc |= uint8_t(o.value); break;
    case Op::Andcc: cpu.cc &= uint8_t(o.value); break;
    case Op::Sex:
      cpu.a = cpu.b & 0x80 ? 0xFF : 0x00;
      set_flags(cpu, nz8(cpu.b), CC_N | CC_Z);
      break;
    case Op::Exg: transfer(cpu, o.post, true); break;
    case Op::Tfr: transfer(cpu, o.post, false); break;
    case Op::Psh:
      // The 2 covers the opcode and post-byte. Because PSH counts no transfer, PC is set to
      // operand.next afterwards anyway.
      cpu.pc = uint16_t(cpu.pc + 2);  // a pushed PC is the next instruction
      push_registers(cpu, d.reg, o.post);
      break;
    case Op::Pul: pull_registers(cpu, d.reg, o.post); break;
    case Op::Rts: jump(cpu, pull16(cpu, cpu.s)); break;
    case Op::Abx: cpu.x = uint16_t(cpu.x + cpu.b); break;
    case Op::Rti: return_from_interrupt(cpu); break;
    case Op::Cwai:
      cpu.pc = uint16_t(cpu.pc + 2);
      // The immediate byte is ANDed into CC before E is set, so the cleared masks are part of the
      // stacked CC.
      cpu.cc = uint8_t((cpu.cc & o.value) | CC_E);
      push_registers(cpu, Reg::S, 0xFF);
      cpu.waiting = true;
      break;
    case Op::Mul: {
      // C is bit 7 of the product. For example, 0x10 * 0x08 = 0x0080 sets C.
      uint16_t d16 = uint16_t(cpu.a * cpu.b);
      set_d(cpu, d16);
      set_flags(cpu, uint8_t((d16 == 0 ? CC_Z : 0) | (d16 & 0x80 ? CC_C : 0)), CC_Z | CC_C);
      break;
    }
    case Op::Swi: software_interrupt(cpu, d.arg); break;
    case Op::Undefined: break;
  }
}

// An opcode the MC6809 does not define: shown as data, never executed, and PC
// stays on it.
int undefined_opcode(Cpu& cpu, uint8_t opcode, bool execute, size_t text_mark, int& transfers) {
  // Any text already appended, such as a mnemonic, is cut back to text_mark and replaced with FCB
  // of the first byte. PC is not written, so it stays on the opcode.
  if (execute) cpu.undefined = true;
  if (cpu.sink) {
    cpu.sink->truncate(text_mark);
    char text[16];
    std::snprintf(text, sizeof text, "FCB   $%2.2X", opcode);
    disasm_append(cpu, text);
  }
  transfers = 0;
  return 1;
}

}  // namespace

int cpu_execute(Cpu& cpu, uint32_t address, bool execute, int& transfers) {
  uint16_t start = uint16_t(address);
  // The mark lets a failed decode remove the partial text of this instruction.
  size_t text_mark = cpu.sink ? cpu.sink->size() : 0;
  uint16_t at = start;
  cpu.transfers = 0;

  uint8_t first = fetch8(cpu, at);
  const Decoded* d = &cpu.page1[first];
  // 0x10 and 0x11 are prefixes that select the second and third opcode pages.
  if (first == 0x10 || first == 0x11) {
    uint8_t second = fetch8(cpu, at);
    d = first == 0x10 ? &cpu.page2[second] : &cpu.page3[second];
    if (!d->info) {
      // An unknown second byte makes a two-byte instruction without effect.
      if (execute) {
        // PC moves past both bytes and no text is appended. The length is normally 2; it is less
        // when a fetch fails and does not advance.
        cpu.pc = at;
        cpu.undefined = true;
      }
      transfers = 0;
      return uint16_t(at - start);
    }
  } else if (!d->info) {
    return undefined_opcode(cpu, first, execute, text_mark, transfers);
  }

  if (cpu.sink) append_mnemonic(cpu, *d->info);
  Operand operand;
  if (!decode_operand(cpu, *d, execute, at, operand))
    return undefined_opcode(cpu, first, execute, text_mark, transfers);
  if (execute) {
    perform(cpu, *d, operand);
    // With no transfer, PC moves to the next instruction. For example, LDA #$12 at 0x1000 leaves
    // PC at 0x1002.
    if (cpu.transfers == 0) cpu.pc = operand.next;
  }
  transfers = cpu.transfers;
  // The length is taken modulo 0x10000, so an instruction that wraps past 0xFFFF still gives its
  // byte count.
  return uint16_t(operand.next - start);
}

int cpu_step_traced(Cpu& cpu, uint32_t address, bool execute, int& transfers) {
  // Disassembly alone runs no device hooks.
  if (!execute) return cpu_execute(cpu, address, false, transfers);
  if (cpu.hooks) cpu.hooks->device_pre_step();
  int length = cpu_execute(cpu, address, true, transfers);
  if (cpu.hooks) cpu.hooks->device_post_step();
  return length;
}

bool is_call_opcode(uint8_t opcode) {
  // JSR in direct, indexed and extended modes, BSR, and LBSR.
  return opcode == 0x9D || opcode == 0xAD || opcode == 0xBD || opcode == 0x8D || opcode == 0x17;
}

// RTS and RTI.
bool is_return_opcode(uint8_t opcode) { return opcode == 0x39 || opcode == 0x3B; }

}  // namespace zun
