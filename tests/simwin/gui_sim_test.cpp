// The simulator window offscreen: creation, stepping and registers, the run
// state, breakpoints from the list's pop-up, the board setup and detach
// dialogs, and the notice the debugger gets when the window closes.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <ctime>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "debugger/simwin/sim_dialogs.h"
#include "tests/simwin/sim_fixture.h"

using namespace zun;
using namespace zun::sim;
using namespace zun::sim::test;

namespace {

// Drives the simulator window offscreen through the fixture's helpers and checks what the user
// would see and what the engine and board hold afterwards. Most tests open the window, often place
// a small NOP loop at 1000, then act through buttons, toolbar actions, pop-up menus or `command`
// ids. Dialogs opened by a command are handled by lambdas queued in `scripts`. Errors and
// questions the window raises are collected in `errors` and `questions`, and `answers` supplies
// replies. The window pointer belongs to the fixture, so a test that deletes it must null it.
constexpr uint8_t NOP = 0x12, BRA = 0x20;

// Adds a fixed program to the fixture; every test that calls `loop` expects PC at 1000 and the
// list showing that code.
class SimWindow : public SimWindowTest {
 protected:
  // 1000: eight NOPs, then BRA 1000.
  void loop() {
    // The branch offset 0xF6 is -10: BRA sits at 1008, PC after it is 100A, and 100A - 10 = 1000.
    poke(0x1000, {NOP, NOP, NOP, NOP, NOP, NOP, NOP, NOP, BRA, 0xF6});
    engine().cpu.pc = 0x1000;
    // Setting PC directly does not redraw, so the panels are refreshed for the list and register
    // fields to show 1000.
    window->refreshPanels();
  }
};

// Before `open` no window exists, yet `create` with id 16 yields null; the test expects 17 to
// yield null too once a window exists.
TEST_F(SimWindow, OpensForTheBoardsCpuOnlyAndOnce) {
  EXPECT_EQ(SimulatorWindow::create(*sim, 16, QString()), nullptr);
  open();
  EXPECT_EQ(window->objectName(), "ZunSimulatorChild");
  EXPECT_EQ(window->windowTitle(), "KY09 (MC6809) Visual Simulator");
  EXPECT_EQ(SimulatorWindow::create(*sim, 17, QString()), nullptr);  // at most one
  loop();
  // Each of the first twelve list rows is 31 characters: two spaces, a four-digit address, then a
  // space at index 6.
  for (int row = 0; row < 12; ++row) {
    const std::string& line = window->list().lines[row];
    EXPECT_EQ(line.size(), 31u);
    EXPECT_EQ(line.substr(0, 2), "  ");
    EXPECT_EQ(line[6], ' ');
  }
  EXPECT_EQ(window->list().lines[0].substr(0, 7), "  1000 ");
  // The grid scrolls in rows of 16 bytes and shows four rows, so the last value 4092 puts FFC0 to
  // FFF0 on screen (4092 × 16 = FFC0).
  EXPECT_EQ(window->memoryScroll()->maximum(), 4092);
  EXPECT_EQ(window->toolBar()->actions().size(), 9);
  // Nine toolbar actions are expected; Run Fast is checked by tooltip as a sample.
  EXPECT_EQ(window->toolAction(SIM_RUN_FAST)->toolTip(), "Run Fast");
}

TEST_F(SimWindow, StepMovesTheMarkAndThePcFieldAndApplyWritesAnEditedPc) {
  open();
  loop();
  // The board's Step key lies under the list: a click there is the list's.
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(270, 270));
  // PC is unchanged, proving the click at (270, 270) went to the list and not to the Step key.
  EXPECT_EQ(engine().cpu.pc, 0x1000);
  QTest::mouseClick(window->button(SIM_STEP), Qt::LeftButton);
  EXPECT_EQ(engine().cpu.pc, 0x1001);
  EXPECT_EQ(engine().current_mark, 0x1001);
  EXPECT_EQ(window->list().style(1, engine()), RowStyle::Current);
  EXPECT_EQ(window->registerField(REG_PC)->text(), "1001");
  // The Apply button is fetched by its id 781 and must stay disabled until a register field is
  // edited.
  QPushButton* apply = window->button(781);
  EXPECT_FALSE(apply->isEnabled());
  QLineEdit* pc = window->registerField(REG_PC);
  pc->selectAll();
  QTest::keyClicks(pc, "1006");
  EXPECT_TRUE(apply->isEnabled());
  // Typing alone only enables Apply; the engine's PC changes only when Apply is clicked.
  EXPECT_EQ(engine().cpu.pc, 0x1001);  // nothing written before Apply
  QTest::mouseClick(apply, Qt::LeftButton);
  EXPECT_EQ(engine().cpu.pc, 0x1006);
  EXPECT_FALSE(apply->isEnabled());
  // The mark follows the applied PC: row 6 is 1006 because each NOP row is one byte.
  EXPECT_EQ(window->list().style(6, engine()), RowStyle::Current);
}

