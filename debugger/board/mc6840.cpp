// MC6840 programmable timer as its datasheet gives it, for what a program can
// see on the KY09: three counters clocked by E (or, where the board drives
// nothing, by an external input that never ticks), 16-bit or dual 8-bit
// counting, continuous and single-shot modes (alike inside: both reload at
// every time-out and set the flag), timer 3's divide-by-8 prescaler, the
// latches written through the shared MSB buffer and read through the shared
// LSB buffer, and the interrupt flags with their clearing sequence. The gate
// inputs are held low, so the comparison modes, which measure them, never
// count; the outputs drive nothing.
#include "debugger/board/board.h"

#include <bit>

namespace zun {

namespace {

constexpr uint8_t CR_INTERNAL_CLOCK = 0x02;
constexpr uint8_t CR_DUAL_8BIT = 0x04;
constexpr uint8_t CR_COMPARISON = 0x08;  // frequency or pulse width comparison
constexpr uint8_t CR_NO_WRITE_INIT = 0x10;
constexpr uint8_t CR_IRQ_ENABLE = 0x40;

}  // namespace

void Mc6840::reset() {
  latch = {0xFFFF, 0xFFFF, 0xFFFF};
  counter = {0xFFFF, 0xFFFF, 0xFFFF};
  cr = {0x01, 0x00, 0x00};  // CR1 bit 0: internal reset held
  status = 0;
  flag_read = 0;
  msb_buffer = lsb_buffer = 0;
  prescale = 0;
  enabled = true;
  refresh_counting();
}

// The timers that count: out of reset, on the E clock, in a timer mode.
void Mc6840::refresh_counting() {
  counting = 0;
  if (cr[0] & 0x01) return;
  for (int t = 0; t < 3; ++t)
    if ((cr[t] & (CR_INTERNAL_CLOCK | CR_COMPARISON)) == CR_INTERNAL_CLOCK) counting |= uint8_t(1 << t);
}

// Clocks from the counter's present value to its next time-out, and from
// one time-out to the next. In dual 8-bit mode the LSB counts down from the
// latch's low byte and each pass decrements the MSB, so a period is
// (high + 1) * (low + 1) clocks; a counter whose LSB stands above the latch's
// (set in the other mode) first runs that down.
uint32_t Mc6840::clocks_to_time_out(int t) const {
  uint16_t c = counter[t];
  if (!(cr[t] & CR_DUAL_8BIT)) return uint32_t(c) + 1;
  return uint32_t(c >> 8) * ((latch[t] & 0xFF) + 1u) + (c & 0xFF) + 1;
}

uint32_t Mc6840::period(int t) const {
  if (!(cr[t] & CR_DUAL_8BIT)) return uint32_t(latch[t]) + 1;
  return ((latch[t] >> 8) + 1u) * ((latch[t] & 0xFF) + 1u);
}

// The counter `left` clocks before its time-out (1 to the period).
void Mc6840::set_left(int t, uint32_t left, uint16_t high_limit) {
  if (!(cr[t] & CR_DUAL_8BIT)) {
    counter[t] = uint16_t(left - 1);
    return;
  }
  uint32_t unit = (latch[t] & 0xFFu) + 1;
  uint32_t high = std::min<uint32_t>((left - 1) / unit, high_limit);
  counter[t] = uint16_t(high << 8 | (left - 1 - high * unit));
}

void Mc6840::time_out(int t) {
  if (!(status & (1 << t))) flag_read &= uint8_t(~(1 << t));
  status |= uint8_t(1 << t);
}

// The counters' clocks in `elapsed` E cycles: every cycle, or for timer 3
// with its prescaler one in eight, counted on from where the last left off.
// Mostly a 16-bit counter that stays short of its time-out.
void Mc6840::count(uint32_t elapsed) {
  for (unsigned m = counting; m != 0; m &= m - 1) {
    const int t = std::countr_zero(m);
    if (t == 2 && (cr[2] & 0x01)) {
      uint64_t cycles = uint64_t(prescale) + elapsed;
      prescale = uint8_t(cycles % 8);
      advance(2, cycles / 8);
    } else if (elapsed <= counter[t] && !(cr[t] & CR_DUAL_8BIT)) {
      counter[t] = uint16_t(counter[t] - elapsed);
    } else {
      advance(t, elapsed);
    }
  }
}

[[gnu::noinline]] void Mc6840::advance(int t, uint64_t clocks) {
  if (clocks == 0) return;
  uint32_t left = clocks_to_time_out(t);
  if (clocks < left) {
    set_left(t, uint32_t(left - clocks), uint16_t(counter[t] >> 8));
    return;
  }
  // One or more time-outs: each reloads the latch; the flag is set once.
  uint32_t p = period(t);
  set_left(t, uint32_t(p - (clocks - left) % p), uint16_t(latch[t] >> 8));
  time_out(t);
  refresh_composite();
}

// Through a prescaler or in dual 8-bit counting.
uint32_t Mc6840::cycles_to_time_out(int t) const {
  uint64_t cycles = clocks_to_time_out(t);
  if (t == 2 && (cr[2] & 0x01)) cycles = cycles * 8 - prescale;
  return uint32_t(std::min<uint64_t>(cycles, UINT32_MAX));
}

// Bit 7 asks for the interrupt while a timer's flag is set and its
// interrupt is enabled.
void Mc6840::refresh_composite() {
  bool any = false;
  for (int t = 0; t < 3; ++t)
    if ((status & (1 << t)) && (cr[t] & CR_IRQ_ENABLE)) any = true;
  status = uint8_t((status & 0x07) | (any ? 0x80 : 0));
}

// Counter initialization: the latch into the counter, and the timer's flag
// cleared.
void Mc6840::initialize(int t) {
  counter[t] = latch[t];
  status &= uint8_t(~(1 << t));
  flag_read &= uint8_t(~(1 << t));
}

uint8_t Mc6840::peek(int reg) const {
  switch (reg) {
  case 1: return status;
  case 2: case 4: case 6: return static_cast<uint8_t>(counter[(reg - 2) / 2] >> 8);
  case 3: case 5: case 7: return lsb_buffer;
  default: return 0;  // offset 0 has no readable register
  }
}

// A status read arms the clearing of every flag it saw set; a counter read
// (the MSB, which also takes the LSB into the LSB buffer) then clears the
// timer's flag.
uint8_t Mc6840::read(int reg) {
  switch (reg) {
  case 1:
    flag_read = status & 0x07;
    return status;
  case 2: case 4: case 6: {
    const int t = (reg - 2) / 2;
    const uint16_t c = counter[t];
    lsb_buffer = uint8_t(c);
    if (flag_read & (1 << t)) {
      flag_read &= uint8_t(~(1 << t));
      status &= uint8_t(~(1 << t));
      refresh_composite();
    }
    return uint8_t(c >> 8);
  }
  default: return peek(reg);
  }
}

// The MSB goes into the MSB buffer; the LSB write then sets the whole latch,
// which initializes the counter while the timers are held in reset, or in
// the timer modes unless bit 4 of the control register says not to.
void Mc6840::write(int reg, uint8_t value) {
  switch (reg) {
  case 0:
    if (cr[1] & 0x01) {
      cr[0] = value;
      if (value & 0x01)
        for (int t = 0; t < 3; ++t) initialize(t);
    } else {
      cr[2] = value;
    }
    break;
  case 1: cr[1] = value; break;
  case 2: case 4: case 6: msb_buffer = value; return;
  case 3: case 5: case 7: {
    int t = (reg - 3) / 2;
    latch[t] = uint16_t(msb_buffer << 8 | value);
    if ((cr[0] & 0x01) || !(cr[t] & (CR_COMPARISON | CR_NO_WRITE_INIT))) initialize(t);
    break;
  }
  default: break;
  }
  refresh_counting();
  refresh_composite();
}

}  // namespace zun
