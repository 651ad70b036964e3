// Decoding and text: the length and mnemonic of every opcode against the
// MC6809 datasheet, every indexed post-byte, the printed forms, the text sinks
// and the undefined opcodes.
#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "tests/cpu/cpu_test_support.h"

namespace zun::test {
namespace {

// Page-1 lengths by row (high nibble) and column (low nibble), indexed forms
// counted with a one-byte post-byte; 0 undefined, p a page prefix.
constexpr const char* page1_lengths[16] = {
    "2002202222202222", "pp11003301202122", "2222222222222222", "2222222201112101",
    "1001101111101101", "1001101111101101", "2002202222202222", "3003303333303333",
    "2223222022223230", "2222222222222222", "2222222222222222", "3333333333333333",
    "2223222022223030", "2222222222222222", "2222222222222222", "3333333333333333",
};

// Page-1 mnemonics by row; "-" undefined or prefix.
constexpr const char* memory_row = "NEG - - COM LSR - ROR ASR ASL ROL DEC - INC TST JMP CLR";
// Shared by rows 9, A and B; row 8 spells its own list because there column 7 and column F have no
// immediate store and column D is BSR, matching the '0', '0' and '2' in row 8 of page1_lengths.
constexpr const char* a_row_memory = "SUBA CMPA SBCA SUBD ANDA BITA LDA STA EORA ADCA ORA ADDA CMPX JSR LDX STX";
// Shared by rows D, E and F; row C puts "-" in columns 7, D and F, where row C of page1_lengths
// has '0' for the immediate stores.
constexpr const char* b_row_memory = "SUBB CMPB SBCB ADDD ANDB BITB LDB STB EORB ADCB ORB ADDB LDD STD LDU STU";
// Each row must split into exactly 16 words, because the decode test indexes words(row)[op & 15]
// without a size check; rows 6 and 7 reuse memory_row since the indexed and extended memory forms
// share the direct row's mnemonics.
constexpr const char* page1_mnemonics[16] = {
    memory_row,
    "- - NOP SYNC - - LBRA LBSR - DAA ORCC - ANDCC SEX EXG TFR",
    "BRA BRN BHI BLS BCC BCS BNE BEQ BVC BVS BPL BMI BGE BLT BGT BLE",
    "LEAX LEAY LEAS LEAU PSHS PULS PSHU PULU - RTS ABX RTI CWAI MUL - SWI",
    "NEGA - - COMA LSRA - RORA ASRA ASLA ROLA DECA - INCA TSTA - CLRA",
    "NEGB - - COMB LSRB - RORB ASRB ASLB ROLB DECB - INCB TSTB - CLRB",
    memory_row,
    memory_row,
    "SUBA CMPA SBCA SUBD ANDA BITA LDA - EORA ADCA ORA ADDA CMPX BSR LDX -",
    a_row_memory,
    a_row_memory,
    a_row_memory,
    "SUBB CMPB SBCB ADDD ANDB BITB LDB - EORB ADCB ORB ADDB LDD - LDU -",
    b_row_memory,
    b_row_memory,
    b_row_memory,
};

// One defined second byte after a page prefix, with its length counted from the prefix itself, so
// {0x8E, "LDY", 4} covers 10 8E hi lo.
struct PagedOpcode {
  int opcode;
  const char* mnemonic;
  int length;
};

// Only the second bytes listed here are defined after 0x10; every other byte must decode as the
// two-byte undefined case. Indexed entries such as 0xA3 assume the single post-byte 0x84 the test
// supplies, giving 10 A3 84, three bytes.
constexpr PagedOpcode page2[] = {
    {0x21, "LBRN", 4}, {0x22, "LBHI", 4}, {0x23, "LBLS", 4}, {0x24, "LBCC", 4}, {0x25, "LBCS", 4},
    {0x26, "LBNE", 4}, {0x27, "LBEQ", 4}, {0x28, "LBVC", 4}, {0x29, "LBVS", 4}, {0x2A, "LBPL", 4},
    {0x2B, "LBMI", 4}, {0x2C, "LBGE", 4}, {0x2D, "LBLT", 4}, {0x2E, "LBGT", 4}, {0x2F, "LBLE", 4},
    {0x3F, "SWI2", 2},
    {0x83, "CMPD", 4}, {0x8C, "CMPY", 4}, {0x8E, "LDY", 4},
    {0x93, "CMPD", 3}, {0x9C, "CMPY", 3}, {0x9E, "LDY", 3}, {0x9F, "STY", 3},
    {0xA3, "CMPD", 3}, {0xAC, "CMPY", 3}, {0xAE, "LDY", 3}, {0xAF, "STY", 3},
    {0xB3, "CMPD", 4}, {0xBC, "CMPY", 4}, {0xBE, "LDY", 4}, {0xBF, "STY", 4},
    {0xCE, "LDS", 4}, {0xDE, "LDS", 3}, {0xDF, "STS", 3},
    {0xEE, "LDS", 3}, {0xEF, "STS", 3}, {0xFE, "LDS", 4}, {0xFF, "STS", 4},
};

// Same shape for the 0x11 prefix; LDY and the other page-2 loads are absent, so 11 8E is expected
// to decode as undefined.
constexpr PagedOpcode page3[] = {
    {0x3F, "SWI3", 2},
    {0x83, "CMPU", 4}, {0x8C, "CMPS", 4}, {0x93, "CMPU", 3}, {0x9C, "CMPS", 3},
    {0xA3, "CMPU", 3}, {0xAC, "CMPS", 3}, {0xB3, "CMPU", 4}, {0xBC, "CMPS", 4},
};

// Splits on runs of whitespace by stream extraction; blank text yields an empty vector.
std::vector<std::string> words(const char* text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The text starts with the mnemonic and, when there is more, a blank.
void expect_mnemonic(const std::string& text, const std::string& mnemonic) {
  // substr clips at the text's end, so a text shorter than the mnemonic fails this comparison
  // instead of throwing.
  EXPECT_EQ(text.substr(0, mnemonic.size()), mnemonic);
  // The blank after the mnemonic stops a longer mnemonic from passing, e.g. "NEGA" would otherwise
  // match an expected "NEG".
  if (text.size() > mnemonic.size()) {
    EXPECT_EQ(text[mnemonic.size()], ' ') << text;
  }
}

// Each opcode is followed by post-byte 0x84 (plain ,X with no extra bytes) and zeros, so indexed
// opcodes measure two bytes and the other modes their fixed operand sizes, which is how the length
// table counts.
TEST(CpuDecode, EveryPage1OpcodeHasItsDatasheetLengthAndMnemonic) {
  for (int op = 0; op < 256; ++op) {
    // The two prefixes carry 'p' in the table and are measured with their second byte in the next
    // test.
    if (op == 0x10 || op == 0x11) continue;
    SCOPED_TRACE(op);
    Machine m;
    m.load(0x1000, {op, 0x84, 0x00, 0x00, 0x00});
    std::string text = m.text(0x1000);
    int transfers = -1;
    int length = cpu_execute(m.cpu, 0x1000, false, transfers);
    // Row and column come from the two nibbles: op 0x8E reads row 8 "2223222022223230" at column
    // E, '3', and word 14 of row 8, "LDX", so LDX immediate must take three bytes.
    char expected_length = page1_lengths[op >> 4][op & 15];
    std::string mnemonic = words(page1_mnemonics[op >> 4])[op & 15];
    // An undefined opcode executes as one byte and prints as an FCB of its own value, e.g. "FCB
    // $01" for 0x01.
    if (expected_length == '0') {
      EXPECT_EQ(mnemonic, "-");
      EXPECT_EQ(length, 1);
      char fcb[16];
      std::snprintf(fcb, sizeof fcb, "FCB   $%2.2X", op);
      EXPECT_EQ(text, fcb);
    } else {
      // Subtracting '0' turns the digit character into the byte count.
      EXPECT_EQ(length, expected_length - '0');
      expect_mnemonic(text, mnemonic);
    }
  }
}

TEST(CpuDecode, EveryPage2And3OpcodeHasItsDatasheetLength) {
  for (int prefix : {0x10, 0x11}) {
    for (int op = 0; op < 256; ++op) {
      // The trace shows the pair as one number, e.g. 0x10 0x8E as 4238.
      SCOPED_TRACE(prefix * 256 + op);
      // row stays null when the second byte is not in the table, which selects the undefined
      // expectations below.
      const PagedOpcode* row = nullptr;
      if (prefix == 0x10) {
        for (const PagedOpcode& p : page2)
          if (p.opcode == op) row = &p;
      } else {
        for (const PagedOpcode& p : page3)
          if (p.opcode == op) row = &p;
      }
      Machine m;
      // The same 0x84 post-byte as on page 1, so indexed page-2 and page-3 forms measure three
      // bytes.
      m.load(0x1000, {prefix, op, 0x84, 0x00, 0x00});
      std::string text = m.text(0x1000);
      int transfers = -1;
      int length = cpu_execute(m.cpu, 0x1000, false, transfers);
      if (row) {
        EXPECT_EQ(length, row->length);
        expect_mnemonic(text, row->mnemonic);
      } else {
        // An unknown second byte is a two-byte instruction without text.
        EXPECT_EQ(length, 2);
        EXPECT_EQ(text, "");
      }
    }
  }
}

// One LDA indexed case: the bytes after the 0xA6 opcode and the operand text expected after the
// padded mnemonic.
struct IndexedForm {
  std::initializer_list<int> post;  // post-byte and extra bytes
  const char* text;
};

// LDA with every kind of post-byte, at 0x1000. PCR targets count from the
// byte after the offset.
const IndexedForm indexed_forms[] = {
    {{0x00}, "0,X"},          {{0x0F}, "15,X"},          {{0x10}, "-16,X"},
    {{0x1F}, "-1,X"},         {{0x20}, "0,Y"},           {{0x45}, "5,U"},
    {{0x7F}, "-1,S"},         {{0x80}, ",X+"},           {{0x81}, ",X++"},
    {{0x82}, ",-X"},          {{0x83}, ",--X"},          {{0x84}, ",X"},
    {{0x85}, "B,X"},          {{0x86}, "A,X"},           {{0x88, 0x80}, "-128,X"},
    {{0x88, 0x7F}, "127,X"},  {{0x89, 0x80, 0x00}, "-32768,X"},
    {{0x89, 0x01, 0x00}, "256,X"},                       {{0x8B}, "D,X"},
    {{0x8C, 0x10}, "$1013,PCR"},                         {{0x8D, 0xFF, 0xF0}, "$0FF4,PCR"},
    {{0x91}, "[,X++]"},       {{0x93}, "[,--X]"},
    {{0x94}, "[,X]"},         {{0x95}, "[B,X]"},         {{0x96}, "[A,X]"},
    {{0x98, 0x02}, "[2,X]"},  {{0x99, 0x10, 0x00}, "[4096,X]"},
    {{0x9B}, "[D,X]"},        {{0x9C, 0x80}, "[$0F83,PCR]"},
    {{0x9D, 0x00, 0x00}, "[$1004,PCR]"},                 {{0x9F, 0xC0, 0x00}, "[$C000]"},
    {{0xBF, 0xC0, 0x00}, "[$C000]"},                     {{0xFF, 0x12, 0x34}, "[$1234]"},
    {{0xA4}, ",Y"},           {{0xC4}, ",U"},            {{0xE4}, ",S"},
    {{0xB6}, "[A,Y]"},        {{0xF1}, "[,S++]"},
};

TEST(CpuDecode, IndexedPostBytesPrintAndCountTheirBytes) {
  for (const IndexedForm& form : indexed_forms) {
    SCOPED_TRACE(form.text);
    Machine m;
    // 0xA6 is LDA indexed; the form's bytes follow from 0x1001.
    m.mem.bytes[0x1000] = 0xA6;
    uint16_t at = 0x1001;
    for (int b : form.post) m.mem.bytes[at++] = uint8_t(b);
    // The mnemonic is padded to six columns. For PCR, {0x8C, 0x10} puts the offset at 0x1002, so
    // the target is 0x1003 + 0x10 = 0x1013, and {0x9C, 0x80} gives 0x1003 - 0x80 = 0x0F83.
    EXPECT_EQ(m.text(0x1000), std::string("LDA   ") + form.text);
    int transfers = 0;
    // Length is opcode, post-byte and any offset or address bytes, e.g. {0x89, 0x80, 0x00} gives
    // 4.
    EXPECT_EQ(cpu_execute(m.cpu, 0x1000, false, transfers), 1 + int(form.post.size()));
  }
}

// Besides the unused low nibbles, the datasheet leaves [,R+], [,-R] and an
// address without indirection (1RR01111) undefined, for every register.
TEST(CpuDecode, UndefinedIndexedPostBytesMakeTheInstructionUndefined) {
  // The list covers unused low nibbles (0x87, 0x8A, 0x8E and their indirect or other-register
  // forms), [,R+] (0x90 to 0xF0), [,-R] (0x92 to 0xF2) and 1RR01111 (0x8F to 0xEF) for all four
  // registers.
  for (int post : {0x87, 0x8A, 0x8E, 0x97, 0x9A, 0x9E, 0xA7, 0xFE, 0x90, 0xB0, 0xD0, 0xF0, 0x92, 0xB2, 0xD2,
                   0xF2, 0x8F, 0xAF, 0xCF, 0xEF}) {
    SCOPED_TRACE(post);
    Machine m;
    m.load(0x1000, {0xA6, post, 0x00, 0x00});
    // The whole instruction collapses to an FCB of its opcode byte; the post-byte is not shown.
    EXPECT_EQ(m.text(0x1000), "FCB   $A6");
    EXPECT_FALSE(m.cpu.undefined);  // only executing flags it
    // Seeding -1 means the expected 0 shows step wrote the field rather than leaving it.
    m.transfers = -1;
    // With PC left at 0x1000 and A left at 0, the undefined instruction neither advances nor
    // loads.
    EXPECT_EQ(m.step(), 1);
    EXPECT_EQ(m.transfers, 0);
    EXPECT_EQ(m.cpu.pc, 0x1000);
    EXPECT_EQ(m.cpu.a, 0);
    EXPECT_TRUE(m.cpu.undefined);
  }
  Machine m;
  // A bad post-byte after a page-2 opcode is reported at the prefix: LDY indexed with 0x8A prints
  // as an FCB of 0x10.
  m.load(0x1000, {0x10, 0xAE, 0x8A});
  EXPECT_EQ(m.text(0x1000), "FCB   $10");
}

// One printed form: the load address, the bytes placed there and the exact text expected, trailing
// blanks included.
struct Listing {
  uint16_t at;
  std::initializer_list<int> bytes;
  const char* text;
};

// Branch targets count from the next instruction: BNE at 0x0100 with offset 2 reaches 0x0104, and
// BRA at 0xFFFE wraps its next address to 0x0000, giving 0x0010. PSHS and PSHU list registers from
// PC down, PULS from CC up; PSHU names S where PSHS names U, and an unknown TFR register code
// prints as nothing.
const Listing listings[] = {
    {0x1000, {0x86, 0x1F}, "LDA   #$1F"},
    {0x1000, {0x9F, 0x40}, "STX   <$40"},
    {0x1000, {0xBD, 0xE1, 0x23}, "JSR   $E123"},
    {0x1000, {0xEC, 0x9F, 0xC0, 0x00}, "LDD   [$C000]"},
    {0x1000, {0x30, 0x5D}, "LEAX  -3,U"},
    {0x1000, {0xA7, 0x80}, "STA   ,X+"},
    {0x1000, {0xE6, 0xB6}, "LDB   [A,Y]"},
    {0x1000, {0xA6, 0x8D, 0x02, 0x30}, "LDA   $1234,PCR"},
    {0x0100, {0x26, 0x02}, "BNE   $0104"},
    {0x1000, {0x34, 0xFF}, "PSHS  PC,U,Y,X,DP,B,A,CC"},
    {0x1000, {0x35, 0xFF}, "PULS  CC,A,B,DP,X,Y,U,PC"},
    {0x1000, {0x36, 0xFF}, "PSHU  PC,S,Y,X,DP,B,A,CC"},
    {0x1000, {0x37, 0x46}, "PULU  A,B,S"},
    {0x1000, {0x1F, 0x12}, "TFR   X,Y"},
    {0x1000, {0x1E, 0xAB}, "EXG   CC,DP"},
    {0x1000, {0x1F, 0x16}, "TFR   X,"},
    {0x1000, {0x01}, "FCB   $01"},
    {0x1000, {0x49}, "ROLA  "},
    {0x1000, {0x59}, "ROLB  "},
    {0x1000, {0x48}, "ASLA"},
    {0x1000, {0x12}, "NOP"},
    {0x1000, {0x3D}, "MUL"},
    {0x1000, {0x10, 0x3F}, "SWI2"},
    {0x1000, {0x11, 0x3F}, "SWI3"},
    {0x1000, {0x10, 0x27, 0x10, 0x00}, "LBEQ  $2004"},
    {0x1000, {0x16, 0xFF, 0xFD}, "LBRA  $1000"},
    {0x1000, {0x1C, 0xEF}, "ANDCC #$EF"},
    {0x1000, {0x3C, 0xEF}, "CWAI  #$EF"},
    {0x1000, {0x10, 0x8C, 0x12, 0x34}, "CMPY  #$1234"},
    {0x1000, {0x11, 0x93, 0x20}, "CMPU  <$20"},
    {0x1000, {0x10, 0xFE, 0x80, 0x00}, "LDS   $8000"},
    {0x1000, {0x60, 0x91}, "NEG   [,X++]"},
    {0xFFFE, {0x20, 0x10}, "BRA   $0010"},
    {0x1000, {0x10, 0x00}, ""},
};

TEST(CpuDisassembly, PrintsTheMotorolaForms) {
  for (const Listing& l : listings) {
    SCOPED_TRACE(l.text);
    Machine m;
    uint16_t at = l.at;
    // at is 16-bit, so bytes placed past 0xFFFF would continue at 0x0000.
    for (int b : l.bytes) m.mem.bytes[at++] = uint8_t(b);
    EXPECT_EQ(m.text(l.at), l.text);
  }
}

TEST(CpuDisassembly, LineCarriesTheAddressAndReturnsTheNext) {
  Machine m;
  m.load(0x1000, {0x86, 0x1F});
  // Starting from "old" shows disassemble_line replaces the string rather than appending to it.
  std::string line = "old";
  // The return value is the address after the instruction; the line is two blanks, four hex digits
  // of the address, a blank and the instruction text.
  EXPECT_EQ(disassemble_line(m.cpu, 0x1000, line), 0x1002u);
  EXPECT_EQ(line, "  1000 LDA   #$1F");
  // An LDX immediate whose operand crosses the top of memory reads it from 0x0000 and 0x0001, and
  // the next address wraps to 0x0002.
  m.load(0xFFFF, {0x8E});
  m.load(0x0000, {0x12, 0x34});
  EXPECT_EQ(disassemble_line(m.cpu, 0xFFFF, line), 0x0002u);
  EXPECT_EQ(line, "  FFFF LDX   #$1234");
}

TEST(CpuDisassembly, LineSinkLeavesTheInstructionFieldAlone) {
  Machine m;
  TextSink field(31);
  // disassemble_line must build its text without writing through cpu.sink and must leave the
  // pointer in place.
  m.cpu.sink = &field;
  m.load(0x1000, {0x12});
  std::string line;
  disassemble_line(m.cpu, 0x1000, line);
  EXPECT_EQ(line, "  1000 NOP");
  EXPECT_EQ(field.text(), "");
  EXPECT_EQ(m.cpu.sink, &field);
}

TEST(CpuDisassembly, ChangesNothing) {
  // Each program would change registers, memory, CC or the wait and service state if it ran: INC
  // ,X+, pushes and pulls, SWI, JSR, CWAI, RTI, RTS, TFR and EXG into PC, STA, LDS, ORCC, DAA and
  // MUL.
  const std::initializer_list<int> programs[] = {
      {0x6C, 0x80}, {0x60, 0x93}, {0x34, 0xFF}, {0x35, 0xFF}, {0x3F}, {0x10, 0x3F}, {0xBD, 0x20, 0x00},
      {0x3C, 0x00}, {0x3B}, {0x39}, {0x1F, 0x15}, {0x1E, 0x89}, {0x97, 0x10}, {0xA6, 0x9F, 0x20, 0x00},
      {0x10, 0xCE, 0x12, 0x34}, {0x1A, 0xFF}, {0x19}, {0x3D},
  };
  for (const auto& program : programs) {
    Machine m;
    m.load(0x1000, program);
    // in_service is set to IRQ_IRQ so a change to it, for instance by RTI, would show.
    m.cpu.in_service = IRQ_IRQ;
    Cpu before = m.cpu;
    // The write counter catches any store, including pushes that register checks alone would miss.
    long writes = m.mem.writes;
    std::string line;
    disassemble_line(m.cpu, 0x1000, line);
    // The trace is set after disassembly so a failure shows the text produced.
    SCOPED_TRACE(line);
    EXPECT_EQ(m.mem.writes, writes);
    EXPECT_EQ(m.cpu.pc, before.pc);
    EXPECT_EQ(m.cpu.s, before.s);
    EXPECT_EQ(m.cpu.u, before.u);
    EXPECT_EQ(m.cpu.x, before.x);
    EXPECT_EQ(m.cpu.y, before.y);
    EXPECT_EQ(m.cpu.a, before.a);
    EXPECT_EQ(m.cpu.b, before.b);
    EXPECT_EQ(m.cpu.cc, before.cc);
    EXPECT_EQ(m.cpu.waiting, false);
    EXPECT_EQ(m.cpu.in_service, IRQ_IRQ);
    EXPECT_EQ(m.hooks.log, "");
  }
}

TEST(CpuTextSink, DropsBeyondCapacityAndPadsTabs) {
  TextSink field(31);
  // Here the tab pads with blanks up to column 17: "LDA" plus 14 blanks puts '#' at index 17.
  field.append("LDA\t#$1F");
  EXPECT_EQ(field.text(), "LDA              #$1F");
  EXPECT_EQ(field.text().find('#'), 17u);
  // Past column 17 the tab adds nothing, so only X is appended.
  field.append("\tX");
  EXPECT_EQ(field.text(), "LDA              #$1FX");
  // Only 9 of the 16 characters fit: 22 plus 9 reaches the capacity of 31 and the rest are
  // dropped.
  field.append("0123456789ABCDEF");
  EXPECT_EQ(field.text().size(), 31u);
  EXPECT_EQ(field.text(), "LDA              #$1FX012345678");
  TextSink narrow(5);
  // Tab padding is cut at capacity too: five blanks fill the field and AB is dropped.
  narrow.append("\tAB");
  EXPECT_EQ(narrow.text(), "     ");
}

TEST(CpuUndefined, Page1OpcodeStaysAndStoresNoTransfer) {
  // Holes from the memory, inherent, A, B and immediate-store rows of page 1.
  for (int op : {0x01, 0x02, 0x05, 0x0B, 0x14, 0x15, 0x18, 0x1B, 0x38, 0x3E, 0x41, 0x52, 0x65, 0x7B,
                 0x87, 0x8F, 0xC7, 0xCD, 0xCF}) {
    SCOPED_TRACE(op);
    Machine m;
    m.load(0x1000, {op, 0x00});
    // A is preset to 0x12 so a load of the following 0x00 would show as a change.
    m.cpu.a = 0x12;
    m.transfers = -1;
    EXPECT_EQ(m.step(), 1);
    EXPECT_EQ(m.transfers, 0);
    EXPECT_EQ(m.cpu.pc, 0x1000);
    EXPECT_EQ(m.cpu.a, 0x12);
    EXPECT_EQ(m.mem.writes, 0);
    EXPECT_TRUE(m.cpu.undefined);
  }
}

TEST(CpuUndefined, UnknownSecondByteIsATwoByteNoOp) {
  Machine m;
  // Four instructions back to back: 10 00 (unknown page-2 byte), 11 8E, 10 10 (a second prefix
  // taken as the unknown byte) and the NOP 12.
  m.load(0x1000, {0x10, 0x00, 0x11, 0x8E, 0x10, 0x10, 0x12});
  // CC is preset to 0x0F so any cleared flag would show.
  m.cpu.cc = 0x0F;
  m.transfers = -1;
  EXPECT_EQ(m.step(), 2);
  EXPECT_EQ(m.transfers, 0);
  EXPECT_EQ(m.cpu.pc, 0x1002);
  // std::exchange reads the flag and clears it, so each step's flag is checked on its own.
  EXPECT_TRUE(std::exchange(m.cpu.undefined, false));
  EXPECT_EQ(m.step(), 2);  // 0x11 0x8E: LDY has no page-3 form
  EXPECT_EQ(m.cpu.y, 0);
  EXPECT_TRUE(std::exchange(m.cpu.undefined, false));
  // 10 10 is consumed as one two-byte no-op rather than a prefix chain, bringing PC to 0x1006.
  EXPECT_EQ(m.step(), 2);
  EXPECT_EQ(m.cpu.pc, 0x1006);
  EXPECT_EQ(m.cpu.cc, 0x0F);
  EXPECT_EQ(m.mem.writes, 0);
  EXPECT_TRUE(std::exchange(m.cpu.undefined, false));
  EXPECT_EQ(m.step(), 1);  // NOP
  EXPECT_FALSE(m.cpu.undefined);
}

}  // namespace
}  // namespace zun::test