TEST_F(SimWindow, WhileRunningOnlyHaltIsEnabledAndMemoryEditsAreIgnored) {
  open();
  loop();
  window->command(SIM_RUN_FAST, 0);
  ASSERT_EQ(engine().run_mode, RunMode::Fast);
  EXPECT_TRUE(window->runTimer().isActive());
  // Every action in the fixture's `tool_buttons` is checked; only Stop may be enabled during a
  // run.
  for (const ToolButton& b : tool_buttons) EXPECT_EQ(window->toolAction(b.id)->isEnabled(), b.id == SIM_STOP) << b.id;
  QLineEdit* cell = window->memoryCell(3);  // 0x0003
  cell->setFocus();
  cell->selectAll();
  QTest::keyClicks(cell, "5A");
  QTest::keyClick(cell, Qt::Key_Return);
  // The edit during a run leaves RAM untouched and the cell reverts to the byte actually held.
  EXPECT_EQ(board().ram[3], 0);
  EXPECT_EQ(cell->text(), "00");
  EXPECT_FALSE(window->button(SIM_STEP)->isEnabled());
  window->toolAction(SIM_STOP)->trigger();
  EXPECT_EQ(engine().run_mode, RunMode::Stopped);
  EXPECT_FALSE(window->runTimer().isActive());
  EXPECT_TRUE(window->button(SIM_STEP)->isEnabled());
  EXPECT_FALSE(window->toolAction(SIM_STOP)->isEnabled());
  // Reload needs a load file; none has been set in this test.
  EXPECT_FALSE(window->toolAction(SIM_RELOAD)->isEnabled());  // no load file yet
  // Stopped, the same edit writes the byte once it is complete.
  cell->setFocus();
  cell->selectAll();
  QTest::keyClicks(cell, "5a");
  // Typing alone writes nothing; the byte is stored only on Return, and the cell then shows it in
  // upper case.
  EXPECT_EQ(board().ram[3], 0);
  QTest::keyClick(cell, Qt::Key_Return);
  EXPECT_EQ(board().ram[3], 0x5A);
  EXPECT_EQ(cell->text(), "5A");
}

TEST_F(SimWindow, BreakpointFromTheRowsPopupPaintsItRedAndStopsARun) {
  open();
  loop();
  // Asking for the pop-up at row 5 also selects that row, which choosing an entry clears again.
  std::vector<MenuEntry> menu = window->popupAt(rowPoint(5));
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu[0].text, "&Set Break");
  EXPECT_EQ(window->list().selected, 5);
  window->choosePopup(rowPoint(5), POP_SET_BREAK);
  EXPECT_EQ(window->list().selected, -1);
  EXPECT_EQ(window->list().style(5, engine()), RowStyle::Break);
  const QImage shot = window->grab().toImage();
  // The sample point is moved 28 character widths right of the row's start, so it hits the row's
  // background and not a glyph.
  const QPoint p = rowPoint(5) + QPoint(28 * window->panelGeometry().W, 0);  // past the text
  EXPECT_EQ(shot.pixelColor(p), QColor(Qt::red));
  window->command(SIM_RUN_FAST, 0);
  // Run Fast is asynchronous; the test waits for the engine to stop by itself at the breakpoint at
  // 1005.
  ASSERT_TRUE(wait_for([&] { return engine().run_mode == RunMode::Stopped; }));
  EXPECT_EQ(engine().cpu.pc, 0x1005);
  EXPECT_TRUE(engine().stopped_at_breakpoint);
  // Disabled, the row offers to enable it again.
  window->choosePopup(rowPoint(5), POP_DISABLE_BREAK);
  menu = window->popupAt(rowPoint(5));
  // With the breakpoint disabled the menu has five entries and the third is Enable Break with its
  // own id.
  ASSERT_EQ(menu.size(), 5u);
  EXPECT_EQ(menu[2].text, "&Enable Break");
  EXPECT_EQ(menu[2].id, POP_ENABLE_BREAK);
}

