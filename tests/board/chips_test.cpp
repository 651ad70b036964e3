// Register-level behaviour of the on-board chips, driven through the board's
// addresses as a program would. Expected values follow the MC6840, MC6850 and
// MC6821 datasheets as far as the board models them.
#include "tests/board/board_fixture.h"

namespace zun {
namespace {

// The MC6840 as its datasheet gives it. Control register bits: 0 (CR1)
// internal reset, (CR2) register select, (CR3) timer 3 prescaler; 1 E clock
// (0: the external input, which the board leaves undriven); 2 dual 8-bit
// counting; 3 comparison modes; 4 no counter initialization by a latch write;
// 5 single-shot; 6 interrupt enable.
class BoardTimer : public BoardTest {
protected:
  // CR2 bit 0 set: offset 0 reaches CR1.
  void cr1(uint8_t v) {
    wr(0xE0E1, 0x01);
    wr(0xE0E0, v);
  }
  void latch(int timer, uint16_t v) {
    wr(0xE0E0 + 2 * timer, uint8_t(v >> 8));
    wr(0xE0E1 + 2 * timer, uint8_t(v));
  }
  // The counter as a program reads it: MSB, then LSB.
  uint16_t counter(int timer) {
    uint8_t high = rd(0xE0E0 + 2 * timer);
    return uint16_t(high << 8 | rd(0xE0E1 + 2 * timer));
  }
  void advance(uint32_t cycles) {
    board.cycle_counter += cycles;
    board.update_timer();
  }
};

// Continuous mode on the E clock with interrupt enable.
constexpr uint8_t continuous_irq = 0x42;

TEST_F(BoardTimer, HeldTimersTakeEachLatchIntoTheirCounter) {
  cr1(continuous_irq | 1);
  latch(1, 0x0004);
  latch(3, 0x1234);  // also timer 3, whatever CR3 says
  advance(1000);
  EXPECT_EQ(counter(1), 0x0004);
  EXPECT_EQ(counter(3), 0x1234);
  EXPECT_EQ(rd(0xE0E1), 0x00);
  cr1(continuous_irq);  // out of reset: timer 1 counts from its latch
  advance(3);
  EXPECT_EQ(counter(1), 0x0001);
}

// Every time-out sets the timer's flag; the interrupt enable gates only bit 7
// and the request, so a program may poll the flag.
TEST_F(BoardTimer, TimeOutSetsTheFlagWithOrWithoutInterruptEnable) {
  cr1(0x03);
  latch(1, 0x0010);
  cr1(0x02);  // continuous on E, no interrupt
  advance(16);
  EXPECT_EQ(board.board_peek(0xE0E1), 0x00);
  advance(1);  // the 17th clock: time-out, the latch again
  EXPECT_EQ(board.board_peek(0xE0E1), 0x01);
  EXPECT_EQ(board.board_peek(0xE0E2), 0x00);
  EXPECT_FALSE(board.board_irq_pending());
  cr1(continuous_irq);  // enabling the interrupt with the flag set asks at once
  EXPECT_EQ(board.board_peek(0xE0E1), 0x81);
  EXPECT_TRUE(board.board_irq_pending());
  // A time-out passed within one update still counts on from it.
  advance(20);
  EXPECT_EQ(counter(1), 16 - 3);
}

TEST_F(BoardTimer, StatusThenTheCounterMsbClearsTheFlag) {
  cr1(0x03);
  latch(1, 0x0000);
  cr1(continuous_irq);
  advance(1);
  ASSERT_TRUE(board.board_irq_pending());
  rd(0xE0E2);  // a counter read before the status clears nothing
  EXPECT_EQ(rd(0xE0E1), 0x81);
  rd(0xE0E3);  // nor does the LSB
  EXPECT_EQ(rd(0xE0E1), 0x81);
  rd(0xE0E2);
  EXPECT_EQ(rd(0xE0E1), 0x00);
  EXPECT_FALSE(board.board_irq_pending());
  // A status read while the flag was clear arms nothing.
  advance(1);
  rd(0xE0E2);
  EXPECT_EQ(rd(0xE0E1), 0x81);
}

TEST_F(BoardTimer, CompositeBitStaysWhileAnotherTimerFlagIsSet) {
  cr1(continuous_irq | 1);
  latch(1, 0x0001);
  latch(2, 0x0001);
  wr(0xE0E1, continuous_irq | 1);  // timer 2 too; offset 0 still CR1
  wr(0xE0E0, continuous_irq);
  advance(2);
  EXPECT_EQ(rd(0xE0E1), 0x83);
  rd(0xE0E2);
  EXPECT_EQ(rd(0xE0E1), 0x82);
  rd(0xE0E4);
  EXPECT_EQ(rd(0xE0E1), 0x00);
}

// Reading the MSB takes the LSB into the LSB buffer, which every LSB read
// gives: MSB then LSB is a value the counter held, however far it has
// counted between the two reads.
TEST_F(BoardTimer, TheMsbReadLatchesTheLsb) {
  cr1(0x03);
  latch(1, 0x0100);
  cr1(0x02);
  advance(0x50);
  uint8_t high = rd(0xE0E2);
  advance(0x100);
  EXPECT_EQ(uint16_t(high << 8 | rd(0xE0E3)), 0x00B0);
  EXPECT_EQ(rd(0xE0E5), 0xB0);  // the one buffer, whichever LSB address
  EXPECT_EQ(board.board_peek(0xE0E3), 0xB0);
}

// The MSB goes into a buffer: only the LSB write sets the latch (from both),
// and it initializes the counter unless CR bit 4 says not to.
TEST_F(BoardTimer, AnMsbWriteWaitsForTheLsb) {
  cr1(0x03);
  latch(1, 0x1000);
  cr1(0x02);
  advance(0x10);
  wr(0xE0E2, 0x20);
  EXPECT_EQ(counter(1), 0x0FF0);
  EXPECT_EQ(board.timer.latch[0], 0x1000);
  wr(0xE0E3, 0x05);
  EXPECT_EQ(counter(1), 0x2005);

  cr1(0x12);  // bit 4: the counter runs on and takes the new latch at its time-out
  latch(1, 0x0003);
  EXPECT_EQ(counter(1), 0x2005);
  advance(0x2006);
  EXPECT_EQ(rd(0xE0E1), 0x01);
  EXPECT_EQ(counter(1), 0x0003);
  // An initialization clears the flag.
  cr1(0x02);
  latch(1, 0x0004);
  EXPECT_EQ(rd(0xE0E1), 0x00);
}

TEST_F(BoardTimer, OnlyTheEClockAndTheTimerModesCount) {
  cr1(0x03);
  latch(1, 0x0010);
  for (uint8_t control : {0x40, 0x4A, 0x6A}) {  // external clock; the two comparison modes
    SCOPED_TRACE(int(control));
    cr1(control);
    advance(100);
    EXPECT_EQ(counter(1), 0x0010);
    EXPECT_EQ(rd(0xE0E1), 0x00);
  }
  cr1(0x62);  // single-shot: inside, it counts and flags as continuous does
  advance(17);
  EXPECT_EQ(rd(0xE0E1), 0x81);
  EXPECT_EQ(counter(1), 0x0010);
}

// Dual 8-bit: the LSB counts low + 1 clocks for each step of the MSB, and
// the time-out comes after (high + 1) * (low + 1) clocks.
TEST_F(BoardTimer, Dual8BitCountsTheLsbThenTheMsb) {
  cr1(0x03);
  latch(1, 0x0203);
  cr1(0x06);
  advance(4);
  EXPECT_EQ(counter(1), 0x0103);
  advance(6);
  EXPECT_EQ(counter(1), 0x0001);
  EXPECT_EQ(rd(0xE0E1), 0x00);
  advance(2);
  EXPECT_EQ(rd(0xE0E1), 0x01);
  EXPECT_EQ(counter(1), 0x0203);
}

// CR3 bit 0 divides timer 3's clock by 8.
TEST_F(BoardTimer, Timer3PrescalerCountsEveryEighthCycle) {
  wr(0xE0E1, 0x00);  // offset 0: CR3
  wr(0xE0E0, 0x03);
  cr1(0x01);
  latch(3, 0x0002);
  cr1(0x00);
  advance(7);
  EXPECT_EQ(counter(3), 0x0002);
  advance(1);
  EXPECT_EQ(counter(3), 0x0001);
  EXPECT_EQ(board.timer.quiet_span(), 16u);  // two more clocks to the time-out
  advance(15);
  EXPECT_EQ(rd(0xE0E1), 0x00);
  advance(1);
  EXPECT_EQ(rd(0xE0E1), 0x04);
}

TEST_F(BoardTimer, LeavingResetAfterALongHoldGivesNoSpuriousUnderflow) {
  cr1(0x01);
  latch(1, 0x1000);
  board.cycle_counter = 1000000;
  board.device_pre_step();  // still held in reset
  cr1(continuous_irq);
  board.device_pre_step();
  EXPECT_EQ(rd(0xE0E1), 0x00);
  EXPECT_EQ(counter(1), 0x0FFD);
}

TEST_F(BoardTimer, WritingCr1WithResetBitClearsStatusAndOffset0ReadsZero) {
  cr1(0x03);
  latch(1, 0x0000);
  cr1(continuous_irq);
  advance(1);
  ASSERT_EQ(board.board_peek(0xE0E1), 0x81);
  wr(0xE0E0, 0x01);
  EXPECT_EQ(rd(0xE0E1), 0x00);
  EXPECT_EQ(rd(0xE0E0), 0x00);  // no register: a defined 0, not the caller's byte
}

using BoardAcia = BoardTest;

TEST_F(BoardAcia, UnconnectedReadsZero) {
  wr(0xE028, 0x03);
  wr(0xE029, 0x41);
  EXPECT_EQ(rd(0xE028), 0x00);
  EXPECT_EQ(rd(0xE029), 0x00);
  EXPECT_EQ(rd(0xE024), 0x00);
}

TEST_F(BoardAcia, NeedsMasterResetInConfiguration2) {
  board.board_configuration_set(2);
  probe_at(0xE028, int(Onboard::Acia1));
  EXPECT_EQ(rd(0xE028), 0x00);
  wr(0xE028, 0x15);  // ignored before master reset
  EXPECT_EQ(board.acia[1].control, 0x00);
  wr(0xE028, 0x03);
  EXPECT_EQ(rd(0xE028), 0x02);
  wr(0xE028, 0x15);
  EXPECT_EQ(rd(0xE028), 0x02);
}

TEST_F(BoardAcia, Configuration1ConsoleIsReadyAtOnce) {
  probe_at(0xE028, int(Onboard::Acia1));
  EXPECT_EQ(rd(0xE028), 0x02);
  probe_at(0xE024, int(Onboard::Acia2));
  EXPECT_EQ(rd(0xE024), 0x00);
}

// The receive register holds one byte: a second one that arrives before the
// first is read is lost (taken from the line, never seen), and OVRN tells.
TEST_F(BoardAcia, ReceiveOverrunKeepsTheFirstByte) {
  auto& p = probe_at(0xE028, int(Onboard::Acia1));
  p.queue(0, 0x141);
  p.queue(0, 0x142);
  board.device_pre_step();
  EXPECT_EQ(rd(0xE028), 0x03);
  EXPECT_EQ(p.log, (std::vector{in(0, 0x141), out(0, 0)}));
  board.device_pre_step();
  EXPECT_EQ(rd(0xE028), 0x23);
  EXPECT_EQ(rd(0xE029), 0x41);
  EXPECT_EQ(rd(0xE028), 0x02);
  board.device_pre_step();  // nothing arrived: no acknowledge
  EXPECT_EQ(p.log.size(), 5u);
  EXPECT_EQ(rd(0xE028), 0x02);
}

TEST_F(BoardAcia, NulArrivesAsNonZeroResult) {
  auto& p = probe_at(0xE028, int(Onboard::Acia1));
  p.queue(0, 0x100);
  board.device_pre_step();
  EXPECT_EQ(rd(0xE028), 0x03);
  EXPECT_EQ(rd(0xE029), 0x00);
}

TEST_F(BoardAcia, BytesWaitForTheMasterReset) {
  board.board_configuration_set(2);
  auto& p = probe_at(0xE028, int(Onboard::Acia1));
  p.queue(0, 0x141);
  board.device_pre_step();
  EXPECT_TRUE(p.log.empty());
  wr(0xE028, 0x03);
  board.device_pre_step();
  EXPECT_EQ(rd(0xE029), 0x41);
}

TEST_F(BoardAcia, TransmitGoesOutAfterTheInstruction) {
  auto& p = probe_at(0xE028, int(Onboard::Acia1));
  wr(0xE029, 'H');
  EXPECT_EQ(rd(0xE028), 0x00);
  board.device_post_step();
  EXPECT_EQ(p.log, (std::vector{out(1, 'H')}));
  EXPECT_EQ(rd(0xE028), 0x02);
  board.device_post_step();  // nothing more to send
  EXPECT_EQ(p.log.size(), 1u);
}

TEST_F(BoardAcia, ReceiveInterrupt) {
  auto& p = probe_at(0xE028, int(Onboard::Acia1));
  wr(0xE028, 0x95);  // receive interrupt enabled, transmit interrupt off
  EXPECT_EQ(rd(0xE028), 0x02);
  p.queue(0, 0x155);
  board.device_pre_step();
  EXPECT_EQ(rd(0xE028), 0x83);
  EXPECT_TRUE(board.board_irq_pending());
  EXPECT_EQ(rd(0xE029), 0x55);
  EXPECT_EQ(rd(0xE028), 0x02);
  EXPECT_FALSE(board.board_irq_pending());
}

// The MC6850 requests an interrupt while receive interrupts are enabled and
// the receive register is full, also for a byte that arrived before they were
// enabled; otherwise that byte would only be noticed when the next overran it.
TEST_F(BoardAcia, EnablingReceiveInterruptWithAByteWaiting) {
  auto& p = probe_at(0xE028, int(Onboard::Acia1));
  wr(0xE028, 0x03);
  p.queue(0, 0x141);
  board.device_pre_step();
  EXPECT_EQ(rd(0xE028), 0x03);
  EXPECT_FALSE(board.board_irq_pending());
  wr(0xE028, 0x95);
  EXPECT_EQ(rd(0xE028), 0x83);
  EXPECT_TRUE(board.board_irq_pending());
  EXPECT_EQ(rd(0xE029), 0x41);
  EXPECT_EQ(rd(0xE028), 0x02);
  EXPECT_FALSE(board.board_irq_pending());
}

TEST_F(BoardAcia, TransmitInterrupt) {
  probe_at(0xE024, int(Onboard::Acia2));
  wr(0xE024, 0x03);
  wr(0xE024, 0x35);  // bits 6-5 = 01: transmit interrupt enabled
  EXPECT_EQ(rd(0xE024), 0x82);
  EXPECT_TRUE(board.board_irq_pending());
  wr(0xE025, 'x');
  EXPECT_EQ(rd(0xE024), 0x00);
  EXPECT_FALSE(board.board_irq_pending());
  board.device_post_step();
  EXPECT_EQ(rd(0xE024), 0x82);
}

TEST_F(BoardAcia, FullResetKeepsTheConsoleRunningWithoutSendingAByte) {
  auto& p = probe_at(0xE028, int(Onboard::Acia1));
  wr(0xE028, 0x95);
  board.board_reset_devices();
  EXPECT_EQ(rd(0xE028), 0x02);
  board.device_post_step();
  EXPECT_TRUE(p.log.empty());
}

using BoardPia = BoardTest;

TEST_F(BoardPia, AbsentReadsZero) {
  wr(0xE049, 0x04);
  wr(0xE048, 0x55);
  EXPECT_EQ(rd(0xE048), 0x00);
  EXPECT_EQ(rd(0xE049), 0x00);
}

TEST_F(BoardPia, DataDirectionMasksOutput) {
  auto& p = probe_at(0xE048, int(Onboard::Pia1));
  wr(0xE048, 0xF0);  // CRA bit 2 clear: DDRA
  EXPECT_EQ(rd(0xE048), 0xF0);
  wr(0xE049, 0x04);
  EXPECT_EQ(rd(0xE049), 0x04);
  wr(0xE048, 0xFF);
  EXPECT_EQ(rd(0xE048), 0xF0);
  board.device_post_step();
  EXPECT_EQ(p.log, (std::vector{out(0, 0xF0)}));
  board.device_post_step();  // unchanged output is not sent again
  EXPECT_EQ(p.log.size(), 1u);
}

// The output register keeps all eight bits, whatever the direction: lines
// made outputs later drive what was written before.
TEST_F(BoardPia, TheOutputRegisterHoldsEveryBitWhateverTheDirection) {
  auto& p = probe_at(0xE048, int(Onboard::Pia1));
  wr(0xE049, 0x04);
  wr(0xE048, 0x55);  // all lines still inputs
  EXPECT_EQ(rd(0xE048), 0x00);
  board.device_post_step();
  wr(0xE049, 0x00);
  wr(0xE048, 0xFF);  // now all outputs
  wr(0xE049, 0x04);
  EXPECT_EQ(rd(0xE048), 0x55);
  board.device_post_step();
  EXPECT_EQ(p.log, (std::vector{out(0, 0x00), out(0, 0x55)}));
  wr(0xE049, 0x00);
  wr(0xE048, 0x0F);  // half of them inputs again: they read the device's levels
  wr(0xE049, 0x04);
  p.queue(0, 0x1A0);
  board.device_pre_step();
  EXPECT_EQ(rd(0xE048), 0xA5);
}

TEST_F(BoardPia, InputPinsFollowTheDirection) {
  auto& p = probe_at(0xE050, int(Onboard::Pia2));
  wr(0xE052, 0x0F);  // DDRB
  wr(0xE053, 0x04);
  wr(0xE052, 0x05);
  p.queue(1, 0x1A5);
  board.device_pre_step();
  EXPECT_EQ(rd(0xE052), 0xA5);
  board.device_pre_step();  // 0: nothing new
  EXPECT_EQ(rd(0xE052), 0xA5);
  p.queue(1, 0x100);  // all-zero pins
  board.device_pre_step();
  EXPECT_EQ(rd(0xE052), 0x05);
  board.device_post_step();
  EXPECT_EQ(p.log.back(), out(1, 0x05));
}

TEST_F(BoardPia, ResetClearsRegisters) {
  probe_at(0xE048, int(Onboard::Pia1));
  wr(0xE048, 0xFF);
  wr(0xE049, 0x04);
  board.board_reset_devices();
  EXPECT_EQ(rd(0xE049), 0x00);
  EXPECT_EQ(rd(0xE048), 0x00);
}

}  // namespace
}  // namespace zun
