// The staged QM09 monitor boots under the engine in configuration 1 with the
// default target, greets on the console terminal and takes S-records; and as
// on the board, run09 behind a pseudo-terminal, answers downloads that fail.
#include "tests/board/engine_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zun {
namespace {

class Monitor : public ::testing::Test {
protected:
  void SetUp() override {
    const char* stage = std::getenv("ZUN_STAGE");
    if (!stage || !std::filesystem::exists(std::string(stage) + "/config/zun09/qm09.s19"))
      GTEST_SKIP() << "no staged monitor image";
    engine = std::make_unique<Engine>(board, host, std::string(stage) + "/bin");
    board.board_configuration_set(1);
    ASSERT_EQ(engine->load_default_target(), 0);
    int slot = board.dev_find_by_handle(board.onboard_connection(int(Onboard::Acia1)));
    ASSERT_GE(slot, 0);
    console = tovrel::find<tovrel::SerialTerminal>(board.slots[slot].handle);
    ASSERT_NE(console, nullptr);
    cpu_reset(engine->cpu, true);
    engine->command(SIM_RUN_FAST);
  }
  void TearDown() override { board.dev_close_all(); }

  // Runs until the console has shown `text` at its end, or gives up.
  std::string run_until(const std::string& text) {
    std::string seen;
    for (int tick = 0; tick < 2000 && engine->run_mode != RunMode::Stopped; ++tick) {
      engine->sim_timer_tick();
      seen += console->take_output();
      if (seen.size() >= text.size() && seen.compare(seen.size() - text.size(), text.size(), text) == 0) break;
    }
    return seen;
  }