// BYTES RUN at the largest count the engine keeps: every digit inside the
// counter's dark window, none on the board beside it.
TEST_F(SimWindow, TheByteCounterHoldsItsLargestCount) {
  open();
  const PanelGeometry& g = window->panelGeometry();
  // Returns the first column from `x` up to 390 with a bright pixel (gray above 160) in the
  // counter's text band, or 0 when none is lit.
  auto lit_right_of = [&](int x) {
    const QImage shot = window->grab().toImage();
    for (int y = g.byte_total_y; y < g.byte_total_y + g.L; ++y)
      for (int px = x; px < 390; ++px)
        if (qGray(shot.pixel(px, y)) > 160) return px;
    return 0;
  };
  // The counter is set directly; `update` repaints, and the check expects a lit pixel within the
  // seventh character cell.
  engine().byte_total = 42879;
  window->update();
  const int text_end = g.byte_total_x() + 7 * g.W;
  EXPECT_GT(lit_right_of(text_end - g.W), 0);  // the seventh digit is there
  // 0xFFFFFFFF is 4294967295, ten digits: the tenth cell must be lit and nothing bright may appear
  // past it.
  engine().byte_total = 0xFFFFFFFF;
  window->update();
  EXPECT_EQ(lit_right_of(g.byte_total_x() + 10 * g.W + 6), 0);
  EXPECT_GT(lit_right_of(g.byte_total_x() + 9 * g.W), 0);  // and so is the tenth
}

TEST_F(SimWindow, BreakpointDialogAddsTogglesAndRemoves) {
  open();
  // The script runs when the dialog opens; the first address contains a non-hex character, so
  // `add` reports an error and only 1004 is added.
  scripts.push_back([&](QDialog& d) {
    EXPECT_EQ(d.objectName(), "NEWBPDIALOG");
    auto& bp = static_cast<BreakpointDialog&>(d);
    EXPECT_EQ(bp.addressEdit()->text(), "0000");
    bp.addressEdit()->setText("10g0");
    bp.add();
    bp.addressEdit()->setText("1004");
    bp.add();
    // Toggle stays disabled until a list row is selected; its label then reflects the breakpoint's
    // enabled state.
    EXPECT_FALSE(bp.toggleButton()->isEnabled());
    bp.list()->setCurrentRow(0);
    EXPECT_EQ(bp.toggleButton()->text(), "&Disable");
    bp.toggle();
    EXPECT_EQ(bp.list()->item(0)->text(), "1004 (Disabled)");
    bp.list()->setCurrentRow(0);
    EXPECT_EQ(bp.toggleButton()->text(), "&Enable");
    d.accept();
  });
  window->command(SIM_BREAKPOINT_DIALOG, 0);
  // Exactly one error comes from the malformed address, and the engine keeps the one breakpoint in
  // its toggled state.
  EXPECT_EQ(errors, std::vector<QString>{"Badly formed address"});
  EXPECT_EQ(breakpoint_lines(engine().breakpoints), std::vector<std::string>{"1004 (Disabled)"});
}

