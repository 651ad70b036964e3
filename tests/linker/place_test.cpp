// Placement: default grouping, -R bases and follow chains, script groups and
// layouts with their warnings, linker-defined symbols, ROM code and the
// installed default.lsc.
#include <cstdlib>
#include <map>
#include <regex>

#include "tests/linker/vlk_fixture.h"

namespace zun::vlk::test {
namespace {

// An object with the given segments, each holding its size in zero bytes.
std::string object(const std::string& module, const std::vector<std::pair<std::string, int>>& segs,
                   const std::string& more = "") {
  // The object text starts with a module line, then one "seg" line per segment giving its size,
  // all declared before any content records follow.
  std::string text = "mod:" + module + ":O09:" + module + ".o09\n";
  for (auto& [name, size] : segs) text += "seg:" + name + ":" + std::to_string(size) + "\n";
  // Only segments with a nonzero size get a "C" record. Its hex text has two characters per byte,
  // so size 4 gives "00000000" and size 0 leaves the segment declared but empty.
  for (auto& [name, size] : segs)
    if (size) text += "C:" + name + "\t" + std::string(2 * size, '0') + "\n";
  // `more` goes after the content records and just before the closing "e" line. Callers pass
  // symbol or relocation records there, such as "G:text:o:00000000:startuplabel".
  return text + more + "e\n";
}

// VlkPlace builds on VlkTest's write, read, exists and vlk, adding readers for the two map
// sections these tests check.
class VlkPlace : public VlkTest {
 protected:
  // Segment name -> first address, from the map's group section.
  std::map<std::string, uint32_t> placed(const std::string& map_file) {
    std::map<std::string, uint32_t> result;
    std::string map = read(map_file);
    // The regex matches a group-section row: a newline, three blanks, two 8-digit hex addresses
    // and a quoted name. Only the first address is kept, so "\n   0000C004 0000C005 'data'" maps
    // data to 0xC004. A later row with the same name overwrites an earlier one.
    std::regex line("\n   ([0-9A-F]{8}) [0-9A-F]{8} '([^']*)'");
    for (std::sregex_iterator it(map.begin(), map.end(), line), end; it != end; ++it)
      result[(*it)[2]] = static_cast<uint32_t>(std::stoul((*it)[1], nullptr, 16));
    return result;
  }
  // The linker-defined constants listed in the map.
  uint32_t constant(const std::string& map_file, const std::string& name) {
    std::string map = read(map_file);
    std::smatch m;
    // There are two map forms, "0000100C '__heap_start'" and "name = 0000100C", tried in that
    // order. The name goes into the regex unescaped, which works for the underscore-and-letter
    // names used here.
    if (std::regex_search(map, m, std::regex("([0-9A-F]{8}) '" + name + "'\n")))
      return static_cast<uint32_t>(std::stoul(m[1], nullptr, 16));
    if (std::regex_search(map, m, std::regex(name + " = ([0-9A-F]{8})")))
      return static_cast<uint32_t>(std::stoul(m[1], nullptr, 16));
    // ADD_FAILURE marks the test failed but lets it go on, and 0 is returned so callers still get
    // a value to compare.
    ADD_FAILURE() << name << " not in map";
    return 0;
  }
};

TEST_F(VlkPlace, DefaultGroupingWithoutScript) {
  write("o.o09", object("o", {{"text", 4}, {"data", 4}, {"rodata", 2}, {"bss", 2}}));
  ASSERT_EQ(vlk("-m o.map o.o09"), 0) << err;
  // Without a script, text, data and bss run on from 0 (4 + 4 bytes, then bss at 8), and rodata
  // follows at 10. The next check finds rodata in a group of its own.
  EXPECT_EQ(placed("o.map"), (std::map<std::string, uint32_t>{
                                 {"text", 0}, {"data", 4}, {"bss", 8}, {"rodata", 10}}));
  EXPECT_NE(read("o.map").find("\n\n  GROUP 'UGROUP0', CODE ,allocation to: 0000000A - 0000000B, (size: 2 Bytes)"),
            std::string::npos);
  // The same object is linked again and o.map is rewritten. The base on text moves every segment
  // by 0x4000, rodata included.
  ASSERT_EQ(vlk("-R text:0x4000 -m o.map o.o09"), 0);
  EXPECT_EQ(placed("o.map"), (std::map<std::string, uint32_t>{
                                 {"text", 0x4000}, {"data", 0x4004}, {"bss", 0x4008}, {"rodata", 0x400A}}));
}

TEST_F(VlkPlace, SeveralBasesInOneGroup) {
  write("o.o09", object("o", {{"text", 4}, {"cdata", 2}}));
  // text and cdata share TEXTGROUP, so two bases there give status 1. Placement still happens:
  // cdata gets 0x6000 and text follows at 0x6002, but the default load file is not written.
  EXPECT_EQ(vlk("-R text:0x4000 -R cdata:0x6000 -m o.map o.o09"), 1);
  EXPECT_EQ(err, "Error: multiple base addresses within group 'TEXTGROUP' \n");
  EXPECT_EQ(placed("o.map"), (std::map<std::string, uint32_t>{{"cdata", 0x6000}, {"text", 0x6002}}));
  EXPECT_FALSE(exists("somevlkoutname.s19"));
}

TEST_F(VlkPlace, FollowChains) {
  write("o.o09", object("o", {{"text", 4}, {"cdata", 2}, {"rodata", 2}, {"odd", 2}}));
  // rodata follows text, yet cdata stays right behind text: text 0x100 (4 bytes), cdata 0x104,
  // rodata 0x106 and odd 0x108.
  ASSERT_EQ(vlk("-R text:0x100 -R rodata:+text -m o.map o.o09"), 0) << err;
  EXPECT_EQ(placed("o.map"), (std::map<std::string, uint32_t>{
                                 {"text", 0x100}, {"cdata", 0x104}, {"rodata", 0x106}, {"odd", 0x108}}));
  // Two segments that follow each other end up in no group, without a hang.
  EXPECT_EQ(vlk("-R odd:0x100 -R rodata:+odd -R odd:+rodata -m o.map o.o09"), 0);
  EXPECT_EQ(err,
            "Warning: segment 'odd' following 'rodata' was not inserted\n"
            "Warning: segment 'rodata' following 'odd' was not inserted\n");
  // Neither segment of the cycle gets a row in the map.
  EXPECT_EQ(placed("o.map").count("odd"), 0u);
}

TEST_F(VlkPlace, ScriptGroupsAndLayout) {
  write("o.o09", object("o", {{"text", 4}, {"rodata", 2}, {"data", 2}, {"empty", 0}}));
  // Layout entries name groups in lower case ("code", "ram"). "nothing" names a segment the object
  // lacks, and "empty" has size 0. "$0100, 511" is a start and an inclusive end, here 0x100 to
  // 0x1FF.
  write("s.lsc",
        "// code in ROM, data in RAM\n"
        "group (rx, CODE) { text,\n   rodata }\n"
        "group (RW, RAM) { data, nothing } layout {\n"
        "  0xC000, 0xDFFF <= code,\n"
        "  $0100, 511 <= ram }\n"
        "entry ( start )\n");
  ASSERT_EQ(vlk("-R text:0x3000 -i s.lsc -m o.map o.o09"), 0) << err;
  // The script's layout wins over -R, with a warning: text goes to 0xC000, not 0x3000.
  EXPECT_EQ(err, "Warning: segment 'text' has a defined base that was modified\n");
  EXPECT_EQ(placed("o.map"), (std::map<std::string, uint32_t>{
                                 {"text", 0xC000}, {"rodata", 0xC004}, {"data", 0x100}}));
  std::string map = read("o.map");
  EXPECT_NE(map.find("\n PROGRAM ENTRY:'start'"), std::string::npos);
  // The CODE group spans 0xC000 to 0xC005, text's 4 bytes plus rodata's 2. Its type "rx" prints as
  // "CODE READ ONLY", while "RW" below prints as "READ/WRITE".
  EXPECT_NE(map.find("\n\n  GROUP 'CODE', CODE READ ONLY ,allocation to: 0000C000 - 0000C005, (size: 6 Bytes)"),
            std::string::npos);
  EXPECT_NE(map.find("\n\n  GROUP 'RAM', READ/WRITE ,allocation to: 00000100 - 00000101"), std::string::npos);
}

TEST_F(VlkPlace, LayoutWarningsAndErrors) {
  write("o.o09", object("o", {{"text", 6}, {"data", 2}, {"stray", 2}}));
  write("s.lsc",
        "group (x, CODE) { text }\n"
        "group (w, VARS) { data }\n"
        "layout { 0x0000, 0x1FFF <= code,\n"
        "         0x1000, 0x2FFF <= vars,\n"
        "         0x4000, 0x4003 <= code,\n"
        "         0x5000, 0x5FFF <= nogroup }\n");
  EXPECT_EQ(vlk("-i s.lsc -m o.map o.o09"), 2);
  EXPECT_EQ(err,
            "Warning: memory layouts at lines 3 and 4 overlaps\n"
            "Warning: group 'CODE' exceed size in layout at line 5, requested size:00000006, "
            "restricted to:00000004 in layout\n"
            "Error: group 'nogroup' referenced in layout at line 6 is not defined\n"
            "Error: segment 'stray' has code/data (size:0x00000002), but is not assigned to any group\n");
  // A failed placement leaves o.map empty or without the "VLK" head that a written map starts
  // with.
  EXPECT_TRUE(read("o.map").empty() || !read("o.map").starts_with("VLK")) << "placement failed";
}

TEST_F(VlkPlace, GroupWithoutLayoutEntryStartsAtZero) {
  write("o.o09", object("o", {{"text", 2}, {"data", 2}}));
  write("s.lsc", "group (x, CODE) { text }\ngroup (rw, RAM) { data }\nlayout { 0x2000, 0x2FFF <= code }\n");
  ASSERT_EQ(vlk("-i s.lsc -m o.map o.o09"), 0);
  // The RAM group has no layout entry, so it gets base 0 with a warning while CODE goes to 0x2000.
  EXPECT_EQ(err, "Warning: group 'RAM' is not placed by any layout, base 0 assumed\n");
  EXPECT_EQ(placed("o.map"), (std::map<std::string, uint32_t>{{"text", 0x2000}, {"data", 0}}));
}

TEST_F(VlkPlace, ScriptsThatOnlyHalfDescribeThePlacement) {
  write("o.o09", object("o", {{"text", 2}, {"data", 2}}));
  // A memory line is (type, start, size). 0 with 0xE000 ends at 0xDFFF, which prints as 56 kByte.
  // 0xE100 with 0x1F00 ends at 0xFFFF, and 7936 bytes print as 7 kByte, the fraction dropped.
  write("g.lsc", "group (x, CODE) { text }\nmemory (rwx, 0, 0xE000)\nmemory(r,0xE100,0x1F00)\n");
  ASSERT_EQ(vlk("-i g.lsc -m o.map o.o09"), 0);
  // Groups without any layout are dropped with a warning, and the default grouping from the
  // command line is used.
  EXPECT_EQ(err, "Warning: command line options obeyed, group definition(s) ignored\n");
  EXPECT_NE(read("o.map").find("\n TARGET MEMORY DEFINITIONS"
                               "\n 00000000 - 0000DFFF, (56 kByte) CODE READ/WRITE"
                               "\n 0000E100 - 0000FFFF, (7 kByte) READ ONLY\n"),
            std::string::npos);
  EXPECT_NE(read("o.map").find("\n WARNING, No entry defined."), std::string::npos);
  write("l.lsc", "layout { 0, 0xFF <= x }\nmemory (r, 0x100, 0x100) memory (r, 0x180, 0x100)\n");
  ASSERT_EQ(vlk("-R text:0x100 -i l.lsc -m o.map o.o09"), 0);
  EXPECT_EQ(err,
            "Warning: user defined memory images at lines 2 and 2 overlaps\n"
            "Warning: command line options obeyed, layout definition ignored\n");
  EXPECT_NE(read("o.map").find("WARNING: Application has overlapping segments"), std::string::npos);
}

TEST_F(VlkPlace, DuplicateNamesFailPlacement) {
  write("o.o09", object("o", {{"text", 2}}));
  // Group names match regardless of case ("A" and "a"), and so do segment names ("text" and
  // "TEXT"). Each duplicate is a separate error, so the status is 2.
  write("s.lsc", "group (x, A) { text }\ngroup (x, a) { TEXT }\nlayout { 0, 0xFF <= a }\n");
  EXPECT_EQ(vlk("-i s.lsc o.o09"), 2);
  EXPECT_EQ(err,
            "Error: duplicate groupname 'a' at lines 1 and 2\n"
            "Error: duplicate segment 'TEXT' at lines 1 and 2\n");
}

TEST_F(VlkPlace, ScriptSyntaxErrors) {
  write("o.o09", object("o", {{"text", 2}}));
  const std::vector<std::pair<std::string, std::string>> cases{
      {"foo ( x )\n", "Error: line 1: script error: 'foo'\n"},
      {"entry start )\n", "Error: script file line 1 '(' expected\n"},
      {"entry ( )\n", "Error: script file line 1, entry symbol name expected\n"},
      {"entry ( a-b )\n", "Error: script file line 1, '-' in 'a-b' is not a valid entry symbol\n"},
      {"memory ( q, 0, 1 )\n", "Error: script file line 1 type expected\n"},
      {"memory ( r,\n x, 1 )\n", "Error: script file line 2 address expected\n"},
      {"memory ( r, 0, 0 )\n", "Error: line 1 inconsistent memory layout\n"},
      {"memory ( r, 0x1000000000, 1 )\n", "Error: script file line 1 address expected\n"},
      {"layout { 0x10, 0x10 <= g }\n", "Error: script file line 1, memory block is <= 0\n"},
      {"layout { 0x10, <= g }\n", "Error: script file line 1, end address expected\n"},
      {"layout { 0x10, 0x20 = g }\n", "Error: script file line 1 '<' expected\n"},
      {"entry (\n\n// nothing more\n", "Error: line 3: unexpected end in script file (missing newline?) \n"},
  };
  for (auto& [script, message] : cases) {
    write("s.lsc", script);
    EXPECT_EQ(vlk("-i s.lsc o.o09"), 1) << script;
    EXPECT_EQ(err, message + "Error: failed to parse 's.lsc'\n") << script;
    EXPECT_FALSE(exists("somevlkoutname.s19"));
  }
  // After the empty group is ignored, no group remains, so the command line governs and the link
  // succeeds.
  write("e.lsc", "group (rx, G) { }\n");
  EXPECT_EQ(vlk("-i e.lsc o.o09"), 0);
  EXPECT_EQ(err, "Warning: empty group 'G' ignored\n"
                 "Warning: command line options obeyed, group definition(s) ignored\n");
}

TEST_F(VlkPlace, ScriptFilesOptionsAndPaths) {
  write("o.o09", object("o", {{"text", 2}}));
  // A script file may hold command-line options, with "//" comments and nested -i files.
  write("conf/k.lsc", "-R text:0x2000 // base\n-i inner.lsc\n");
  write("conf/inner.lsc", "entry(main)\n");
  // -I only affects the -i options after it, so k.lsc is not found in conf and the link stops
  // before writing output.
  EXPECT_EQ(vlk("-i k.lsc -I conf o.o09"), 1) << "-I works only for later -i";
  EXPECT_EQ(err, "Error: can't open script file 'k.lsc'\n");
  EXPECT_FALSE(exists("somevlkoutname.s19"));
  // The map lists inner.lsc once, although conf/k.lsc includes it and the command line names it
  // again. With -M the map is named after the output file, p.map.
  ASSERT_EQ(vlk("-I conf -i conf/k.lsc -i inner.lsc -M -o p.s19 o.o09"), 0) << err;
  EXPECT_EQ(placed("p.map"), (std::map<std::string, uint32_t>{{"text", 0x2000}}));
  EXPECT_NE(read("p.map").find("\nSCRIPT READ FROM THE FOLLOWING FILE(S):\n  'conf/k.lsc'\n  'conf/inner.lsc'\n"),
            std::string::npos);
  write("self.lsc", "-i self.lsc\n");
  EXPECT_EQ(vlk("-i self.lsc o.o09"), 1);
  EXPECT_EQ(err, "Error: script file 'self.lsc' includes itself\nError: failed to parse 'self.lsc'\n");
}

// One reference to each linker-defined symbol, in a word field each.
std::string symbol_user(const std::vector<std::string>& names) {
  std::string more;
  for (size_t i = 0; i < names.size(); ++i) {
    char offset[16];
    // Offsets step by 2 in 8 uppercase hex digits, so the sixth name (i = 5) lands at "0000000A".
    snprintf(offset, sizeof offset, "%08zX", 2 * i);
    more += "RG:text:u:" + std::string(offset) + ":O:W:" + names[i] + ":1\n";
  }
  // u's text declares 2 bytes per name but has no "C" record. It only holds the word fields that
  // the "RG" records fill.
  std::string text = "mod:u:O09:u.o09\nseg:text:" + std::to_string(2 * names.size()) + "\n";
  return text + more + "e\n";
}

TEST_F(VlkPlace, LinkerDefinedSymbols) {
  write("o.o09", object("o", {{"text", 4}, {"data", 3}, {"bss", 0}}));
  write("u.o09", symbol_user({"__text__start", "__data__end", "__data__size", "__bss__start",
                              "__heap_start", "__rom_code_enabled"}));
  ASSERT_EQ(vlk("-R text:0x1000 -m o.map o.o09 u.o09"), 0) << err;
  // text 0x1000 (4 + 12 bytes of u), data 0x1010 (3, even 4), bss empty at 0x1014.
  auto bytes = srec_bytes(read("somevlkoutname.s19"));
  // The word at `at` is read big-endian from the byte at `at` and the entry after it in
  // srec_bytes. If that address is absent, the result is -1.
  auto word = [&](uint32_t at) {
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
      if (bytes[i].first == at) return bytes[i].second << 8 | bytes[i + 1].second;
    return -1;
  };
  // u's text begins after o's 4 bytes, so its six fields sit at 0x1004 to 0x100E.
  EXPECT_EQ(word(0x1004), 0x1000);
  // data starts at 0x1010 with 3 bytes, which count as 4, so it ends at 0x1014 and __data__size is
  // 4.
  EXPECT_EQ(word(0x1006), 0x1014);
  EXPECT_EQ(word(0x1008), 4);
  EXPECT_EQ(word(0x100A), 0x1014) << "an empty bss keeps its place";
  EXPECT_EQ(word(0x100C), 0x1014);
  // __rom_code_enabled is 0 in a link without -P.
  EXPECT_EQ(word(0x100E), 0);
  EXPECT_EQ(constant("o.map", "__bss__end"), 0x1014u);
}

TEST_F(VlkPlace, HeapWithoutBss) {
  write("o.o09", object("o", {{"text", 4}, {"data", 2}, {"stack", 6}}));
  // The stack, 6 bytes at 0x7000, leads its group. text takes 0x7006 to 0x7009 and data 0x700A to
  // 0x700B, so the heap starts at 0x700C.
  ASSERT_EQ(vlk("-R stack:0x7000 -m o.map o.o09"), 0) << err;
  // stack at 0x7000, then text and data behind it: the highest end is 0x700C.
  EXPECT_EQ(constant("o.map", "__heap_start"), 0x700Cu);
}

TEST_F(VlkPlace, RomCodeKeepsTheDataImageAndWritesACleanCopy) {
  write("o.o09", object("o", {{"text", 4}, {"data", 2}, {"bss", 4}},
                        "RL:text:o:00000000:O:W:00000000:data:1\nG:data:o:00000000:var\n"));
  write("s.lsc", "group (rx, ROM) { text, data }\ngroup (rw, RAM) { bss }\n"
                 "layout { 0xC000, 0xDFFF <= rom, 0x0100, 0x3FFF <= ram }\n");
  // ROM code: text and data go into the ROM image at 0xC000, and bss (4 bytes) into RAM at 0x100,
  // so data's RAM copy sits at 0x104.
  ASSERT_EQ(vlk("-P -g -i s.lsc -M -o rom.s19 o.o09"), 0) << err;
  auto bytes = srec_bytes(read("rom.s19"));
  ASSERT_FALSE(bytes.empty());
  // The relocation at text offset 0 points at data, and it is resolved to the RAM copy at 0x0104,
  // not to 0xC004.
  EXPECT_EQ(bytes[0], (std::pair<uint32_t, uint8_t>{0xC000, 0x01}));
  EXPECT_EQ(bytes[1], (std::pair<uint32_t, uint8_t>{0xC001, 0x04})) << "data runs behind bss at 0x104";
  EXPECT_EQ(constant("rom.map", "__heap_start"), 0x106u);
  std::string map = read("rom.map");
  EXPECT_NE(map.find("\n\n-- Created data references segment for ROM code\n"), std::string::npos);
  EXPECT_NE(map.find("\n   0000C004 0000C005 'data'\n   ->initialized data, segment referenced at:"
                     "\n   ->00000104 00000105, copy of 'data'"),
            std::string::npos);
  EXPECT_NE(map.find("\n   0000C004 'var', but referenced at 00000104"), std::string::npos);
  std::string clean = read("rom_clean.s19");
  // In "S107C0000104", 07 counts 2 address bytes, 4 data bytes and a checksum, and the data starts
  // with that same 0x0104.
  EXPECT_TRUE(clean.starts_with("S0030000FC\nS107C0000104"));
  EXPECT_TRUE(clean.ends_with("S9030000FC\n"));
  EXPECT_NE(read("rom.s19").find("\nS1070100"), std::string::npos) << "with -g bss is loaded";
  // The regex checks the first hex digit of each S1 address: RAM contents such as bss never reach
  // the clean copy.
  EXPECT_FALSE(std::regex_search(clean, std::regex("\nS1..[0-3]"))) << "nothing below 0x4000";
  EXPECT_EQ(clean.find("SX"), std::string::npos);

  write("n.o09", object("n", {{"text", 2}, {"data", 2}}));
  // data has 2 bytes but no bss exists to place its copy behind, so the link fails.
  EXPECT_EQ(vlk("-P n.o09"), 1);
  EXPECT_EQ(err, "Error: no 'bss' segment present for data segment copy\n");
  write("e.o09", object("e", {{"text", 2}, {"data", 0}}));
  EXPECT_EQ(vlk("-P -o e.s19 e.o09"), 0) << "an empty data segment needs no bss";
  // The clean copy's name comes from the output's, here e.s19 giving e_clean.s19.
  EXPECT_TRUE(exists("e_clean.s19"));
}

TEST_F(VlkPlace, InstalledDefaultScript) {
  std::string config = std::string(ZUN_SOURCE_DIR) + "/data/config/zun09";
  write("o.o09", object("o", {{"data", 2}, {"bss", 2}, {"text", 4}, {"rodata", 2}, {"cdata", 2}},
                        "G:text:o:00000000:startuplabel\n"));
  // The installed script is found through -I. The expected order is text, cdata, rodata, data,
  // then bss, each behind the last from 0x1000.
  ASSERT_EQ(vlk("-I " + config + " -i default.lsc -M -o p.s19 o.o09"), 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_EQ(placed("p.map"), (std::map<std::string, uint32_t>{{"text", 0x1000}, {"cdata", 0x1004},
                                                               {"rodata", 0x1006}, {"data", 0x1008},
                                                               {"bss", 0x100A}}));
  EXPECT_EQ(constant("p.map", "__heap_start"), 0x100Cu);
  // The closing S9 record carries 0x1000, the address of startuplabel at the start of text.
  EXPECT_TRUE(read("p.s19").ends_with("S9031000EC\n"));
  write("t.o09", object("t", {{"text", 2}}, "G:text:t:00000000:startuplabel\n"));
  ASSERT_EQ(vlk("-I " + config + " -i default.lsc -M -o t.s19 t.o09"), 0) << err;
  // t has no bss, yet the heap starts right behind text's 2 bytes, at 0x1002.
  EXPECT_EQ(constant("t.map", "__heap_start"), 0x1002u) << "bss exists even when no object has one";
}

// The 6809 addresses 64 KB: a segment that does not end below 0x10000 cannot
// be loaded, wherever it was placed, and leaves no load file behind.
TEST_F(VlkPlace, SegmentsPastTheEndOfMemory) {
  write("o.o09", object("o", {{"text", 0x25}, {"data", 2}}));
  // text's odd size 0x25 counts as 0x26, so it runs from 0xFFF0 to 0x10015. data follows at
  // 0x10016 to 0x10017. Each gives an error, for status 2, and no file is left behind.
  EXPECT_EQ(vlk("-R text:0xFFF0 -o o.s19 o.o09"), 2);
  EXPECT_EQ(err,
            "Error: segment 'text' at 0000FFF0 reaches 00010015, past the end of memory at 0000FFFF\n"
            "Error: segment 'data' at 00010016 reaches 00010017, past the end of memory at 0000FFFF\n");
  EXPECT_FALSE(exists("o.s19"));
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
  // The map still tells where everything went.
  EXPECT_EQ(vlk("-R text:0xFFF0 -m o.map -o o.s19 o.o09"), 2);
  EXPECT_EQ(placed("o.map"), (std::map<std::string, uint32_t>{{"text", 0xFFF0}, {"data", 0x10016}}));
  // A program that grows past the top under the installed script.
  std::string config = std::string(ZUN_SOURCE_DIR) + "/data/config/zun09";
  // 0x36E16 bytes from 0x1000 reach 0x1000 + 0x36E16 - 1 = 0x37E15.
  write("big.o09", object("big", {{"text", 0x36E16}}, "G:text:big:00000000:startuplabel\n"));
  EXPECT_EQ(vlk("-I " + config + " -i default.lsc -o big.s19 big.o09"), 1);
  EXPECT_EQ(err, "Error: segment 'text' at 00001000 reaches 00037E15, past the end of memory at 0000FFFF\n");
  EXPECT_FALSE(exists("big.s19"));
  // Up to 0xFFFF is fine, and so is an empty segment behind it.
  write("top.o09", object("top", {{"text", 0x10}, {"data", 0}}));
  // 0x10 bytes at 0xFFF0 end exactly at 0xFFFF. The empty data placed behind them at 0x10000
  // raises no error.
  ASSERT_EQ(vlk("-R text:0xFFF0 -o top.s19 top.o09"), 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_EQ(read("top.s19"), "S0030000FC\nS113FFF000000000000000000000000000000000FD\nS9030000FC\n");
  // Paged segments carry their bank above the 16 bits (HCS12).
  write("p.o09", "mod:p:O09:p.o09\nseg:!far:2\nC:far\t3939\ne\n");
  // Only the status is checked here. The bank 0x0F sits above the 16-bit offset 0x8000.
  ASSERT_EQ(vlk("-R far:0x0F8000 -o p.s19 p.o09"), 0) << err;
}

// The script's memory blocks describe where a program may go: a segment that
// leaves them is reported, so that one running over the I/O page or the
// monitor's ROM under the installed script is no silent success.
TEST_F(VlkPlace, SegmentsOutsideTheMemoryBlocks) {
  std::string config = std::string(ZUN_SOURCE_DIR) + "/data/config/zun09";
  std::string script = "-I " + config + " -i default.lsc ";
  // text fills 0x1000 to 0xDFFF, so bss lands at 0xE000, past the script's blocks. This gives a
  // warning only: the status is 0 and io.s19 is still written.
  write("io.o09", object("io", {{"text", 0xD000}, {"bss", 0x10}}, "G:text:io:00000000:startuplabel\n"));
  ASSERT_EQ(vlk(script + "-o io.s19 io.o09"), 0) << err;
  EXPECT_EQ(err, "Warning: segment 'bss' at 0000E000 - 0000E00F leaves the script's memory blocks at 0000E000\n");
  EXPECT_TRUE(exists("io.s19"));
  // 0xCFF0 bytes end at 0xDFEF, so bss takes 0xDFF0 to 0xDFFF and still fits.
  write("fit.o09", object("fit", {{"text", 0xCFF0}, {"bss", 0x10}}, "G:text:fit:00000000:startuplabel\n"));
  ASSERT_EQ(vlk(script + "-o fit.s19 fit.o09"), 0) << err;
  EXPECT_EQ(err, "") << "up to 0xDFFF is the program's";
  write("t.o09", object("t", {{"text", 4}}, "G:text:t:00000000:startuplabel\n"));
  ASSERT_EQ(vlk(script + "-R text:0xE100 -o t.s19 t.o09"), 0) << err;
  EXPECT_EQ(err, "Warning: segment 'text' at 0000E100 - 0000E103 leaves the script's memory blocks at 0000E100\n")
      << "the monitor's ROM";
  // Blocks that touch make one range; a layout is checked the same way.
  write("o.o09", object("o", {{"text", 8}, {"data", 2}}));
  // The blocks 0x1000 to 0x1003 and 0x1004 to 0x1007 touch and make one range. text's 8 bytes from
  // 0x1002 reach 0x1009, so the warning names 0x1008, the first address outside it. data at 0x1FF
  // leaves the 0x100 to 0x1FF block at 0x200.
  write("s.lsc", "memory (rx, 0x1000, 0x4)\nmemory (rx, 0x1004, 0x4)\nmemory (rw, 0x0100, 0x100)\n"
                 "group (rx, CODE) { text }\ngroup (rw, RAM) { data }\n"
                 "layout { 0x1002, 0x1FFF <= code, 0x01FF, 0x2FF <= ram }\n");
  ASSERT_EQ(vlk("-i s.lsc -o o.s19 o.o09"), 0) << err;
  EXPECT_EQ(err, "Warning: segment 'text' at 00001002 - 00001009 leaves the script's memory blocks at 00001008\n"
                 "Warning: segment 'data' at 000001FF - 00000200 leaves the script's memory blocks at 00000200\n");
}

// Nothing places segment abs (its offsets are absolute addresses from 0), so
// code or data in it would never reach the board: that is an error. The zero
// bytes of rmb and org, which lay out offsets there, are not.
TEST_F(VlkPlace, BytesInSegmentAbs) {
  // abs holds the nonzero bytes 86 01 B7 00 20 at offsets 0 to 4, and that range is the one
  // reported.
  write("a.o09", "mod:a:O09:a.o09\nseg:text:1\nseg:abs:5\nC:text\t12\nC:abs\t8601B70020\ne\n");
  EXPECT_EQ(vlk("-R text:0x1000 -o a.s19 a.o09"), 1);
  EXPECT_EQ(err, "Error: segment 'abs' is not loaded, but holds code or data at 00000000 - 00000004\n");
  EXPECT_FALSE(exists("a.s19"));
  // The first abs record is 0x1002 zero bytes followed by 86 01, and the second is zeros again.
  // Only 0x1002 to 0x1003 is reported, so zero bytes in abs do not count as code or data.
  write("org.o09", "mod:org:O09:org.o09\nseg:text:1\nseg:abs:0x1006\nC:text\t12\nC:abs\t" +
                       std::string(2 * 0x1002, '0') + "8601\nC:abs\t0000\ne\n");
  EXPECT_EQ(vlk("-R text:0x1000 -o a.s19 org.o09"), 1);
  EXPECT_EQ(err, "Error: segment 'abs' is not loaded, but holds code or data at 00001002 - 00001003\n");
  // An abs of zero bytes only, like rmb leaves, links without a message.
  write("rmb.o09", object("rmb", {{"text", 2}, {"abs", 4}}));
  ASSERT_EQ(vlk("-R text:0x1000 -o a.s19 rmb.o09"), 0) << err;
  EXPECT_EQ(err, "");
  // A constant group of a script is not loaded either.
  write("s.lsc", "group (rx, CODE) { text }\ngroup (c, K) { abs }\nlayout { 0x1000, 0x1FFF <= code }\n");
  // Group K has type "c". abs placed there is reported just as when it is left ungrouped.
  EXPECT_EQ(vlk("-i s.lsc -o a.s19 a.o09"), 1);
  EXPECT_EQ(err, "Error: segment 'abs' is not loaded, but holds code or data at 00000000 - 00000004\n");
  // Link-only output keeps abs as it is.
  ASSERT_EQ(vlk("-r -o a.vlk a.o09"), 0) << err;
}

}  // namespace
}  // namespace zun::vlk::test
