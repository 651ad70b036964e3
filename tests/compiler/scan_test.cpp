// Scanner: token codes, constant typing, escapes, comments and directives.
#include "harness.h"

#include <gtest/gtest.h>

namespace zun::tcx::test {
namespace {

// Unit leaves the first token already scanned, so each loop pass records the current code before
// advancing. The cap of 100 ends the loop even if Eof never comes.
std::vector<int> tokens(const std::string& src) {
    Unit u(src);
    std::vector<int> out;
    for (int i = 0; i < 100 && u.tu.scan.tok != Tok::Eof; ++i) {
        out.push_back(static_cast<int>(u.tu.scan.tok));
        scan_token(u.tu);
    }
    return out;
}

TEST(TcxScan, OperatorsLongestFirst) {
    // Operators match longest first, so "<<=" is one token rather than "<<" followed by "=".
    EXPECT_EQ(tokens("a<<=b"), (std::vector<int>{50, 24, 50}));
    EXPECT_EQ(tokens("a->b"), (std::vector<int>{50, 41, 50}));
    // "//" does not start a comment here; it scans as two separate tokens with the same code.
    EXPECT_EQ(tokens("x//y"), (std::vector<int>{50, 7, 7, 50}));
    // ">>=", ">=" and ">>" each scan as a single token.
    EXPECT_EQ(tokens("a>>=b>=c>>d"), (std::vector<int>{50, 25, 50, 16, 50, 9, 50}));
    // Six lexemes give six codes, so ".5" is one token and not "." followed by "5".
    EXPECT_EQ(tokens("++--&&||!=.5"), (std::vector<int>{28, 29, 44, 43, 12, 4}));
    // "$x_1" takes the same code as the plain identifiers above, while "__asm" has a code of its
    // own.
    EXPECT_EQ(tokens("int $x_1 while __asm"), (std::vector<int>{58, 50, 91, 51}));
}

// One row gives the constant's text, its expected token code, and its value as 32 unsigned bits.
struct IntCase {
    const char* text;
    int tok;
    uint32_t value;
};

TEST(TcxScan, IntegerConstantTyping) {
    // The codes group as follows. Decimal constants above 32767 share the code of 5L, while hex
    // and octal constants up to 0xFFFF share the code of 65535u. 0x10000 moves to the 5L code, and
    // 0x80000000, 4294967295 and any u or UL suffix on a value above 0xFFFF share the code of 5UL.
    const IntCase cases[] = {
        {"65535", 2, 65535},         {"0xFFFF", 95, 0xFFFF},   {"65535u", 95, 65535},
        {"70000", 2, 70000},         {"0x80000000", 96, 0x80000000u}, {"5L", 2, 5},
        {"5UL", 96, 5},              {"5lu", 96, 5},           {"32767", 1, 32767},
        {"32768", 2, 32768},         {"0x8000", 95, 0x8000},   {"0100000", 95, 0x8000},
        {"0x10000", 2, 0x10000},     {"0x10000u", 96, 0x10000}, {"4294967295", 96, 0xFFFFFFFFu},
        {"017", 1, 15},
    };
    // Each case must be a whole token, so the next scan has to reach Eof.
    for (const IntCase& c : cases) {
        Unit u(c.text);
        EXPECT_EQ(static_cast<int>(u.tu.scan.tok), c.tok) << c.text;
        EXPECT_EQ(u.tu.scan.ival, c.value) << c.text;
        scan_token(u.tu);
        EXPECT_EQ(u.tu.scan.tok, Tok::Eof) << c.text;
    }
    // An 8 after octal digits starts the next token.
    EXPECT_EQ(tokens("078"), (std::vector<int>{1, 1}));
}

TEST(TcxScan, FloatingConstants) {
    Unit u("1.5 2e3 .25 1.0f 3E-2");
    double want[] = {1.5, 2000, 0.25, 1.0, 0.03};
    for (double w : want) {
        EXPECT_EQ(u.tu.scan.tok, Tok::FloatConst);
        // A tolerance is needed because decimal fractions such as 0.03 have no exact binary value.
        // The f suffix is accepted and the value is kept.
        EXPECT_NEAR(u.tu.scan.fval, w, 1e-12);
        scan_token(u.tu);
    }
    // 1e1600 is outside the range of a double and is rejected.
    Compiled big = compile("float f = 1e1600;\n");
    EXPECT_EQ(big.err, "\"/src/t.c\" (1) Error: Illegal floating-point constant\n");
}

TEST(TcxScan, CharacterConstantsAndEscapes) {
    // '\377' reads as -1 because the byte 0xFF is sign-extended as a char.
    Unit oct("'\\377' '\\x41' 'a' '\\n' '\\''");
    int32_t want[] = {-1, 65, 97, 10, 39};
    for (int32_t w : want) {
        EXPECT_EQ(oct.tu.scan.tok, Tok::IntConst);
        EXPECT_EQ(static_cast<int32_t>(oct.tu.scan.ival), w);
        scan_token(oct.tu);
    }
    // At -w3 an unknown escape warns and drops its backslash, so the string keeps a plain 'q'.
    Compiled q = compile("char s[] = \"a\\qb\";\n", {"-w3"});
    EXPECT_EQ(q.err, "\"/src/t.c\" (1) Warning: Escape ignored in sequence '\\q'\n");
    EXPECT_NE(q.out.find("\tFCS\t\"aqb\"\n"), std::string::npos);
    Compiled x = compile("char s[] = \"\\xg\";\n", {"-w2"});
    EXPECT_EQ(x.err, "\"/src/t.c\" (1) Warning: \\x not followed by hex character\n");
    Compiled unterminated = compile("int c = 'ab;\n");
    EXPECT_NE(unterminated.err.find("Unterminated string or character constant"), std::string::npos);
    // \? is an escape of C89 (it keeps "??" out of trigraphs): silent at every level.
    Compiled question = compile("char s[] = \"a\\?b\";\nint c = '\\?';\n", {"-w6"});
    EXPECT_EQ(question.err, "");
    EXPECT_NE(question.out.find("\tFCB\t$61,$3F,$62,$0\n"), std::string::npos) << question.out;
    EXPECT_NE(question.out.find("_c:\t\tFDB\t$3F\n"), std::string::npos) << question.out;
}

// A wide character is a char here (wchar_t is char): L'b' is a constant of
// that type and L"wide" a string of chars, joined to neighbours of either kind.
TEST(TcxScan, WideCharactersAndStrings) {
    // L works as a prefix only when a character constant or string follows; the lone L before x
    // scans as an identifier.
    Unit u("L'b' L'\\377' L\"wi\" \"de\" L\"!\" L x");
    EXPECT_EQ(u.tu.scan.tok, Tok::IntConst);
    EXPECT_EQ(static_cast<int32_t>(u.tu.scan.ival), 'b');
    scan_token(u.tu);
    EXPECT_EQ(static_cast<int32_t>(u.tu.scan.ival), -1);
    scan_token(u.tu);
    EXPECT_EQ(u.tu.scan.tok, Tok::String);
    // Prefixed and plain strings join into one string whatever their prefixes.
    EXPECT_EQ(u.tu.scan.str, "wide!");
    scan_token(u.tu);
    EXPECT_EQ(u.tu.scan.tok, Tok::Ident);
    EXPECT_EQ(u.tu.scan.text, "L");
    // Because wide characters are chars, sizeof L'b' is 1 and sizeof L"ok" is 3, terminator
    // included.
    Compiled c = compile("int n = sizeof L'b';\nint v = L'b';\nchar s[] = L\"ok\";\nint m = sizeof L\"ok\";\n",
                         {"-w6"});
    EXPECT_EQ(c.err, "");
    EXPECT_NE(c.out.find("_n:\t\tFDB\t$1\n"), std::string::npos) << c.out;
    EXPECT_NE(c.out.find("_v:\t\tFDB\t$62\n"), std::string::npos) << c.out;
    EXPECT_NE(c.out.find("_s:\n\tFCS\t\"ok\"\n"), std::string::npos) << c.out;
    EXPECT_NE(c.out.find("_m:\t\tFDB\t$3\n"), std::string::npos) << c.out;
}

TEST(TcxScan, StringsJoinAcrossLines) {
    // Adjacent strings join across a newline, and the token after them keeps its own line, 2.
    Unit u("\"ab\"\n   \"cd\" x");
    EXPECT_EQ(u.tu.scan.tok, Tok::String);
    EXPECT_EQ(u.tu.scan.str, "abcd");
    scan_token(u.tu);
    EXPECT_EQ(u.tu.scan.tok, Tok::Ident);
    EXPECT_EQ(u.tu.scan.tok_line, 2);
    // An embedded \0 stays in the string, giving it a length of 3.
    Unit z("\"a\\0b\"");
    EXPECT_EQ(z.tu.scan.str, std::string("a\0b", 3));
    // A newline inside a string ends it, and the error is reported on the string's line.
    Compiled open = compile("char *p = \"abc\n;\n");
    EXPECT_NE(open.err.find("(1) Error: Unterminated string constant"), std::string::npos);
}

TEST(TcxScan, CommentsDoNotNestAndMayNotEnd) {
    EXPECT_EQ(tokens("a /* b /* c */ d */"), (std::vector<int>{50, 50, 48, 7}));
    EXPECT_EQ(tokens("a/*/b*/c"), (std::vector<int>{50, 50}));
    Compiled c = compile("int x;\n/* never\nends\n");
    EXPECT_EQ(c.err, "\"/src/t.c\" (2) Error: Unexpected end of file in comment started at line 2\n");
    EXPECT_EQ(c.rc, 1);
    // A high-bit byte inside a comment is not reported.
    EXPECT_EQ(compile("/* \xE9 */ int y;\n").err, "");
}

TEST(TcxScan, IllegalCharacters) {
    EXPECT_EQ(compile("int a; @\n").err, "\"/src/t.c\" (1) Error: Illegal character '@'\n");
    // A form feed is not accepted as white space, and it is printed in hex.
    EXPECT_EQ(compile("int a;\n\f int b;\n").err, "\"/src/t.c\" (2) Error: Illegal character '0x0C'\n");
    // A carriage return before a newline is accepted silently.
    EXPECT_EQ(compile("int a;\r\nint b;\r\n").err, "");
}

TEST(TcxScan, LineDirectivesRenameAndRenumber) {
    Compiled c = compile_files({{"t.c", "# 10 \"./x.c\"\n@\n"}, {"/src/./x.c", "l1\n"}, {"/src/x.c", "l1\n"}},
                               {"t.c"});
    EXPECT_EQ(c.err, "\"/src/x.c\" (10) Error: Illegal character '@'\n");
    EXPECT_NE(c.out.find("\tFILE\t\"/src/x.c\"\n"), std::string::npos);
    Compiled plain = compile("#line 7\n@\n");
    EXPECT_EQ(plain.err, "\"/src/t.c\" (7) Error: Illegal character '@'\n");
    // The file named by a linemarker is opened, and a missing file ends the run with code 2.
    Compiled gone = compile("# 3 \"nowhere.c\"\nint x;\n");
    EXPECT_EQ(gone.rc, 2);
    EXPECT_NE(gone.err.find("Can't open input file '/src/nowhere.c'"), std::string::npos);
    // #define is not handled, so it is reported as unknown and scanning continues on the next
    // line.
    Compiled unknown = compile("#define X 1\n@\n");
    EXPECT_EQ(unknown.err,
              "\"/src/t.c\" (1) Error: Unknown '#'-directive\n"
              "\"/src/t.c\" (2) Error: Illegal character '@'\n");
}

TEST(TcxScan, SegmentPragmas) {
    Compiled far = compile("#pragma CODE_SEG far\nint x;\n", {"-w1"});
    EXPECT_EQ(far.err, "\"/src/t.c\" (1) Warning: 'near' or 'far' segment names are not allowed, pragma ignored\n");
    Compiled foo = compile("#pragma FOO bar\n", {"-w1"});
    EXPECT_EQ(foo.err, "\"/src/t.c\" (1) Warning: unrecognised #pragma ignored\n");
    Compiled empty = compile("#pragma BSS\n", {"-w1"});
    EXPECT_EQ(empty.err, "\"/src/t.c\" (1) Warning: illegal segment name, pragma ignored\n");
    Compiled data = compile("#pragma DATA_SEG mydata\nint y = 1;\n#pragma data_seg Default\nint z = 2;\n");
    EXPECT_NE(data.out.find("\tSEGMENT\tmydata\n_y:"), std::string::npos);
    EXPECT_NE(data.out.find("\tSEGMENT\tdata\n_z:"), std::string::npos);
    std::string longname(300, 'n');
    // Segment names are cut to 127 characters.
    Compiled capped = compile("#pragma BSS " + longname + "\nint q;\n");
    EXPECT_NE(capped.out.find("\tSEGMENT\t" + std::string(127, 'n') + "\n"), std::string::npos);
}

// A pragma on the lines right behind a function body is at file scope: it
// names the segment of what follows, not of the function before it.
TEST(TcxScan, SegmentPragmaBehindFunctionBody) {
    // Each CODE_SEG takes effect for the functions after it. h follows only a DATA_SEG, so it
    // stays in two, and "default" restores text.
    Compiled c = compile("#pragma CODE_SEG one\nint f(void) { return 1; }\n#pragma CODE_SEG two\nint g(void) { return 2; }\n"
                         "\n#pragma DATA_SEG mine\nint d = 3;\nvoid h(void) { }\n#pragma code_seg default\nint k(void) { return 4; }\n");
    EXPECT_EQ(c.rc, 0);
    EXPECT_EQ(c.err, "");
    EXPECT_NE(c.out.find("\tSEGMENT\tone\n\tEXPORT\t_f"), std::string::npos);
    EXPECT_NE(c.out.find("\tSEGMENT\ttwo\n\tEXPORT\t_g"), std::string::npos);
    EXPECT_NE(c.out.find("\tSEGMENT\tmine\n_d:"), std::string::npos);
    EXPECT_NE(c.out.find("\tSEGMENT\ttwo\n\tEXPORT\t_h"), std::string::npos);
    EXPECT_NE(c.out.find("\tSEGMENT\ttext\n\tEXPORT\t_k"), std::string::npos);
    Compiled inside = compile("int f(void) {\n#pragma CODE_SEG x\n return 1; }\n");
    EXPECT_EQ(inside.err, "\"/src/t.c\" (2) Error: Unknown '#'-directive\n");
}

// The name of the last SEGMENT line before `label` in the output.
std::string segment_of(const std::string& out, const std::string& label) {
    // Searching for a newline in front of the label limits matches to lines that begin with it.
    size_t at = out.find("\n" + label);
    if (at == std::string::npos) return "(no " + label + ")";
    // rfind from the label's position finds the nearest SEGMENT line before it.
    size_t seg = out.rfind("\tSEGMENT\t", at);
    if (seg == std::string::npos) return "(none)";
    // Skips the nine characters of "\tSEGMENT\t" to reach the name.
    seg += 9;
    return out.substr(seg, out.find('\n', seg) - seg);
}

// Storage written only at the end of the unit (tentative definitions) and
// literals written only at the next function still go to the segment that
// was in force where they stood.
TEST(TcxScan, SegmentPragmasPlaceWhatFollowsThem) {
    Compiled c = compile("int before;\n#pragma BSS mybss\nint in1;\nstatic int in2;\nchar *early = \"hello\";\n"
                         "extern int later;\nint twice;\n#pragma CONST_SEG strs\n"
                         "int f(void) { static int sb; return sb + in2 + *\"inner\"; }\n"
                         "char *late = \"world\";\n#pragma CONST_SEG default\n#pragma bss default\n"
                         "int after;\nint twice;\nint later;\n#pragma STRING_SEG sseg\nint s1;\n"
                         "#pragma string_section other\nchar s2[3];\nint init = 4;\n");
    EXPECT_EQ(c.err, "");
    // twice, declared again after bss returns to default, keeps mybss from its first declaration.
    // later, declared extern under mybss, lands in bss where it is defined.
    const std::pair<const char*, const char*> want[] = {
        {"_before:", "bss"}, {"_in1:", "mybss"}, {"_1:", "mybss"}, {"_twice:", "mybss"}, {"_4:", "mybss"},
        {"_after:", "bss"},  {"_later:", "bss"}, {"_s1:", "sseg"},  {"_s2:", "other"},    {"_init:", "data"},
        {"_2:", "rodata"},   {"_5:", "strs"},    {"_7:", "strs"}};
    for (const auto& [label, segment] : want) EXPECT_EQ(segment_of(c.out, label), segment) << label << "\n" << c.out;
    // a run of objects in one segment writes its SEGMENT line once
    EXPECT_TRUE(has(c.out, "\tSEGMENT\tmybss\n_in1:\tRMB\t$2\n\tEXPORT\t_in1\t[r,2]\n_1:\tRMB\t$2\n")) << c.out;
}

TEST(TcxScan, LongLinesStayOneLine) {
    // The line number of the '@' error shows that the 5000-character name did not disturb line
    // counting.
    std::string name(5000, 'v');
    Compiled c = compile("int " + name + ";\n@\n");
    // The name is cut to 126 characters, which with its leading underscore gives 127 characters in
    // the assembler.
    EXPECT_EQ(c.err, "\"/src/t.c\" (1) Warning: Name '" + name + "' is cut to its first 126 characters in the "
                     "assembler text\n\"/src/t.c\" (2) Error: Illegal character '@'\n");
    // Assembler names keep 127 characters.
    EXPECT_NE(c.out.find("\n_" + std::string(126, 'v') + ":\tRMB\t$2\n"), std::string::npos);
}

}  // namespace
}  // namespace zun::tcx::test