TEST_F(SimWindow, SetupDialogConnectsTheProbeCancelClosesItOkKeepsIt) {
  open();
  // Shared by both runs below: connects the probe to PIA 1 through the nested I/O dialog and
  // checks the setup list shows it connected at E048.
  auto connect_probe = [&](QDialog& d) {
    auto& setup = static_cast<TargetSetupDialog&>(d);
    EXPECT_EQ(d.objectName(), "KY09TARGETSETUP");
    EXPECT_EQ(d.windowTitle(), "KY09 Setup");
    setup.list()->setCurrentRow(2);  // PIA 1
    // Pushed to the front so it is the next script taken, for the I/O dialog that the Connect
    // click opens before the outer script finishes.
    scripts.push_front([](QDialog& io) {
      EXPECT_EQ(io.objectName(), "IOSETUPDIALOG");
      auto& dlg = static_cast<IoSetupDialog&>(io);
      EXPECT_EQ(dlg.baseEdit()->text(), "E048");
      dlg.list()->setCurrentRow(4);  // the probe
      EXPECT_FALSE(dlg.baseEdit()->isEnabled());
      QTest::mouseClick(dlg.connectButton(), Qt::LeftButton);
      EXPECT_EQ(io.result(), QDialog::Accepted);  // closes with a preset base
    });
    QTest::mouseClick(child<QPushButton>(d, "connect"), Qt::LeftButton);
    EXPECT_TRUE(setup.list()->item(2)->text().startsWith("E048 Yes "));
  };
  scripts.push_back([&](QDialog& d) {
    connect_probe(d);
    QTest::mouseClick(child<QPushButton>(d, "cancel"), Qt::LeftButton);
  });
  window->command(SIM_SETUP, 0);
  // Cancel undoes the connection made inside the dialog: PIA 1 has no connection (-1) and no
  // device handle stays attached.
  EXPECT_EQ(board().onboard_connection(int(Onboard::Pia1)), -1);
  EXPECT_TRUE(sim->attached_handles().empty());
  scripts.push_back([&](QDialog& d) {
    connect_probe(d);
    QTest::mouseClick(child<QPushButton>(d, "ok"), Qt::LeftButton);
  });
  window->command(SIM_SETUP, 0);
  // After OK the connection holds a non-negative handle that resolves to a live Probe.
  const int32_t h = board().onboard_connection(int(Onboard::Pia1));
  ASSERT_GE(h, 0);
  EXPECT_NE(tovrel::find<tovrel::Probe>(h), nullptr);
  EXPECT_TRUE(errors.empty());
}

// OK resets the board as a reset does: the devices, and PC from the reset
// vector, where Run then starts. The memory stays as it is: the program's
// variables keep their values, as after Reset CPU; Cancel changes nothing.
TEST_F(SimWindow, SetupOkResetsTheBoardWithPcFromTheResetVector) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("prog.s19").toStdString();
  // The load file is set before `open`; the test expects OK not to reload it, so RAM at 1000 must
  // keep the 5A written after opening.
  std::ofstream(file) << "S1061000121220A5\nS9031000EC\n";
  engine().load_file = file;
  open();
  board().ram[0x1000] = 0x5A;
  scripts.push_back([&](QDialog& d) { QTest::mouseClick(child<QPushButton>(d, "cancel"), Qt::LeftButton); });
  window->command(SIM_SETUP, 0);
  EXPECT_EQ(board().ram[0x1000], 0x5A);
  // ROM accepts writes only while `rom_writable` is set; the reset vector at FFFE/FFFF becomes
  // 1234, high byte first.
  board().rom_writable = true;
  ASSERT_EQ(board().board_write(0xFFFE, 0x12), 0);
  ASSERT_EQ(board().board_write(0xFFFF, 0x34), 0);
  board().rom_writable = false;
  // A two-instruction loop at the vector: BRA at 1235 with offset FD (-3) goes from 1237 back to
  // 1234.
  poke(0x1234, {NOP, BRA, 0xFD});
  engine().cpu.pc = 0x5555;
  engine().cpu.x = 0x1111;
  engine().cpu.s = 0x2222;
  board().pia[0].ddra = 0xF0;
  scripts.push_back([&](QDialog& d) { QTest::mouseClick(child<QPushButton>(d, "ok"), Qt::LeftButton); });
  window->command(SIM_SETUP, 0);
  EXPECT_EQ(engine().cpu.pc, 0x1234);
  EXPECT_EQ(engine().cpu.x, 0x0000);
  EXPECT_EQ(engine().cpu.s, 0x0000);
  EXPECT_EQ(engine().cpu.cc, 0x50);
  EXPECT_EQ(board().pia[0].ddra, 0x00);  // the chips are reset too
  EXPECT_EQ(board().ram[0x1000], 0x5A);
  EXPECT_EQ(window->registerField(REG_PC)->text(), "1234");
  window->command(SIM_RUN, 0);
  window->command(SIM_STOP, 0);
  // Run followed at once by Stop leaves PC one NOP past 1234, so the run began at the vector and
  // not at 5555.
  EXPECT_EQ(engine().cpu.pc, 0x1235);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SimWindow, DetachListsOnlyOutsideDevices) {
  open();
  // Two devices are opened directly on the board, yet the detach dialog lists only the LEDs at
  // E004.
  board().dev_open(int(tovrel::DeviceKind::Leds), 0xE004, 0);
  board().dev_open(int(tovrel::DeviceKind::Terminal), 0xE028, 0);
  scripts.push_back([&](QDialog& d) {
    scripts.push_front([](QDialog& detach) {
      EXPECT_EQ(detach.objectName(), "IODETACHDIALOG");
      auto& dlg = static_cast<IoDetachDialog&>(detach);
      ASSERT_EQ(dlg.list()->count(), 1);
      EXPECT_EQ(dlg.list()->item(0)->text(), "E004  8 LEDs");
      EXPECT_FALSE(dlg.disconnectButton()->isEnabled());
      dlg.list()->setCurrentRow(0);
      QTest::mouseClick(dlg.disconnectButton(), Qt::LeftButton);
      // Disconnect removes the row at once, and afterwards a single handle remains attached.
      EXPECT_EQ(dlg.list()->count(), 0);
      detach.accept();
    });
    QTest::mouseClick(child<QPushButton>(d, "detach"), Qt::LeftButton);
    d.accept();
  });
  window->command(SIM_SETUP, 0);
  EXPECT_EQ(sim->attached_handles().size(), 1u);
}