  TovrelLibrary io;
  Board board{io};
  RecordingHost host;
  std::unique_ptr<Engine> engine;
  tovrel::SerialTerminal* console = nullptr;
};

TEST_F(Monitor, BootsWithBannerAndPrompt) {
  EXPECT_EQ(run_until("> "), "\r\nQM09 monitor for KY09\r\n> ");
  EXPECT_EQ(board.board_peek(0xDFF8), 0xE1);  // SWI through RAM to the warm start
}

// A program loaded for a session in configuration 1 starts at its entry;
// its SWI, and an NMI, come back to the monitor's prompt.
TEST_F(Monitor, SwiAndNmiOfASessionsProgramComeBackToThePrompt) {
  // 1000: LDS #$8000; SWI; LDS #$8000; BRA *
  const std::string path = (std::filesystem::temp_directory_path() / "zun_monitor_swi.s19").string();
  std::ofstream(path) << "S10E100010CE80003F10CE800020FEC8\nS9031000EC\n";
  board.dev_close_all();
  engine->load_file = path;
  ASSERT_EQ(engine->command(SIM_LOAD), 1);
  int slot = board.dev_find_by_handle(board.onboard_connection(int(Onboard::Acia1)));
  ASSERT_GE(slot, 0);
  console = tovrel::find<tovrel::SerialTerminal>(board.slots[slot].handle);
  EXPECT_EQ(engine->cpu.pc, 0x1000);
  engine->command(SIM_RUN_FAST);
  EXPECT_EQ(run_until("> "), "> ");
  engine->cpu.pc = 0x1005;
  engine->sim_timer_tick();
  EXPECT_EQ(engine->cpu.pc, 0x1009);
  engine->command(789);  // NMI
  EXPECT_EQ(run_until("> "), "> ");
  std::filesystem::remove(path);
}

TEST_F(Monitor, LoadsSRecordsAndRunsFromAnAddress) {
  run_until("> ");
  console->type_text("L\rS00600004844521B\r\nS1051000ABCD72\r\nS10410023FAA\r\nS9031000EC\r\n");
  EXPECT_EQ(run_until("> "), "L\r\nOK\r\n> ");
  EXPECT_EQ(board.board_peek(0x1000), 0xAB);
  EXPECT_EQ(board.board_peek(0x1001), 0xCD);
  EXPECT_EQ(board.board_peek(0x1002), 0x3F);
  // SWI at 0x1002 comes back to the monitor's prompt.
  console->type_text("g 1002\r");
  EXPECT_EQ(run_until("> "), "g 1002\r\n> ");
  console->type_text("L\rS1051000ABCD00\r\nS9031000EC\r\n");
  EXPECT_EQ(run_until("> "), "L\r\nLoad error\r\n> ");
  console->type_text("x\r");
  EXPECT_EQ(run_until("> "), "x\r\n?  L: load S-records  G addr: go\r\n> ");
}

// Only a command's first letter counts: the rest of its word is skipped, so
// "go 1002" is "G 1002"; letters right behind G belong to the address.
TEST_F(Monitor, TheFirstLetterOfAWordIsTheCommand) {
  run_until("> ");
  console->type_text("load\rS1071000ABCD3F3FF2\r\nS9031000EC\r\n");
  EXPECT_EQ(run_until("> "), "load\r\nOK\r\n> ");
  for (const char* line : {"go 1002", "Go  1003", "gofast 1002", "G1003 "}) {
    console->type_text(std::string(line) + "\r");
    EXPECT_EQ(run_until("> "), std::string(line) + "\r\n> ") << line;  // SWI: back at the prompt
  }
  // G then letters and no blank: an address, here one that is no number.
  console->type_text("go\r");
  EXPECT_EQ(run_until("> "), "go\r\n?  L: load S-records  G addr: go\r\n> ");
}

TEST_F(Monitor, RunsALoadedProgram) {
  run_until("> ");
  // The run09 greeting program: S-records as the linker writes them.
  console->type_text("L\r\n"
                     "S00600004844521B\r\n"
                     "S12310008603B7E0288615B7E0288E101FA680270CF6E028C50227F9B7E02920F020FE48F9\r\n"
                     "S1091020656C6C6F0A0010\r\n"
                     "S9031000EC\r\n");
  EXPECT_EQ(run_until("> "), "L\r\nOK\r\n> ");
  console->type_text("G1000\r\n");
  EXPECT_EQ(run_until("Hello\n"), "G1000\r\nHello\n");
}

// The monitor in run09 with its console on a pseudo-terminal, which the test
// uses as the terminal does: raw, every byte as it is.
class MonitorLine : public ::testing::Test {
protected:
  void SetUp() override {
    const char* stage = std::getenv("ZUN_STAGE");
    const std::string run09 = std::string(stage ? stage : "") + "/bin/run09";
    const std::string image = std::string(stage ? stage : "") + "/config/zun09/qm09.s19";
    if (!stage || !std::filesystem::exists(run09) || !std::filesystem::exists(image))
      GTEST_SKIP() << "no staged run09 and monitor image";
    int master = -1;
    ASSERT_EQ(::openpty(&master, &line, nullptr, nullptr, nullptr), 0);
    termios t{};
    ::tcgetattr(line, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(line, TCSANOW, &t);
    board = ::fork();
    if (board == 0) {
      ::dup2(master, 0);
      ::dup2(master, 1);
      ::close(master);
      ::close(line);
      ::execl(run09.c_str(), "run09", "--max", "1000000000000", image.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(master);
    ASSERT_GT(board, 0);
    ASSERT_EQ(until("> "), "\r\nQM09 monitor for KY09\r\n> ");
  }
  void TearDown() override {
    if (board > 0) {
      ::kill(board, SIGTERM);
      ::waitpid(board, nullptr, 0);
    }
    if (line >= 0) ::close(line);
  }
  void send(const std::string& text) { ASSERT_EQ(::write(line, text.data(), text.size()), ssize_t(text.size())); }
  // What the board sends until it has sent `end`, or until nothing more
  // comes for a while.
  std::string until(const std::string& end) {
    std::string seen;
    while (seen.size() < end.size() || seen.compare(seen.size() - end.size(), end.size(), end) != 0) {
      pollfd p{line, POLLIN, 0};
      if (::poll(&p, 1, 10000) <= 0) break;
      char buffer[256];
      ssize_t n = ::read(line, buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, size_t(n));
    }
    return seen;
  }
  // Loads `records` with L and gives the monitor's answer.
  std::string load(const std::string& records) {
    send("L\r" + records);
    return until("> ");
  }

  pid_t board = -1;
  int line = -1;
};

// 1000: LDA #'A'; LDB $E028; BITB #2; BEQ 1002; STA $E029; RTS
const std::string say_a_record = "S11010008641F6E028C50227F9B7E029393A\r\n";
const std::string end_record = "S9031000EC\r\n";

// A record that ends before its count is done is a fault at its line end:
// the end record behind it still ends the load, and the next load stores at
// the right place.
TEST_F(MonitorLine, ARecordCutShortEndsAtItsLineAndTheLoadAnswers) {
  EXPECT_EQ(load("S12010008641F6E028C50227F9B7E029393A\r\n" + end_record), "L\r\nLoad error\r\n> ");
  std::string lost = say_a_record;
  lost.erase(12, 1);  // one character lost on the line
  EXPECT_EQ(load(lost + end_record), "L\r\nLoad error\r\n> ");
  EXPECT_EQ(load("S11010008641F6E028C50227F9B7E029393A00\r\n" + end_record), "L\r\nLoad error\r\n> ");
  EXPECT_EQ(load(say_a_record + end_record), "L\r\nOK\r\n> ");
  send("G1000\r");
  EXPECT_EQ(until("> "), "G1000\r\nA> ");
}

// Ctrl-C, ESC and EOT (the terminal's Stop load) end L at once, also inside
// a record.
TEST_F(MonitorLine, CtrlCEscAndEotEndTheLoad) {
  for (const char* stop : {"\x03", "\x1B", "S10510\x04", "S0\x03"}) {
    SCOPED_TRACE(int(stop[0]));
    EXPECT_EQ(load(stop), "L\r\nLoad error\r\n> ");
  }
  send("x\r");
  EXPECT_EQ(until("> "), "x\r\n?  L: load S-records  G addr: go\r\n> ");
}

// What L does not store is a load error: S2 and S3 records, ROM, the I/O
// page (whose chips it leaves alone: nothing goes out of the ACIA) and the
// monitor's own RAM. The RAM vectors and count records are taken.
TEST_F(MonitorLine, WhatTheLoaderDoesNotStoreIsALoadError) {
  for (const char* record : {"S2050010005595\r\n", "S306000010005594\r\n", "S104E10055C5\r\n",
                             "S104E02921D1\r\n", "S104DFE055E7\r\n"}) {
    SCOPED_TRACE(record);
    EXPECT_EQ(load(record + end_record), "L\r\nLoad error\r\n> ");
  }
  EXPECT_EQ(load("S00600004844521B\r\n" + say_a_record + "S105DFF6100015\r\nS5030002FA\r\n" + end_record),
            "L\r\nOK\r\n> ");
}

}  // namespace
}  // namespace zun
