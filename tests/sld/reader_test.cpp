// The debug reader over hand-written load files: passes, record rules,
// module paths, the entry search, sources and what the windows read.
#include "sld_fixture.h"
#include "synthetic.h"

namespace zun::sld {
namespace {

std::string source_lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += format("line %d\n", i);
  return text;
}

// One C module 'm' with a function _main at 1000-100C, a structure, locals
// and two globals.
std::string load_file(const std::string& source_path) {
  return "S0030000FC\nS9031000EC\n"
         "SX:C:s:_main\n"
         "SX:C:M:m$" + source_path + "\n"
         "SX:C:T: typ3 C (1)\n"
         "SX:C:T: typ7 g (4)\n"
         "SX:C:T: typ10 R (2)\n"
         "SX:C:T: typ11 I (2)\n"
         "SX:C:T:m: typ16-m Z (4)S pair {\\\n"
         "a:(0):(typ11);\\\n"
         "b:(2):(typ17-m);\\\n"
         "}\n"
         "SX:C:T:m: typ17-m Z (2)S inner {\\\n"
         "v:(0):(typ11);\\\n"
         "}\n"
         "SX:C:S:F:m:main:_main:(typ11)\n"
         "SX:C:S:L:m:main:p:0:(typ16-m)\n"
         "SX:C:S:L:m:main:n:4:(typ11)\n"
         "SX:C:F:m:_main:00001000:2\n"
         "SX:C:X:m:2:5:1000\n"
         "SX:C:X:m:3:4:1002\n"
         "SX:C:X:m:4:4:1006\n"
         "SX:C:Z:m:5:1:100A\n"
         "SX:C:E:m:_main:0000100C:5\n"
         "SX:C:S:G:m:g:_g:00002000:(typ16-m)\n"
         "SX:C:S:S:m:s:00002004:(typ3)\n"
         "SX:C:S:S:m:s:00002006:(typ11):main\n";
}

// Each test gets a fresh host, target, scratch folder and reader. Relative module paths are
// resolved against "/opt/zun/bin", as ModulePathsBelowTheInstallation shows.
class SldReader : public ::testing::Test {
protected:
  // Members are built in declaration order, and sld is declared last, so host and target already
  // exist when its constructor takes them.
  SldReader() : sld(host, "/opt/zun/bin", &target) {}
  // Writes m.c first so that the load file's module record can carry the path dir.write returned.
  // Returns the load file's path.
  std::string program(const std::string& source = source_lines(10)) {
    std::string path = dir.write("m.c", source);
    return dir.write("m.s19", load_file(path));
  }
  // Dereferences the lookup without a check, so it may be called only after a read that produced
  // module "m".
  const DebugFunction& main_function() { return sld.sld_module_find("m")->functions.front(); }