// What the debugger will do with the window: keep it until told it closes.
class StubDebugger : public SimulatorClient {
 public:
  void on_stop() override { ++stops; }
  // Records the engine's run state while the window still exists, then drops the pointer as a
  // debugger would.
  void simulator_closing() override {
    ++closings;
    // The engine is still there while the debugger lets go of it.
    was_running = window->engine().run_mode != RunMode::Stopped;
    window = nullptr;
  }
  SimulatorWindow* window = nullptr;
  int stops = 0, closings = 0;
  // Starts true so the test only passes if the notice really saw the engine stopped.
  bool was_running = true;
};

// Closing must stop the run, notify the client once, detach it, close devices and unregister the
// window; deletion must not notify a second time.
TEST_F(SimWindow, ClosingEndsTheDebuggingSessionFirst) {
  open();
  loop();
  StubDebugger debugger;
  debugger.window = window;
  window->setClient(&debugger);
  int closing_signals = 0;
  QObject::connect(window, &SimulatorWindow::closing, [&] { ++closing_signals; });
  window->command(SIM_STEP, 0);
  EXPECT_GT(debugger.stops, 0);
  window->command(SIM_RUN_FAST, 0);
  board().dev_open(int(tovrel::DeviceKind::Leds), 0xE004, 0);
  // The client is still set while Run Fast is active, so `queryClose` must stop the run before
  // calling `simulator_closing`.
  EXPECT_TRUE(window->queryClose());
  EXPECT_EQ(debugger.closings, 1);
  EXPECT_EQ(debugger.window, nullptr);
  EXPECT_FALSE(debugger.was_running);  // stopped before the notice
  EXPECT_EQ(window->client(), nullptr);
  delete window;
  window = nullptr;
  EXPECT_EQ(debugger.closings, 1);
  EXPECT_EQ(closing_signals, 1);
  EXPECT_TRUE(sim->attached_handles().empty());  // the devices close with the window
  EXPECT_EQ(sim->window(), nullptr);
}

TEST_F(SimWindow, ActivationOffersToReloadAChangedLoadFile) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("prog.s19").toStdString();
  std::ofstream(file) << "S1061000121220A5\nS9031000EC\n";
  open();
  board().board_configuration_set(2);  // no monitor to look for
  engine().load_file = file;
  window->command(SIM_LOAD, 0);
  EXPECT_EQ(engine().cpu.pc, 0x1000);
  window->activated();  // the first activation never asks
  std::ofstream(file) << "S1061000010120C7\nS9031000EC\n";
  // The modification time is pushed five seconds ahead so the change is seen even when both writes
  // fall in the same timestamp tick.
  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
  answers.push_back(true);
  window->activated();
  EXPECT_EQ(questions, std::vector<QString>{"An updated Loadfile exists, reload it?"});
  // The first byte changes from 12 to 01 at 1000, showing the window reloaded after the true
  // answer.
  EXPECT_EQ(board().ram[0x1000], 0x01);
  window->activated();  // unchanged since: no question
  EXPECT_EQ(questions.size(), 1u);
}

