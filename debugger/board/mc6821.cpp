// MC6821 PIA: data direction and output registers of both sides selected by
// control register bit 2. The output register holds all eight bits whatever
// the direction says; the direction register only decides which lines it
// drives. What the lines drive goes to the outside device after the
// instruction. Control lines CA1/CA2/CB1/CB2 and interrupts are not modelled.
#include "debugger/board/board.h"

namespace zun {

void Mc6821::reset() {
  cra = crb = ddra = ddrb = ora = orb = pins_a = pins_b = 0;
  changed_a = changed_b = false;
}

// The data register reads the output register on the lines it drives and
// the outside device's levels on the others.
uint8_t Mc6821::read(int reg) const {
  if (!present) return 0;
  switch (reg) {
  case 0: return (cra & 0x04) ? static_cast<uint8_t>((ora & ddra) | (pins_a & ~ddra)) : ddra;
  case 1: return cra;
  case 2: return (crb & 0x04) ? static_cast<uint8_t>((orb & ddrb) | (pins_b & ~ddrb)) : ddrb;
  case 3: return crb;
  default: return 0;
  }
}

void Mc6821::write(int reg, uint8_t value) {
  if (!present) return;
  const uint8_t driven_a = output_a(), driven_b = output_b();
  switch (reg) {
  case 0:
    if (cra & 0x04)
      ora = value;
    else
      ddra = value;
    break;
  case 1: cra = value; break;
  case 2:
    if (crb & 0x04)
      orb = value;
    else
      ddrb = value;
    break;
  case 3: crb = value; break;
  default: break;
  }
  // Every write of a data register is sent, also one that changes no line;
  // a direction change is sent when it changes what the side drives.
  if ((reg == 0 && (cra & 0x04)) || output_a() != driven_a) changed_a = true;
  if ((reg == 2 && (crb & 0x04)) || output_b() != driven_b) changed_b = true;
}

void Mc6821::input(int side, uint8_t value) {
  if (!present) return;
  (side == 0 ? pins_a : pins_b) = value;
}

}  // namespace zun