  FakeHost host;
  FakeTarget target;
  ScratchDir dir;
  Sld sld;
};

// `text` with each LF replaced by `end`.
std::string with_ends(const std::string& text, const char* end) {
  std::string out;
  for (char c : text) {
    // Used with "\r\n" and "\r" to make the CRLF and CR-only variants of the same text.
    if (c == '\n') out += end;
    else out += c;
  }
  return out;
}

TEST_F(SldReader, BuildsTheModel) {
  // A read returns 1 on success; the host's output is printed only when the assertion fails.
  ASSERT_EQ(sld.sld_read_debug_info(program()), 1) << host.out;
  EXPECT_EQ(host.out, "Reading debug info\nEntry point '_main'\n");
  ASSERT_EQ(sld.modules().size(), 1u);
  const DebugModule& m = *sld.modules().front();
  EXPECT_TRUE(m.has_source);
  EXPECT_EQ(m.line_count, 11u);
  EXPECT_EQ(m.file_name, "m.c");
  EXPECT_EQ(m.lines[1].first_point, &m.points[0]);
  EXPECT_EQ(m.lines[0].first_point, nullptr);
  EXPECT_EQ(m.points.size(), 4u);

  const DebugFunction& f = main_function();
  EXPECT_EQ(f.c_name, "main");
  // The exit comes from the Z record at 100A, not from the E record's end address 100C.
  EXPECT_EQ(f.exit_address, 0x100Au);
  EXPECT_EQ(f.exit_line, 5u);
  EXPECT_EQ(f.entry_point->address, 0x1000u);
  EXPECT_EQ(f.exit_point->address, 0x100Au);
  // Two locals come from the S:L records. The third is the static record that ends in ":main".
  ASSERT_EQ(f.locals.size(), 3u);
  EXPECT_EQ(f.locals[0].function, &f);
  EXPECT_EQ(f.locals[1].name, "n");
  EXPECT_EQ(f.locals[1].offset, 4);
  EXPECT_EQ(f.locals[1].type, 11);
  // The stack local n has only its frame offset 4 and no static address.
  EXPECT_FALSE(f.locals[1].static_address);
  // A static that names its function is also one of its locals.
  EXPECT_EQ(f.locals[2].name, "s");
  EXPECT_EQ(f.locals[2].static_address, 0x2006u);
  EXPECT_EQ(f.locals[2].type, 11);

  // The continued type records were joined into whole structures.
  const TypeTable& types = sld.types();
  // pair is typ16-m. Its member b refers to typ17-m, which is defined only after it, and still
  // resolves to a structure.
  int pair = f.locals[0].type;
  ASSERT_EQ(types.type_record(pair)->members.size(), 2u);
  EXPECT_EQ(types.type_kind(types.type_record(pair)->members[1].type), KIND_STRUCT);

  // The globals are one S:G record and both S:S records. The static that names main is listed here
  // too, and display_name prefixes it with its function.
  ASSERT_EQ(sld.sld_globals().size(), 3u);
  EXPECT_EQ(sld.sld_globals()[0].type, pair);
  EXPECT_TRUE(sld.sld_globals()[0].is_global);
  EXPECT_EQ(sld.sld_globals()[1].address, 0x2004u);
  EXPECT_FALSE(sld.sld_globals()[1].is_global);
  EXPECT_EQ(sld.sld_globals()[1].display_name(), "m:s");
  EXPECT_EQ(sld.sld_globals()[2].display_name(), "m:main:s");

  // The code range spans the F start 1000 to the E end 100C, and sld_in_code counts the end
  // address 100C as inside.
  EXPECT_EQ(sld.code_low(), 0x1000u);
  EXPECT_EQ(sld.code_high(), 0x100Cu);
  EXPECT_EQ(sld.sld_in_code(0x100C), 1);
  EXPECT_EQ(sld.sld_in_code(0x0FFF), 0);
  // The 's' record's _main resolves to main's entry point, which also becomes the execution point
  // and the shown module.
  EXPECT_EQ(sld.entry(), f.entry_point);
  EXPECT_EQ(sld.entry_module(), sld.modules().front().get());
  EXPECT_EQ(sld.sld_shown_module(), sld.entry_module());
  EXPECT_EQ(sld.sld_exec_point(), f.entry_point);
  EXPECT_EQ(sld.sld_shown_file_name(), "m.c");
  EXPECT_EQ(m.show_line, 2u);

  // A second reading starts from nothing.
  ASSERT_EQ(sld.sld_read_debug_info(program()), 1);
  EXPECT_EQ(sld.modules().size(), 1u);
  EXPECT_EQ(sld.sld_globals().size(), 3u);
}

// CRLF files and CR-only ones (the editor keeps those) read like LF files,
// in the load file and in the sources; a device is refused as load file.
TEST_F(SldReader, AnyLineEndsAndLongSourceLinesReadLikeLf) {
  // A 1500-character middle line checks that long source lines reach the model whole.
  std::string source = "a\n" + std::string(1500, 'x') + "\nthird\n";
  ASSERT_EQ(sld.sld_read_debug_info(program(source)), 1);
  // The dump of the LF reading is the reference each other line-end variant must match.
  std::string lf = sld_dump_text(sld);
  EXPECT_EQ(sld.modules().front()->lines[2].text, "third");
  EXPECT_EQ(sld.modules().front()->line_count, 4u);
  for (const char* end : {"\r\n", "\r"}) {
    // Both the source and the load file are rewritten with the same line ends before each reading.
    std::string path = dir.write("m.c", with_ends(source, end));
    ASSERT_EQ(sld.sld_read_debug_info(dir.write("m.s19", with_ends(load_file(path), end))), 1) << host.out;
    EXPECT_EQ(sld_dump_text(sld), lf);
    EXPECT_EQ(sld.modules().front()->lines[1].text.size(), 1500u);
    EXPECT_EQ(sld.modules().front()->lines[2].text, "third");
  }
  // A device path must make the read return -1 rather than block on endless input.
  EXPECT_EQ(sld.sld_read_debug_info("/dev/zero"), -1);  // refused, not read forever
}

// sld_parse_record takes the record text after "SX:". It returns 1 when the record is taken and 0
// when it is refused.
TEST_F(SldReader, RecordRules) {
  EXPECT_EQ(sld.sld_parse_record("C:M:m$/src/m.c"), 1);
  EXPECT_EQ(sld.sld_parse_record("C:M:m$/src/other/m.c"), 1);
  EXPECT_EQ(host.out,
            "Warning: Module name 'm' of '/src/other/m.c' is already taken by '/src/m.c'\n");
  host.out.clear();
  EXPECT_EQ(sld.sld_parse_record("C:M:m$/src/m.c"), 1);  // the same module again: no warning
  // An empty name, an empty path or a missing '$' is refused and adds no module.
  EXPECT_EQ(sld.sld_parse_record("C:M:$/src/x.c"), 0);
  EXPECT_EQ(sld.sld_parse_record("C:M:x$"), 0);
  EXPECT_EQ(sld.sld_parse_record("C:M:x"), 0);
  ASSERT_EQ(sld.modules().size(), 1u);
  EXPECT_EQ(sld.modules().front()->path, "/src/m.c");

  EXPECT_EQ(sld.sld_parse_record("C:F:m:_f:00001000:1"), 1);
  EXPECT_EQ(sld.sld_parse_record("C:E:m:_f:00001010:9"), 1);
  sld.sld_parse_record("C:X:m:2:5:1004");
  sld.sld_parse_record("C:X:m:2:7:1004");  // the same line and address
  sld.sld_parse_record("C:X:m:3:1:1004");  // the same address on another line
  sld.sld_parse_record("C:Z:m:1:1:1000");  // at the function's start: no exit
  sld.sld_parse_record("C:Z:m:9:1:2000");  // outside every function
  const DebugModule& m = *sld.sld_module_find("m");
  // Five point records leave four points, and neither Z record set the function's exit.
  EXPECT_EQ(m.points.size(), 4u);
  EXPECT_EQ(m.points[0].number2, 5u);
  EXPECT_EQ(m.functions.front().exit_address, 0u);
  // A Z record inside the function and past its start sets the exit address and adds a point.
  sld.sld_parse_record("C:Z:m:8:1:100E");
  EXPECT_EQ(m.functions.front().exit_address, 0x100Eu);
  EXPECT_EQ(m.points.size(), 5u);
  // None of these records produced a warning.
  EXPECT_EQ(host.out, "");

  // A record for an unknown module is reported with its line and a 0 in place of the missing
  // column.
  sld.sld_parse_record("A:X:nowhere:7:1234");
  EXPECT_EQ(host.out, "SLD: Failed  insert execution point at 1234 (7,0) in nowhere\n");
  host.out.clear();
  // A bad line ("4x") and a bad address ("10G4") each warn once, yet the point is still stored.
  sld.sld_parse_record("C:X:m:4x:1:10G4");
  EXPECT_EQ(host.out,
            "Warning: Bad address in symdebug info\nWarning: Bad linenumber in symdebug info\n");
  EXPECT_EQ(m.points.back().line, 0u);  // entered all the same
  // An unknown record kind is refused, and so is the local record under the 'A' prefix.
  EXPECT_EQ(sld.sld_parse_record("C:Q:m:1"), 0);
  EXPECT_EQ(sld.sld_parse_record("A:S:L:m:f:x:0:(typ11)"), 0);
}

// A function whose 'F' record names a header (relative to the module's
// folder, or whole) goes with its points and locals to a module of that
// header, named after it, or after it and the including module where the
// name is taken; a line of the module's own source never names its code.
TEST_F(SldReader, HeaderFunctionsAreModulesOfTheirHeaders) {
  // Module "lib" is declared with lib.c, so a module made for lib.h cannot take that name.
  std::string m_c = dir.write("m.c", source_lines(6));
  dir.write("twice.h", source_lines(5));
  std::string lib = dir.write("lib.h", source_lines(4));
  std::string load = "S0030000FC\nS9031000EC\nSX:C:s:_main\nSX:C:M:m$" + m_c +
                     "\nSX:C:M:lib$" + dir.path.generic_string() + "/lib.c\n"
                     "SX:C:T: typ11 I (2)\n"
                     "SX:C:S:F:m:twice:_twice:(typ11)(typ11):twice.h\n"
                     "SX:C:S:L:m:twice:x:2:(typ11)\n"
                     "SX:C:S:F:m:half:_half:(typ11):" + lib + "\n"
                     "SX:C:S:F:m:main:_main:(typ11)\n"
                     "SX:C:S:L:m:main:n:0:(typ11)\n"
                     "SX:C:F:m:_twice:00001000:2\nSX:C:X:m:2:11:1000\nSX:C:X:m:4:4:1002\n"
                     "SX:C:Z:m:5:1:1006\nSX:C:E:m:_twice:00001008:5\n"
                     "SX:C:F:m:_half:00001008:1\nSX:C:X:m:1:9:1008\nSX:C:Z:m:3:1:100A\n"
                     "SX:C:E:m:_half:0000100C:3\n"
                     "SX:C:F:m:_main:0000100C:3\nSX:C:X:m:3:4:100C\nSX:C:X:m:4:4:100E\n"
                     "SX:C:Z:m:5:1:1012\nSX:C:E:m:_main:00001014:5\n";
  // Four modules result: m and lib from their M records, and one each for twice.h and lib.h.
  ASSERT_EQ(sld.sld_read_debug_info(dir.write("m.s19", load)), 1) << host.out;
  ASSERT_EQ(sld.modules().size(), 4u);
  const DebugModule& m = *sld.sld_module_find("m");
  const DebugModule* twice = sld.sld_module_find("twice");
  // The header module falls back to "lib_m", its own name joined to that of the including module
  // m.
  const DebugModule* half = sld.sld_module_find("lib_m");  // "lib" is taken
  ASSERT_TRUE(twice && half);
  // "twice.h" was given relative, so it is resolved against the folder of m.c.
  EXPECT_EQ(twice->path, dir.path.generic_string() + "/twice.h");
  EXPECT_EQ(twice->file_name, "twice.h");
  EXPECT_TRUE(twice->has_source);
  // twice.h has 5 lines, counted as 6 like any source.
  EXPECT_EQ(twice->line_count, 6u);
  EXPECT_EQ(half->path, lib);
  ASSERT_EQ(m.functions.size(), 1u);
  EXPECT_EQ(m.functions.front().name, "_main");
  ASSERT_EQ(twice->functions.size(), 1u);
  const DebugFunction& t = twice->functions.front();
  EXPECT_EQ(t.c_name, "twice");
  ASSERT_EQ(t.locals.size(), 1u);
  EXPECT_EQ(t.locals.front().function, &t);
  EXPECT_EQ(m.functions.front().locals.front().function, &m.functions.front());
  EXPECT_EQ(t.entry_point->address, 0x1000u);
  EXPECT_EQ(t.exit_point->address, 0x1006u);
  // Each function takes its own points along: twice has 1000, 1002 and 1006, half has 1008 and
  // 100A, and main keeps 100C, 100E and 1012.
  EXPECT_EQ(m.points.size(), 3u);
  EXPECT_EQ(twice->points.size(), 3u);
  EXPECT_EQ(half->points.size(), 2u);
  // Line 4 of m.c is main's, whatever line 4 of the header holds.
  EXPECT_EQ(m.first_point_on_line(4)->address, 0x100Eu);
  EXPECT_EQ(m.lines[3].first_point->address, 0x100Eu);
  EXPECT_EQ(twice->first_point_on_line(4)->address, 0x1002u);
}

TEST_F(SldReader, ModulePathsBelowTheInstallation) {
  // "../" climbs from /opt/zun/bin to /opt/zun. A drive-letter path with backslashes is kept as
  // written, and its file name follows the last backslash.
  sld.sld_parse_record("A:M:mul16$../src/runtime/zun09/mul16.s09");
  sld.sld_parse_record("A:M:here$./lib/x.s09");
  sld.sld_parse_record("C:M:win$C:\\work\\a.c");
  EXPECT_EQ(sld.sld_module_find("mul16")->path, "/opt/zun/src/runtime/zun09/mul16.s09");
  EXPECT_EQ(sld.sld_module_find("mul16")->file_name, "mul16.s09");
  EXPECT_EQ(sld.sld_module_find("here")->path, "/opt/zun/bin/lib/x.s09");
  EXPECT_EQ(sld.sld_module_find("win")->path, "C:\\work\\a.c");
  EXPECT_EQ(sld.sld_module_find("win")->file_name, "a.c");
  // A lookup by file name finds the module whose path ends in that name.
  EXPECT_EQ(sld.sld_module_find_by_file("x.s09"), sld.sld_module_find("here"));
}

TEST_F(SldReader, EntrySearchFallsBackToStartuplabelThenStart) {
  // The module's source path does not exist, and each file below reuses this module and its point
  // at 1000.
  std::string start = "SX:A:M:st$/none/st.s09\nSX:A:X:st:3:1000\n";
  // The named entry _nothing is never defined, so the search falls back to startuplabel.
  std::string file = dir.write("a.s19", "SX:C:s:_nothing\n" + start +
                                            "SX:A:F:st:startuplabel:1000:2\n"
                                            "SX:A:E:st:startuplabel:1004:4\n");
  ASSERT_EQ(sld.sld_read_debug_info(file), 1);
  EXPECT_EQ(host.out, "Reading debug info\n"
                      "No user defined program entry, trying default 'startuplabel'\n"
                      "Entry point 'startuplabel'\n");
  EXPECT_TRUE(sld.sld_is_disassembly_view());  // the source does not exist
  host.out.clear();
  // With no 's' record, the search still announces startuplabel before trying start.
  file = dir.write("b.s19", start + "SX:A:F:st:start:1000:2\n");
  ASSERT_EQ(sld.sld_read_debug_info(file), 1);
  EXPECT_EQ(host.out, "Reading debug info\n"
                      "No user defined program entry, trying default 'startuplabel'\n"
                      "trying default 'start'\nEntry point 'start'\n");
  // With neither label present, the host is asked. Its yes posts the machine-level command, and
  // the read still fails with no entry module.
  host.answer = true;
  ASSERT_EQ(sld.sld_read_debug_info(dir.write("c.s19", start)), -1);
  EXPECT_EQ(host.questions,
            std::vector<std::string>{"No entry symbol found, debug with Visual Simulator?"});
  EXPECT_EQ(host.posted, std::vector<int>{kMachineLevelCommand});
  EXPECT_EQ(sld.entry_module(), nullptr);
}

TEST_F(SldReader, WithoutModulesNothingIsDebugged) {
  // An M record without '$' is refused, so the file yields no module at all.
  std::string file = dir.write("plain.s19", "S0030000FC\nS9031000EC\nSX:C:M:broken\n");
  ASSERT_EQ(sld.sld_read_debug_info(file), -1);
  EXPECT_EQ(host.out, "Reading debug info\nNo debug info found\n");
  EXPECT_EQ(host.questions,
            std::vector<std::string>{"Module has no symbolic information, debug anyway?"});
  // The host's default answer posts nothing.
  EXPECT_TRUE(host.posted.empty());
  host.out.clear();
  // A missing file fails with its own message, before "Reading debug info".
  EXPECT_EQ(sld.sld_read_debug_info(dir.dir() + "/missing.s19"), -1);
  EXPECT_EQ(host.out, "Can't open file '" + dir.dir() + "/missing.s19'\n");
  // One malformed last module record does not throw away the rest.
  std::string good = load_file(dir.write("m.c", source_lines(10)));
  // The same refused record after a good file costs nothing: the read succeeds with its one
  // module.
  ASSERT_EQ(sld.sld_read_debug_info(dir.write("m.s19", good + "SX:C:M:broken\n")), 1);
  EXPECT_EQ(sld.modules().size(), 1u);
}

TEST_F(SldReader, TypeTroubleInTheLoadFile) {
  std::string good = load_file(dir.write("m.c", source_lines(10)));
  // The file ends in a continued structure record, which only warns and still reads.
  std::string cut = good + "SX:C:T:m: typ30-m Z (2)S c {\\\n";
  ASSERT_EQ(sld.sld_read_debug_info(dir.write("cut.s19", cut)), 1);
  EXPECT_TRUE(host.said("Warning: Incomplete struct type description\n"));
  host.out.clear();
  // With every id given out, a structure has none left: a fatal type error.
  std::string many = good;
  for (int i = 0; i < 4983; ++i) many += format("SX:C:T:m: typ%d-m A (2)(typ3)\n", 100 + i);
  // A fatal type error fails the whole read and leaves no module and no shown module.
  ASSERT_EQ(sld.sld_read_debug_info(dir.write("full.s19", many)), -1);
  EXPECT_TRUE(host.said("Fatal: Type errors in debug info\n"));
  EXPECT_TRUE(sld.modules().empty());
  EXPECT_EQ(sld.sld_shown_module(), nullptr);
}

TEST_F(SldReader, LocalsAppearOneInstructionIntoTheFunction) {
  ASSERT_EQ(sld.sld_read_debug_info(program()), 1);
  // At main's entry address no locals are in scope.
  target.pc = 0x1000;
  EXPECT_EQ(sld.sld_current_locals(), nullptr);
  // At 1002, the next point, main's locals are in scope.
  target.pc = 0x1002;
  EXPECT_EQ(sld.sld_current_locals(), &main_function().locals);
  // At the end address 100C no locals are in scope, although sld_in_code counts 100C as code.
  target.pc = 0x100C;
  EXPECT_EQ(sld.sld_current_locals(), nullptr);
}

TEST_F(SldReader, ValuesByBaseKind) {
  ASSERT_EQ(sld.sld_read_debug_info(program()), 1);
  auto put = [&](uint32_t at, std::vector<uint8_t> bytes) {
    for (uint8_t b : bytes) target.memory[at++] = b;
  };
  // The bytes are stored big-endian: the word at 2000 is 3000, and 2002 to 2005 hold 12 34 56 78.
  put(0x2000, {0x30, 0x00, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC});
  put(0x3000, {0x41, 0x42});
  SldValue v;
  // Type 11 is declared of size 2 and reads the word 0x1234. Type 3, of size 1, reads the byte
  // 0x12.
  sld.sld_read_value(11, v, 0x2002);
  EXPECT_EQ(v.value, 0x1234u);
  sld.sld_read_value(3, v, 0x2002);
  EXPECT_EQ(v.value, 0x12u);
  v = {};
  sld.sld_read_value(10, v, 0x2000);  // char *: the pointer and the word it points at
  EXPECT_EQ(v.pointer, 0x3000u);
  EXPECT_EQ(v.value, 0x4142u);
  v = {};
  sld.sld_read_value(main_function().locals[0].type, v, 0x2002);  // a structure: its first word
  EXPECT_EQ(v.pointer, 0x1234u);
  EXPECT_EQ(v.value, 0u);
  // Type 7 is declared of size 4 and reads 0x12345678.
  sld.sld_read_value(7, v, 0x2002);
  EXPECT_EQ(v.value, 0x12345678u);
  sld.sld_read_bytes8(v, 0x2000);
  EXPECT_EQ(v.byte(0), 0x30);
  EXPECT_EQ(v.byte(7), 0xBC);
  // A write of type 11 stores two bytes high byte first and leaves 2002 untouched.
  sld.sld_write_value(11, 0x2000, 0xBEEF);
  EXPECT_EQ(target.memory[0x2000], 0xBE);
  EXPECT_EQ(target.memory[0x2001], 0xEF);
  EXPECT_EQ(target.memory[0x2002], 0x12);
}

TEST_F(SldReader, SourceAndDisassemblyLines) {
  ASSERT_EQ(sld.sld_read_debug_info(program()), 1);
  auto next = [&] {
    std::string t;
    return sld.sld_line_next(t) ? t : "<end>";
  };
  auto prev = [&] {
    std::string t;
    return sld.sld_line_prev(t) ? t : "<end>";
  };
  // sld_lines_from(n) makes next return line n onwards. prev returns the lines above n, whatever
  // next has returned.
  sld.sld_lines_from(3);
  EXPECT_EQ(next(), "line 3");
  EXPECT_EQ(next(), "line 4");
  EXPECT_EQ(prev(), "line 2");
  EXPECT_EQ(prev(), "line 1");
  EXPECT_EQ(prev(), "<end>");
  sld.sld_lines_from(10);
  EXPECT_EQ(next(), "line 10");
  EXPECT_EQ(next(), "<end>");
  sld.sld_lines_from(11);
  EXPECT_EQ(next(), "<end>");
  EXPECT_EQ(sld.sld_line_has_point(2), 1);
  EXPECT_EQ(sld.sld_line_has_point(1), 0);
  EXPECT_EQ(sld.sld_exec_line(), 2u);
  EXPECT_EQ(sld.sld_shown_line_count(), 11u);

  // A module without source shows the disassembly from the PC.
  sld.sld_parse_record("A:M:asm$/none/asm.s09");
  int resets = host.top_resets;
  // Showing another module resets the top window once.
  sld.sld_show_module(sld.sld_module_find("asm"));
  EXPECT_EQ(host.top_resets, resets + 1);
  EXPECT_EQ(sld.sld_module_is_asm(), 1);
  EXPECT_EQ(sld.sld_exec_line(), 1u);
  target.pc = 0x1004;
  // Without source, the lines are disassembled from the target's PC onward, so prev has nothing
  // before the first line.
  sld.sld_lines_from(1);
  EXPECT_EQ(next(), "  1004 NOP");
  EXPECT_EQ(next(), "  1005 NOP");
  EXPECT_EQ(prev(), "<end>");
  // A null module shows the module that holds the execution point.
  sld.sld_show_module(nullptr);  // back to the execution module
  EXPECT_EQ(sld.sld_shown_is_exec(), 1);
}

// Cut and damaged records read without a crash or a hang.
TEST_F(SldReader, DamagedFilesAreSurvived) {
  std::string whole = load_file(dir.write("m.c", source_lines(10)));
  // The load file is cut every 5 characters. Each cut is read as it stands, and then with a
  // backslash continuation joined at the cut.
  for (size_t cut = 0; cut < whole.size(); cut += 5) {
    sld.sld_read_debug_info(dir.write("cut.s19", whole.substr(0, cut)));
    std::string continued = whole.substr(0, cut) + "\\\n" + whole.substr(cut);
    sld.sld_read_debug_info(dir.write("cut.s19", continued));
  }
  const char* records[] = {"SX:C:T\\", "SX:C:T:\\", "SX", "SX:", "SX:C:M:", "SX:C:S:", "SX:C:S:L",
                           "SX:C:F", "SX:C:X:m", "SX:A:X:m:", "SX:C:Z:::::", "SX:C:s:"};
  std::string text = whole;
  for (const char* r : records) text += std::string(r) + "\n";
  // Truncated records after a good file are skipped, and the read still succeeds.
  EXPECT_EQ(sld.sld_read_debug_info(dir.write("odd.s19", text)), 1);
  const char* types[] = {"", " ", "x:", "x:typ16-x", "x:typ16-x a", "x:typ16-x A", "x:typ16-x A (",
                         "x:typ16-x Z", "x:typ16-x Z (", "x:typ16-x Z (4", "x:typ16-x Z (4)",
                         "x:typ16-x Z (4)S", "x:typ16-x Z (4)S t {a", "x:typ16-x Z (4)S t {a:(",
                         "x:typ16-x Z (4)S t {a:(1,", "x:typ17-x B", "x:typ18-x *", "(typ",
                         "typ1-"};
  for (const char* t : types) {
    // Each broken type text is parsed with both values of the second argument.
    sld.types().type_parse(t, false);
    sld.types().type_parse(t, true);
  }
}

TEST_F(SldReader, LargeProgram) {
  // A generated load file with 200 modules and 5000 points.
  std::string file = dir.write("big.s19", synthetic_load_file(dir.dir(), 200, 5000));
  ASSERT_EQ(sld.sld_read_debug_info(file), 1);
  EXPECT_EQ(host.out, "Reading debug info\nEntry point '_f0_0'\n");
  EXPECT_EQ(sld.modules().size(), 200u);
  size_t points = 0, functions = 0;
  for (const auto& m : sld.modules()) {
    points += m->points.size();
    for (const DebugFunction& f : m->functions) {
      ++functions;
      EXPECT_EQ(f.locals.size(), 2u);
      ASSERT_NE(f.exit_point, nullptr);
      // Each generated function's exit point lies 4 bytes before its end address.
      EXPECT_EQ(f.exit_point->address, f.end_address - 4);
    }
  }
  EXPECT_EQ(points, 5000u);
  EXPECT_EQ(functions, 1000u);
  // Every global's type must resolve to a kind, and the last global's type must have a record.
  ASSERT_EQ(sld.sld_globals().size(), 400u);
  for (const GlobalSymbol& g : sld.sld_globals())
    EXPECT_NE(sld.types().type_kind(g.type), KIND_EMPTY);
  const TypeRecord* node = sld.types().type_record(sld.sld_globals().back().type);
  ASSERT_NE(node, nullptr);
}

}  // namespace
}  // namespace zun::sld