TEST_F(SimWindow, SetupDialogSavesTheBoardAsADescriptor) {
  QTemporaryDir dir;
  const QString file = dir.filePath("board.m09sim");
  // The save hook returns the temporary path instead of asking the user for one.
  sim->env.save_descriptor = [&](const QString&) { return file; };
  open();
  board().dev_open(int(tovrel::DeviceKind::Leds), 0xE004, 0);
  scripts.push_back([&](QDialog& d) {
    QTest::mouseClick(child<QPushButton>(d, "save as"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(d, "cancel"), Qt::LeftButton);
  });
  window->command(SIM_SETUP, 0);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The descriptor line holds the LEDs' address in decimal: E004 is 57348.
  EXPECT_EQ(f.readAll(), ":tovr:2:0:57348:\n");
}

TEST_F(SimWindow, MemoryAddressButtonMovesTheGrid) {
  open();
  QPushButton* mem = window->button(1101);
  QTest::mouseClick(mem, Qt::LeftButton);
  // The first click turns the button into "set" and makes address field 0 editable.
  EXPECT_EQ(mem->text(), "set");
  QLineEdit* field = window->addressField(0);
  EXPECT_FALSE(field->isReadOnly());
  field->setText("E1x0");
  QTest::mouseClick(mem, Qt::LeftButton);
  // A malformed address reports once and leaves the button in "set" mode.
  EXPECT_EQ(errors, std::vector<QString>{"Badly formed address"});
  EXPECT_EQ(mem->text(), "set");
  field->setText("e123");
  QTest::mouseClick(mem, Qt::LeftButton);
  EXPECT_EQ(mem->text(), "mem");
  // The scroll value is the row index: e123 rounds down to row E12, shown as E120.
  EXPECT_EQ(window->memoryScroll()->value(), 0xE12);
  EXPECT_EQ(window->addressField(0)->text(), "E120");
  EXPECT_TRUE(window->memoryCell(0)->isReadOnly());  // ROM
  // Scrolling to the last row value puts FFF0 in the fourth address field.
  window->memoryScroll()->setValue(4092);
  EXPECT_EQ(window->addressField(3)->text(), "FFF0");
}

TEST_F(SimWindow, MemoryGridShowsAnAttachedDevice) {
  open();
  const int slot = board().dev_open(uint32_t(tovrel::DeviceKind::Switches), 0xE000, 0);
  ASSERT_GE(slot, 0);
  tovrel::find<tovrel::Switches>(board().slots[slot].handle)->set(0xC3);
  ASSERT_GE(board().dev_open(uint32_t(tovrel::DeviceKind::Terminal), 0xE010, 0), 0);
  window->memoryScroll()->setValue(0xE00);
  EXPECT_EQ(window->addressField(0)->text(), "E000");
  // E000 shows the switches' C3; E001 lies past their one byte and reads 00.
  EXPECT_EQ(window->memoryCell(0)->text(), "C3");
  EXPECT_EQ(window->memoryCell(1)->text(), "00");  // beyond the switches
  // At E010 the terminal shows "--" instead of a byte; E011 reads 00.
  EXPECT_EQ(window->memoryCell(16)->text(), "--");
  EXPECT_EQ(window->memoryCell(17)->text(), "00");
  EXPECT_EQ(window->memoryCell(0x28)->text(), "00");  // ACIA 1, not connected
}

}  // namespace

namespace {

// Not a test: how many instructions a second Run Fast sustains with the
// panels painted, against the board's own pace. Run by hand with
//   simwin_gui_test --gtest_also_run_disabled_tests --gtest_filter='*Rate*'
TEST_F(SimWindow, DISABLED_RunFastRate) {
  open();
  loop();
  // Measures five seconds of Run Fast on the loop: wall time with `QElapsedTimer`, processor time
  // with `clock`, and cycles from the board counter.
  window->command(SIM_RUN_FAST, 0);
  const uint32_t cycles = board().cycle_counter;
  const std::clock_t cpu = std::clock();
  QElapsedTimer t;
  t.start();
  QTest::qWait(5000);
  const double seconds = t.elapsed() / 1000.0;
  const double busy = double(std::clock() - cpu) / CLOCKS_PER_SEC;
  window->command(SIM_STOP, 0);
  // The cycle delta is divided by the fixed 180.0 to get the instruction figure reported.
  const double instructions = double(board().cycle_counter - cycles) / 180.0;
  std::printf("Run Fast: %.0f instructions in %.2f s: %.0f instructions/s, %.1f%% of a processor busy\n",
              instructions, seconds, instructions / seconds, 100.0 * busy / seconds);
}

}  // namespace

// fontconfig keeps what it read of its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
