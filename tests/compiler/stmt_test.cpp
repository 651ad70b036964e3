// Every message of the expression, statement and function-definition
// parsers, each from a small source, with its exact line.
#include "harness.h"
#include "codegen/program_tools.h"

#include <gtest/gtest.h>

namespace zun::tcx::test {
namespace {

// One expected diagnostic: a C source and the single line of standard error it must produce, with
// the line number in parentheses that the message must carry.
struct MessageCase {
    const char* source;
    const char* line;  // one line of standard error, without the file part
};

// Sources are function bodies unless they start with '#'; then the text
// after '#' is the whole file.
const MessageCase message_cases[] = {
    {"#int f(int, long);\nint f(a, b) int a; int b; { return a + b; }",
     "(1) Error: Function declaration differs from prototype"},
    {"register int r; int *rp = &r;", "(8) Error: Illegal operator on register variable 'r'"},
    {"typedef int T1; g1 = T1;", "(8) Error: Illegal storage class"},
    {"#int b[1.0 ^ 2.0];", "(1) Warning: Illegal constant operation  FLOAT"},
    {"h1(g1);", "(8) Warning: Cast may have lost accuracy"},
    {"int inner(void) { return 1; }", "(8) Error: Cannot nest function definition 'inner()'"},
    {"#float fl = ;", "(1) Error: Illegal floating-point constant"},
    {"g1 = g1 +;",
     "(8) Error: Identifier expected"},
    {"g1 = sv + 1;",
     "(8) Error: Illegal operation for struct/union"},
    {"g1 = g1 | 1.5;",
     "(8) Error: Integer-valued type expected"},
    {"g1 = g1 << -1;",
     "(8) Warning: shift count is negated"},
    {"5 = g1;",
     "(8) Error: Lvalue required"},
    {"g1 = body();",
     "(8) Error: Void is illegal with all types"},
    {"#struct T; struct T *p; void f(void) { p++; }",
     "(1) Error: Unknown type/operand size"},
    {"ci++;",
     "(8) Error: l-value is declared constant"},
    {"g1 = -u1;",
     "(8) Warning: Unary minus operator applied to unsigned type"},
    {"g1 = -&g1;",
     "(8) Error: Type mismatch"},
    {"g1 = &sv.b;",
     "(8) Error: Illegal operator on bitfields"},
    {"fp = &body;",
     "(8) Warning: & operator on function ignored"},
    {"int *ip = &arr;",
     "(8) Warning: Conversion between incompatible pointer types"},
    {"g1 = *g1;",
     "(8) Error: Illegal pointer reference"},
    {"g1 = sizeof(body);",
     "(8) Error: Illegal 'sizeof' operation"},
    {"#struct E {}; int n = sizeof(struct E);",
     "(1) Warning: 'sizeof' value is zero"},
    {"#struct B { char a[40000]; char b[40000]; };\nunsigned n = sizeof(struct B);",
     "(2) Warning: 'sizeof' value is greater than '65535'"},
    {"char *cp = &g1;",
     "(8) Warning: Conversion between incompatible pointer types"},
    {"char *cp = g1;",
     "(8) Warning: Conversion between incompatible types"},
    {"g1 = (struct S)g1;",
     "(8) Error: Illegal cast operation"},
    {"g1 = (int)(struct S *)-;",
     "(8) Error: Illegal cast"},
    {"g1 = (char)300;",
     "(8) Warning: Cast may have changed constant"},
    {"g1 = (struct S)5;",
     "(8) Error: Illegal cast on constant"},
    {"char c = g1;",
     "(8) Warning: Cast may have lost accuracy"},
    {"char c; char *cp = (char *)c;",
     "(8) Warning: Cast from short to pointer"},
    {"g1 = nosuch;",
     "(8) Error: Undefined identifier 'nosuch'"},
    {"nosuch(1);",
     "(8) Warning: Function 'nosuch' implicitly declared 'int'"},
    {"g1 = sv.zz;",
     "(8) Error: struct/union member expected"},
    {"g1 = g1->m;",
     "(8) Error: Pointer type expected"},
    {"g1 = g1(1);",
     "(8) Error: Function type expected"},
    {"h1(body());",
     "(8) Error: Void parameter to function h1"},
    {"f2(1);",
     "(8) Error: Inconsistent parameter count in function f2"},
    {"f2(1, 2, 3);",
     "(8) Error: Inconsistent parameter count in function f2"},
    {"f2(&g1, 2);",
     "(8) Warning: Type mismatch in parameter 1 to function 'f2'"},
    {"f2(sv, 2);",
     "(8) Error: Wrong size for parameter 1 of function f2"},
    {"f2(l1, 2);",
     "(8) Warning: Type mismatch in parameter 1 to function 'f2'"},
    {"#int g; int a[g];",
     "(1) Error: Constant expression expected"},
    {"#int a[];\nint b[;];",
     "(2) Error: Illegal constant integer expression"},
    {"#int g; float f = g;",
     "(1) Error: Floating point constant expected"},
    {"#int f(a) { }",
     "(1) Warning: Argument 'a' implicitly declared 'int'"},
    {"#int f(a) int b; { return 0; }",
     "(1) Error: Argument 'b' missing"},
    {"#int f(a) int a; ;",
     "(1) Error: Function body expected"},
    {"goto nowhere;",
     "(8) Error: Undefined label 'nowhere'"},
    {"#int f(int a) { return 0; }",
     "(1) Warning: Parameter 'a' not used"},
    {"#void f(void) {\n int x;\n}",
     "(2) Warning: Variable 'x' not used"},
    {"#static void s(void) { }",
     "(1) Warning: Function 's' not used"},
    {"#int f(void) { }",
     "(1) Warning: Function 'f' should return a value"},
    {"L: L: ;",
     "(8) Error: Duplicate label 'L'"},
    {"break;",
     "(8) Error: Break must be used within loop"},
    {"continue;",
     "(8) Error: Can't use continue here"},
    {"if (g1) ;",
     "(8) Warning: Empty statment"},
    {"do g1++; (g1);",
     "(8) Error: 'while' expected in do-loop"},
    {"case 1: ;",
     "(8) Error: Case must be used within switch"},
    {"default: ;",
     "(8) Error: Case must be used within switch"},
    {"if (g1 = 2) g1++;",
     "(8) Warning: Possibly incorrect assignment"},
    {"while (sizeof(int) == 2) g1++;",
     "(8) Warning: Condition is always true"},
    {"do g1++; while (2 < 1);",
     "(8) Warning: Condition is always false"},
    {"f2(1, 2);",
     "(8) Warning: Return value from 'f2' discarded"},
    {"(*pf)();",
     "(8) Warning: Return value is discarded"},
    {"g1 = ;",
     "(8) Error: Expression expected"},
    {"return 1;",
     "(8) Error: Void function cannot return value"},
    {"#void v(void); int f(void) { return v(); }",
     "(1) Error: return expression of type void"},
    {"#int f(void) { return; }",
     "(1) Warning: No value specified in 'return' statement"},
    {"switch (g1) { default: ; default: ; }",
     "(8) Error: Duplicate 'default'"},
    {"switch (g1) { case 1: case 1: ; }",
     "(8) Error: Duplicate case '1'"},
    {"__asm(\"x\", 1, 2, 3, 4, 5, 6);",
     "(8) Error: 'asm'-parameter mismatch"},
    {"__asm(\"x\", g1 + 1);",
     "(8) Error: 'asm'-parameter mismatch"},
    {"__asm(\"x\", 1 2);",
     "(8) Error: ',' expected"},
    {"int k = ;",
     "(8) Error: Illegal initialization"},
    {"g1 = 1 / 0;",
     "(8) Warning: Division by zero constant"},
    {"g1 = 1.5 % 2.0;",
     "(8) Error: Integer-valued type expected"},
    {"int g1; g1 = 0;",
     "(8) Warning: Redefinition of 'g1' hides earlier declaration"},
    {"{ int x; }\n{ int x; int x; x = 1; }",
     "(9) Error: Illegal redeclaration of 'x'"},
};

std::string wrap(const std::string& s) {
    // The emptiness check keeps s[0] from being read on an empty source; an empty source gets the
    // prelude and an empty body.
    if (!s.empty() && s[0] == '#') return s.substr(1);
    return "int g1; int arr[4]; unsigned u1; long l1; struct S { int m; int b : 3; } sv;\n"
           "int f2(int a, int b);\nint h1(char c);\nconst int ci = 1;\nint fp(); int (*pf)(void);\n"
           "void body(void)\n{\n" + s + "\n}\n";
}

// A value-parameterised fixture: each MessageCase becomes one instance of AppearsWithItsLine.
class TcxMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(TcxMessages, AppearsWithItsLine) {
    const MessageCase& c = GetParam();
    // The -w6 option is passed so that warnings printed only at level 6 (see the narrowed char
    // arguments below) can be matched as well as errors.
    Compiled r = compile(wrap(c.source), {"-w6"});
    // The expected text is the quoted file name, a blank, the case's line and a newline. The
    // trailing newline stops a message from matching as the prefix of a longer one.
    std::string want = std::string("\"/src/t.c\" ") + c.line + "\n";
    // A substring search is used, so other messages before or after the expected one do not fail
    // the case. On failure the source and the whole standard error are printed.
    EXPECT_NE(r.err.find(want), std::string::npos) << c.source << "\n" << r.err;
}

// Creates one test per element of message_cases under the prefix Parser, in array order.
INSTANTIATE_TEST_SUITE_P(Parser, TcxMessages, ::testing::ValuesIn(message_cases));

// Operators that need integers refuse floating operands on either side,
// compound forms included, and nothing of the function is generated.
TEST(TcxOperands, FloatOperandsOfIntegerOperatorsAreRefused) {
    // Covers floating operands on the left, on the right, under compound assignment, under unary
    // ~, and with a floating literal ("1.5 & 3"). Shifts count too, so "l = f << 1" and "i >>= f"
    // are refused like %, &, | and ^.
    const char* const exprs[] = {
        "i = f % 2",  "i = 2 % d",  "i = i & f",  "i = d | 1",  "i = f ^ i",  "l = f << 1", "i = i >> d",
        "f %= 2",     "i %= f",     "l %= d",     "f &= 3",     "d |= i",     "f ^= l",     "f <<= 1",
        "i >>= f",    "d >>= 1",    "l <<= f",    "i = ~f",     "i = ~d",     "i = 1.5 & 3"};
    for (const char* e : exprs) {
        Compiled r = compile(std::string("float f; double d; int i; long l;\nvoid g(void)\n{\n") + e + ";\n}\n");
        EXPECT_NE(r.err.find("\"/src/t.c\" (4) Error: Integer-valued type expected\n"), std::string::npos)
            << e << "\n" << r.err;
        // A non-zero exit status shows that the message counted as an error and not only as a
        // warning.
        EXPECT_NE(r.rc, 0) << e;
        // The label "_g:" must not appear in the output, which shows that no code is written for a
        // function once an error has been found in it.
        EXPECT_EQ(r.out.find("_g:"), std::string::npos) << e << "\n" << r.out;
        // The refused operand must not reach a later stage that prints "Internal Error" into the
        // output.
        EXPECT_EQ(r.out.find("Internal Error"), std::string::npos) << e << "\n" << r.out;
    }
    // Initialisers, arguments, members, elements and constant expressions alike.
    const char* const sources[] = {
        "void g(void) { float f = 1; int i = f % 2; }",
        "int s = 1.5 & 3;",
        "float f; int h(int); void g(void) { h(f | 1); }",
        "struct S { float x; } s; void g(void) { s.x %= 2; }",
        "float fa[2]; void g(void) { fa[1] <<= 1; }",
        "void g(int k) { switch (k) { case 7 & 2.0: ; } }",
    };
    for (const char* src : sources) {
        Compiled r = compile(src);
        EXPECT_NE(r.err.find("\"/src/t.c\" (1) Error: Integer-valued type expected\n"), std::string::npos)
            << src << "\n" << r.err;
        // Only the absence of g's code is checked here; the global "int s = 1.5 & 3;" has no
        // function of its own.
        EXPECT_EQ(r.out.find("_g:"), std::string::npos) << src << "\n" << r.out;
    }
}

// Each expectation is a near neighbour of a message case above, with a form that must not trigger
// that message.
TEST(TcxQuietCases, EdgeCasesThatMustNotWarn) {
    const char* decls = "const int cx = 1; int y; int f2(int a, int b);\n";
    auto body = [&](const std::string& s) {
        // Only standard error is returned, since these checks concern messages alone; -w6 makes
        // every warning level count.
        return compile(std::string(decls) + "void t(void)\n{\n" + s + "\n}\n", {"-w6"}).err;
    };
    // A minus on an unsigned constant is not warned about, unlike "-u1" on an unsigned variable in
    // the message cases.
    EXPECT_FALSE(has(body("y = -5u;"), "Unary minus"));
    // 65 fits in char, so no "changed constant" warning, unlike (char)300.
    EXPECT_FALSE(has(body("y = (char)65;"), "changed constant"));
    // sizeof(char[300]) is 300: neither zero nor above 65535, so neither sizeof warning may
    // appear.
    EXPECT_FALSE(has(body("y = sizeof(char[300]);"), "sizeof"));
    // Reading the const object cx is not a write, so "declared constant" must not be reported.
    EXPECT_FALSE(has(body("y = cx + 1;"), "declared constant"));
    // A trailing comma in an argument list is accepted with no message at all, even at -w6.
    EXPECT_EQ(body("y = f2(1, 2,);"), "");
    std::string twice = body("y = g(1); y = g(2);");
    // Standard error must be exactly one warning: the implicit declaration made at the first call
    // covers the second, which adds nothing.
    EXPECT_EQ(twice, "\"/src/t.c\" (4) Warning: Function 'g' implicitly declared 'int'\n");
}

// A loop whose condition is written as a constant says what it means, as
// for (;;) does: no warning at any level. A condition that only folding
// makes constant, and a constant condition of if, still warn.
TEST(TcxQuietCases, LoopConditionsWrittenAsConstants) {
    // ON is an enumeration constant written as a name; cy is a const object, whose value only
    // folding reveals.
    const char* decls = "enum { ON = 1 }; int y; const int cy = 0;\n";
    auto body = [&](const std::string& s, const char* level) {
        return compile(std::string(decls) + "void t(void)\n{\n" + s + "\n}\n", {level}).err;
    };
    // The same expectations hold at the lowest, a middle and the highest warning level.
    for (const char* level : {"-w0", "-w4", "-w6"}) {
        // Each condition is a literal, an enumeration constant, a parenthesised literal, a long
        // zero or a character zero: a constant as written, so standard error must stay empty.
        for (const char* quiet : {"while (1) { if (y) break; }", "do { y++; } while (0);", "for (;;) { if (y) break; }",
                                  "while (ON) { if (y) break; }", "while ((1)) { if (y) break; }",
                                  "do y++; while (0L);", "while (0) y++;", "do { y++; } while ('\\0');"})
            EXPECT_EQ(body(quiet, level), "") << quiet << " " << level;
        for (const char* folded : {"while (2 > 1) { if (y) break; }", "do { y++; } while (1 - 1);",
                                   "while (ON + 1) { if (y) break; }", "while (cy) y++;", "if (1) y++;",
                                   "if (0) y++;"})
            EXPECT_TRUE(has(body(folded, level), "(4) Warning: Condition is always ")) << folded << " " << level;
    }
}

// With a prototype, an argument is converted to its parameter's type as an
// assignment converts it. "Type mismatch" is given where its value may
// change on the way or a pointer meets a non-pointer, and not for the calls
// that C converts without loss; what cannot be converted is refused.
TEST(TcxCalls, ArgumentsConvertAsByAssignment) {
    const char* decls =
        "struct S { long a; } s; struct T { int a, b; } t2; struct S2 { int x; } s2;\n"
        "int h(long); int g(char *); int hc(char); int hi(int); unsigned hu(unsigned); short hs(short);\n"
        "void ff(float); void fd(double); int hst(struct S); int (*pf)(int); long labs(long);\n"
        "long strtol(const char *, char **, int); int hv(void *); int hp(int *);\n"
        "int __pascal pp(long a, float b); int hf(int (*)(int)); int ha(int a[3]); int hfn(int fn(int));\n"
        "int i; unsigned u; char c; unsigned char uc; long n; unsigned long un; float f; char *p; int *ip;\n"
        "int ai[3];\nvoid t(void)\n{\n";
    // Each call is cast to void so that its unused result adds no warning of its own to err.
    // Unlike the lambdas above, it returns the whole Compiled result.
    auto err = [&](const std::string& call) { return compile(std::string(decls) + "(void)" + call + ";\n}\n", {"-w6"}); };
    // Each value here reaches its parameter unchanged. Examples: h('a') widens, hc(-128) fits a
    // char, fd(16777216L) is 2 to the 24th and exact in a float, hi(2.0) and hu(65535.0) are whole
    // numbers in range, and hp(0L) and ha(0) are null pointer constants.
    for (const char* right : {"h(3)", "h('a')", "h(u)", "h(c)", "h(uc)", "g(0)", "labs(5)", "strtol(p, 0, 10)",
                              "hi(46L)", "hi(-1L)", "hu(-1)", "hu(i)", "hi(u)", "hc(65)", "hc(-128)", "hc(c)",
                              "hc(uc)", "ff(1)", "fd(2)", "ff(i)", "ff(u)", "ff(c)", "fd(16777216L)", "hi(2.0)",
                              "hu(65535.0)", "h(i)", "h(n)", "h(un)", "hv(p)", "hv(ip)", "hp(ai)", "hp(0L)",
                              "hst(s)", "pf(3)", "pf('x')", "pp(1, 2)", "hf(pf)", "ha(ai)", "ha(0)", "hi(s2.x)",
                              "hs(i)", "hs(u)", "ff(f)", "hfn(pf)"}) {
        Compiled r = err(right);
        // No message at all is allowed, not even at -w6.
        EXPECT_EQ(r.err, "") << right;
        EXPECT_EQ(r.rc, 0) << right;
    }
    // An int for a char parameter is cut as by assignment, with its warnings
    // of level 6 alone.
    for (const char* narrowed : {"hc(i)", "hc(u)", "hc(300)", "hc(i + 'a')"}) {
        // With the default options these narrowings print nothing.
        EXPECT_EQ(compile(std::string(decls) + "(void)" + narrowed + ";\n}\n").err, "") << narrowed;
        // At -w6 the same call gives the cast warning that assignment to a char gives, at the
        // call's line.
        EXPECT_TRUE(has(err(narrowed).err, "(10) Warning: Cast may have ")) << narrowed;
    }
    // Each value may change or a pointer meets a non-pointer. Examples: hi(70000L) does not fit a
    // 2-byte int, ff(16777217L) is one past 2 to the 24th and so not exact in a float, hu(-1.0) is
    // negative for an unsigned, and g(5) passes an int for a char pointer.
    for (const char* cut : {"hi(n)", "hi(70000L)", "hc(n)", "hc(un)", "hi(f)", "hi(2.5)", "hu(-1.0)", "ff(n)",
                            "ff(16777217L)", "h(f)", "g(5)", "g(i)", "hi(p)", "g(ip)", "hs(n)", "pf(n)", "pf(p)",
                            "pp(f, n)", "ha(ip + 1 == 0)", "hst(t2)"}) {
        // These are warnings only: the call still compiles and the exit status stays 0.
        Compiled r = err(cut);
        EXPECT_TRUE(has(r.err, "(10) Warning: Type mismatch in parameter ")) << cut << "\n" << r.err;
        EXPECT_EQ(r.rc, 0) << cut;
    }
    // The argument's size differs from the parameter's and no conversion exists, so the call is an
    // error with a non-zero exit status. Example: hst(s2) passes a 2-byte struct S2 where a 4-byte
    // struct S is expected, while hst(t2), of the same 4 bytes, was only a mismatch warning above.
    for (const char* refused : {"hi(s)", "hst(n)", "ff(p)", "g(f)", "hst(s2)"}) {
        Compiled r = err(refused);
        EXPECT_TRUE(has(r.err, "(10) Error: Wrong size for parameter 1 of function ")) << refused << "\n" << r.err;
        EXPECT_NE(r.rc, 0) << refused;
    }
    // Through a pointer the message names no function.
    EXPECT_TRUE(has(err("pf(s)").err, "(10) Error: Wrong size for parameter 1 of function \n"));
    // The warning has its quotes but nothing between them.
    EXPECT_TRUE(has(err("pf(n)").err, "(10) Warning: Type mismatch in parameter 1 to function ''\n"));
    // An error is reported whatever warnings stand on its line before it.
    Compiled after = err("(i = -u, hst(n))");
    // Whatever message would otherwise be held back after the first one on this line, both are
    // expected here.
    EXPECT_TRUE(has(after.err, "(10) Warning: Unary minus operator applied to unsigned type\n")) << after.err;
    // The error itself, expected after the unary-minus warning.
    EXPECT_TRUE(has(after.err, "(10) Error: Wrong size for parameter 1 of function hst\n")) << after.err;
    // The error, not the warning, decides the exit status.
    EXPECT_NE(after.rc, 0);
    // A count mismatch is likewise reported after an earlier message on its line.
    after = err("(i = -u, hi(1, 2))");
    EXPECT_TRUE(has(after.err, "(10) Error: Inconsistent parameter count in function hi\n")) << after.err;
}

// Without a prototype a call pushes its arguments as they are promoted: a
// char as one byte, short as int, float as double. The definition or a
// prototype later in the file checks each such call made before it: what
// its parameter would read in another size or kind, and too few arguments,
// are errors at the call's line; more arguments only a warning. What agrees
// in size and kind passes without a word.
TEST(TcxCalls, EarlierCallsWithoutPrototypeAreCheckedAgainstTheLaterDefinition) {
    const std::string f = "char c = 3; int i = 3; long l = 3; double d = 3; int *p = &i; struct s { char a, b; } s2;\n"
                          "int t(void) { return ";
    // The advice that closes every message about a call made before the parameters were known.
    const std::string mend = ": declare 'later' with its prototype before the call\n";
    auto message = [&](int arg, const char* passed, const char* where, const char* takes) {
        return std::string("Error: Argument ") + std::to_string(arg) +
               " of the call of 'later' without prototype is passed as " + passed + ", but the " + where +
               " takes " + takes + mend;
    };
    // One source and the exact standard error it must give, without the quoted file name.
    struct Case {
        std::string source;
        std::string err;
    };
    // Each case differs in size (char 1 against int 2, int 2 against long 4, a pointer 2 against
    // long 4, struct s 2 against struct w 4) or in kind at equal size (long against float, double
    // against long). It may also pass too few arguments. Declarations with empty parentheses,
    // extern, static, block scope, old-style and variadic definitions, and a later prototype all
    // lead to the same check.
    const Case refused[] = {
        {f + "later(c, 4); }\nint later(int a, int b) { return a * 10 + b; }\n",
         "(2) " + message(1, "char (1 byte)", "definition in line 3", "int (2 bytes)")},
        {f + "later(c, 4); }\nint later(a, b) int a, b; { return a * 10 + b; }\n",
         "(2) " + message(1, "char (1 byte)", "definition in line 3", "int (2 bytes)")},
        {"int later();\n" + f + "later(c, 4); }\nint later(int a, int b) { return a; }\n",
         "(3) " + message(1, "char (1 byte)", "definition in line 4", "int (2 bytes)")},
        {"extern int later();\n" + f + "later(c, 4); }\nint later(int a, int b) { return a; }\n",
         "(3) " + message(1, "char (1 byte)", "definition in line 4", "int (2 bytes)")},
        {"static int later();\n" + f + "later(c, 4); }\nstatic int later(a, b) int a, b; { return a; }\n",
         "(3) " + message(1, "char (1 byte)", "definition in line 4", "int (2 bytes)")},
        {"char c = 3;\nint t(void) { { int later(); return later(4, c); } }\nint later(int a, int b) { return a; }\n",
         "(2) " + message(2, "char (1 byte)", "definition in line 3", "int (2 bytes)")},
        {f + "later(i, 4L); }\nint later(long a, long b) { return (int)a; }\n",
         "(2) " + message(1, "int (2 bytes)", "definition in line 3", "long (4 bytes)")},
        {f + "later((unsigned char)i); }\nint later(unsigned a) { return a; }\n",
         "(2) " + message(1, "unsigned char (1 byte)", "definition in line 3", "unsigned int (2 bytes)")},
        {f + "later((short)i); }\nint later(a) char a; { return a; }\n",
         "(2) " + message(1, "int (2 bytes)", "definition in line 3", "char (1 byte)")},
        {f + "later(3); }\nint later(char a) { return a; }\n",
         "(2) " + message(1, "int (2 bytes)", "definition in line 3", "char (1 byte)")},
        {f + "later(l); }\nint later(float a) { return (int)a; }\n",
         "(2) " + message(1, "long (4 bytes)", "definition in line 3", "float (4 bytes)")},
        {f + "later(d); }\nint later(long a) { return (int)a; }\n",
         "(2) " + message(1, "double (4 bytes)", "definition in line 3", "long (4 bytes)")},
        {f + "later(1); }\nint later(double a) { return (int)a; }\n",
         "(2) " + message(1, "int (2 bytes)", "definition in line 3", "double (4 bytes)")},
        {f + "later(p); }\nint later(long a) { return (int)a; }\n",
         "(2) " + message(1, "a pointer (2 bytes)", "definition in line 3", "long (4 bytes)")},
        {f + "later(s2); }\nstruct w { long a; };\nint later(struct w a) { return (int)a.a; }\n",
         "(2) " + message(1, "struct s (2 bytes)", "definition in line 4", "struct w (4 bytes)")},
        {f + "later(c, 4); }\nint later(int a, ...) { return a; }\n",
         "(2) " + message(1, "char (1 byte)", "definition in line 3", "int (2 bytes)")},
        {f + "later(c, 4); }\nint later(int a, int b);\n",
         "(2) " + message(1, "char (1 byte)", "prototype in line 3", "int (2 bytes)")},
        {f + "later(3); }\nint later(int a, int b) { return a; }\n",
         "(2) Error: Call of 'later' without prototype passes 1 argument, but the definition in line 3 takes 2" +
             mend},
    };
    for (const Case& c : refused) {
        // -w0 leaves only the errors under test in standard error.
        Compiled r = compile(c.source, {"-w0"});
        // The whole standard error must equal this single message; any other message fails the
        // case.
        EXPECT_EQ(r.err, "\"/src/t.c\" " + c.err) << c.source;
        // One error gives exit status 1 in each of these cases.
        EXPECT_EQ(r.rc, 1) << c.source;
    }
    // Arguments the function does not read are pushed and removed all the same.
    Compiled more = compile(f + "later(1, 2, 3); }\nint later(int a, int b) { return a + b; }\n", {"-w0"});
    EXPECT_EQ(more.err, "\"/src/t.c\" (2) Warning: Call of 'later' without prototype passes 3 arguments, but the "
                        "definition in line 3 takes 2" + mend);
    // A warning alone leaves the exit status at 0.
    EXPECT_EQ(more.rc, 0);
    // A definition with void parameters counts as taking 0, so one argument is again only a
    // warning.
    EXPECT_TRUE(has(compile(f + "later(1); }\nint later(void) { return 1; }\n", {"-w0"}).err,
                    "(2) Warning: Call of 'later' without prototype passes 1 argument, but the definition in line 3 "
                    "takes 0"));
    // Every call before the parameters are known is checked, each at its own
    // line; those after a prototype are converted.
    Compiled several = compile("int t(void) { char c = 1; return later(c, 2); }\n"
                               "int u(void) { return later(5, 2) + later((char *)0, 1); }\n"
                               "int v(void) { long n = 2; return later(n, 3); }\n"
                               "int later(int a, int b);\n"
                               "int w(void) { char c = 2; return later(c, 5); }\n"
                               "int later(int a, int b) { return a + b; }\n",
                               {"-w0"});
    // The messages come in line order, and they name the prototype, not the later definition, as
    // what takes the parameters.
    EXPECT_EQ(several.err, "\"/src/t.c\" (1) " + message(1, "char (1 byte)", "prototype in line 4", "int (2 bytes)") +
                               "\"/src/t.c\" (3) " + message(1, "long (4 bytes)", "prototype in line 4", "int (2 bytes)"));
    // Exit status 2, matching the two errors.
    EXPECT_EQ(several.rc, 2);
    // A call in a header is reported in the header.
    Compiled header = compile_files({{"/src/t.c", "# 1 \"inc.h\"\nint t(void) { char c = 3; return later(c); }\n"
                                             "# 2 \"t.c\"\nint later(int a) { return a; }\n"},
                                     {"/src/inc.h", "int t(void) { char c = 3; return later(c); }\n"}},
                                    {"-w0", "/src/t.c"});
    EXPECT_EQ(header.err, "\"/src/inc.h\" (1) " + message(1, "char (1 byte)", "definition in line 2", "int (2 bytes)"));
    // What the parameter reads as it was pushed.
    for (const char* quiet : {"later(3, 4); }\nint later(int a, int b)", "later('a', 4); }\nint later(int a, int b)",
                              "later(p, i); }\nint later(int *a, int b)", "later(p, 0); }\nint later(int a, char *b)",
                              "later(i, p); }\nint later(int *a, unsigned b)", "later(l, 7L); }\nint later(long a, long b)",
                              "later(3UL); }\nint later(long a)", "later((float)d); }\nint later(double a)",
                              "later(d, 1.5); }\nint later(float a, float b)", "later(c, 4); }\nint later(char a, int b)",
                              "later(c, 4); }\nint later(a, b) char a; int b;",
                              "later((unsigned char)c); }\nint later(char a)", "later((short)i); }\nint later(int a)",
                              "later(s2); }\nint later(struct s a)", "later(t); }\nint later(int (*g)(void))",
                              "later(&s2.a); }\nint later(char a[])", "later(c, 4, 5); }\nint later(char a, ...)"}) {
        // Each quiet text closes t's call and starts a definition; this adds its body.
        Compiled r = compile(f + quiet + " { return 1; }\n", {"-w0"});
        // Every message of this check mentions "prototype", so its absence shows that no call was
        // flagged.
        EXPECT_FALSE(has(r.err, "prototype")) << quiet << "\n" << r.err;
        EXPECT_EQ(r.rc, 0) << quiet;
    }
    // A function defined without parameters, or only elsewhere, has nothing to check.
    EXPECT_EQ(compile("int later() { return 1; }\n" + f + "later(c); }\nint later();\n", {"-w0"}).err, "");
    // A function only declared extern, never defined here, is never checked.
    EXPECT_EQ(compile(f + "later(c); }\nextern int later();\n", {"-w0"}).err, "");
}

TEST(TcxQuietCases, KeptQuirksOfNameLookup) {
    // Blanks and newlines before '(' still make a call of an unknown name; a comment does not.
    EXPECT_EQ(compile("int g1;\nvoid t(void)\n{\n    g1 = nosuch\n\t (1);\n    g1 = other/* c */(1);\n}\n",
                      {"-w6"}).err,
              "\"/src/t.c\" (4) Warning: Function 'nosuch' implicitly declared 'int'\n"
              "\"/src/t.c\" (6) Error: Undefined identifier 'other'\n"
              "\"/src/t.c\" (6) Error: Expression expected\n");
    // An extern declared in a block stays visible after the block.
    Compiled c = compile("void f(void) { extern int e; e = 1; }\nint g(void) { return e; }\n", {"-w6"});
    // The block-scope extern declaration must serve g, so no undefined-identifier error may
    // appear.
    EXPECT_EQ(c.err, "");
    // The output must show g loading the external _e, which proves the name resolved to the same
    // object.
    EXPECT_NE(c.out.find("\tLDD\t_e\n"), std::string::npos) << c.out;
}

// A write of a const object is refused wherever it stands in the
// expression, by every assignment operator and by ++ and -- of both forms.
TEST(TcxConst, WritesOfConstantsAreRefusedInsideLargerExpressions) {
    const char* decls = "const int cx = 1; const int ca[3] = {1, 2, 3}; struct T { const int a; int b; } s = {1, 2};\n"
                        "int y; int h(int v);\nvoid t(void)\n{\n";
    // Each write of a const object is buried in a larger expression: as an operand, as an
    // argument, in a condition, in the last operand of a conditional, after a comma, or under a
    // cast. Array elements and const members count as well as plain objects.
    for (const char* bad : {"y = cx++;", "y = cx++ + 1;", "y = 2 * cx++;", "y += ca[1]-- + 0;", "y = 2 + --s.a;",
                            "y = 2 * ++cx;", "y = (cx = 3) + 1;", "y = h(cx--);", "if (ca[0]++) y = 1;",
                            "y = y ? 1 : -s.a++;", "cx *= 2;", "y = (cx |= 1);", "ca[1] <<= 1;", "s.a /= 2;",
                            "y = (s.a %= 2) + 1;", "y = 1, cx ^= 1;", "y = (int)(cx += 1);"}) {
        Compiled c = compile(std::string(decls) + bad + "\n}\n");
        // Exactly one error, so the write is reported once and nothing else on the line adds a
        // message.
        EXPECT_EQ(c.err, "\"/src/t.c\" (5) Error: l-value is declared constant\n") << bad;
        EXPECT_NE(c.rc, 0) << bad;
        // No code for t may be written once the write is refused.
        EXPECT_FALSE(has(c.out, "_t:")) << bad << "\n" << c.out;
    }
}

// A cast yields a value: its qualifiers do not make its operand constant,
// and the value is no object to assign to; nor is a member of a structure
// that is only a value.
TEST(TcxConst, QualifiedCastsOfWritesAreValues) {
    const char* decls = "int x; long y; int r; unsigned char c; int *p; const int cx = 4;\n"
                        "struct S { int m; int n; } s1, s2, *ps = &s1; struct S get(void);\nvoid t(void)\n{\n";
    // Each qualified cast is only read, so nothing is written through it. get().m and (s1 = s2).n
    // read members of structure values, and writes through ps and &s1 reach real objects.
    for (const char* ok : {"r = (const int)(x = 5);", "y = (const long)(y = 70000L);", "r = (const int)(x += 2);",
                           "r = (const int)x++;", "r = (volatile int)(x = 3);", "r = (const volatile char)--c;",
                           "p = (int * const)(p = &x);", "r = (const int)(cx + 1);", "(const void)(x = 1);",
                           "r = get().m + (s1 = s2).n;", "ps->m = 1;", "(*ps).n++;", "r = ++(&s1)->m;"}) {
        Compiled c = compile(std::string(decls) + ok + "\n}\n");
        EXPECT_EQ(c.err, "") << ok;
        EXPECT_EQ(c.rc, 0) << ok;
    }
    for (const char* bad : {"(int)x = 5;", "(const int)x = 5;", "(long)y += 1;", "((char)c)++;", "--(int)x;",
                            "r = &(int)x != 0;", "get().m = 1;", "(s1 = s2).m = 5;", "get().n++;",
                            "r = --(s1 = s2).m;"}) {
        Compiled c = compile(std::string(decls) + bad + "\n}\n");
        EXPECT_EQ(c.err, "\"/src/t.c\" (5) Error: Lvalue required\n") << bad;
    }
}

// Assigning a whole structure or union writes each member: one with a const
// member at any depth is no modifiable object.
TEST(TcxConst, AggregatesWithConstMembersAreNotAssigned) {
    const char* decls =
        "struct S { const int a; int b; } s1 = {1, 2}, s2 = {3, 4}, arr[2], *ps = &s1;\n"
        "struct U { struct S in; int c; } u1, u2; union N { const int k; long l; } n1, n2;\n"
        "struct A { const char name[4]; int n; } a1, a2; struct P { const int *p; int n; } p1, p2;\n"
        "struct B { const unsigned f : 3; unsigned g : 3; } b; struct D { struct A in[2]; } d1, d2;\n"
        "int y; struct S get(void); void take(struct S v);\nvoid t(void)\n{\n";
    // Whole assignments of a type with a const member at any depth are refused, as is a direct
    // write of the const bitfield b.f. Pointers and array elements count too, as do results of
    // calls or of other assignments.
    for (const char* bad : {"s1 = s2;", "*ps = s2;", "ps[1] = s1;", "arr[0] = s2;", "u1 = u2;", "u1.in = s1;",
                            "n1 = n2;", "a1 = a2;", "d1 = d2;", "b.f = 1;", "y = (s1 = s2).b;", "s1 = get();"}) {
        Compiled c = compile(std::string(decls) + bad + "\n}\n");
        EXPECT_EQ(c.err, "\"/src/t.c\" (8) Error: l-value is declared constant\n") << bad;
    }
    // Its other members, pointers to const data and initialisation stay allowed.
    for (const char* ok : {"s1.b = 3;", "p1 = p2;", "b.g = 1;", "u1.c = 2;", "n1.l = 5L;", "ps = &s2;",
                           "y = s1.a + ps->a;", "take(s1);", "{ struct S s3 = {5, 6}; y = s3.a; }",
                           "{ static struct S s4 = {7, 8}; y = s4.b; }", "{ struct U u3 = {{1, 2}, 3}; y = u3.c; }"}) {
        // Writes of non-const members, of a structure holding only a pointer to const, of the
        // pointer ps, and by-value passing and initialisation of such structures must all compile
        // with no message.
        Compiled c = compile(std::string(decls) + ok + "\n}\n");
        EXPECT_EQ(c.err, "") << ok;
        EXPECT_EQ(c.rc, 0) << ok;
    }
}

// A label is no nesting: 257 case labels on one statement (C89's minimum
// for a switch), a run of goto labels, and switches nested to the limit of
// 200 compile and run right.
TEST(TcxLabels, RunsOfLabelsAreNoNesting) {
    std::string cases, labels, open, close;
    // Case values 0, 3, ..., 768 (256 times 3), so dispatch(768) and dispatch(300) match, while
    // 769, 301 and -3 fall to default.
    for (int i = 0; i < 257; ++i) cases += "case " + std::to_string(i * 3) + ": ";
    // Labels l0 to l299 all stand before one statement; jump enters at l150 or falls through all
    // of them.
    for (int i = 0; i < 300; ++i) labels += "l" + std::to_string(i) + ": ";
    // Each level opens a switch whose only case is 1. nested(1) reaches "return 7" at the two
    // hundredth level; nested(2) matches no case at the outermost level and falls through to
    // "return 0".
    for (int i = 0; i < 200; ++i) {
        open += "switch (v) { case 1: ";
        close += " }";
    }
    // Expected values: jump(4) jumps to l150 and returns 4 + 1 = 5, and jump(0) sets v to 10 and
    // returns 11. Each expect call carries an id from 1 to 10, and main returns finish(). Every
    // check must pass for the program to print the "ok" line tested below.
    std::string program =
        "void init_io(void);\nvoid expect(int got, int want, int id);\nint finish(void);\n"
        "int dispatch(int v)\n{\n    switch (v) { " + cases + "return 1; default: return 0; }\n}\n"
        "int nested(int v)\n{\n    " + open + "return 7;" + close + "\n    return 0;\n}\n"
        "int jump(int v)\n{\n    if (v) goto l150;\n    v = 10;\n" + labels + "return v + 1;\n}\n"
        "int main(void)\n{\n    init_io();\n"
        "    expect(dispatch(0), 1, 1);\n    expect(dispatch(768), 1, 2);\n    expect(dispatch(769), 0, 3);\n"
        "    expect(dispatch(-3), 0, 4);\n    expect(dispatch(300), 1, 5);\n    expect(dispatch(301), 0, 6);\n"
        "    expect(nested(1), 7, 7);\n    expect(nested(2), 0, 8);\n"
        "    expect(jump(4), 5, 9);\n    expect(jump(0), 11, 10);\n"
        "    return finish();\n}\n";
    Tools tools;
    // start takes the name "tcxlabels"; on failure tools.error holds the reason.
    ASSERT_TRUE(tools.start("tcxlabels")) << tools.error;
    // The program is written as prog.c in the tools' directory.
    std::ofstream(tools.dir / "prog.c") << program;
    // The same program must build and run with the plain, optimised, debug and debug-optimised
    // option sets.
    for (const char* opts : {"", "-O", "-g", "-g -O"}) {
        std::string out;
        ASSERT_TRUE(tools.build_and_run(opts, out)) << tools.error;
        EXPECT_EQ(out, "ok\n") << "options '" << opts << "'";
    }
    // finish is told whether any expectation in this test has failed.
    tools.finish(::testing::Test::HasFailure());
}

// The compiler echoes each source line as a comment: a line longer than
// the assembler reads at once (an initialiser or an expression of 5,000
// characters) still assembles, through cpp as in a build.
TEST(TcxEcho, LongSourceLinesAssemble) {
    std::string table = "int tab[] = {0", sum = "long total(void) { return 0L";
    // Elements run 0 to 1199, and 12345 is appended, so tab has 1201 ints. With 2-byte ints sizeof
    // tab is 2402, tab[1200] is 12345, and total() returns 1 + ... + 1199 = 1199 times 1200 over 2
    // = 719400.
    for (int i = 1; i < 1200; ++i) {
        table += "," + std::to_string(i);
        sum += "+" + std::to_string(i);
    }
    // The comment adds two bytes above 0x7F and 2000 'x' characters, so the line also carries
    // non-ASCII bytes that the echo must keep.
    table += ", 12345}; /* \xc3\xa9" + std::string(2000, 'x') + " */\n";
    sum += "; }\n";
    // Guards the premise: the line must exceed 5000 characters or the test proves nothing.
    ASSERT_GT(table.size(), 5000u);
    std::string program =
        "void init_io(void);\nvoid expect(int got, int want, int id);\nint finish(void);\n" + table + sum +
        "int main(void)\n{\n    init_io();\n    expect(tab[0] + tab[1199], 1199, 1);\n"
        "    expect(tab[1200], 12345, 2);\n    expect(sizeof tab, 2402, 3);\n"
        "    expect(total() == 719400L, 1, 4);\n    return finish();\n}\n";
    Tools tools;
    ASSERT_TRUE(tools.start("tcxecho")) << tools.error;
    std::ofstream(tools.dir / "long.c") << program;
    // cpp reads long.c and writes prog.c, the file that build_and_run builds afterwards.
    ASSERT_TRUE(tools.run("'" + tools.bin.string() + "/cpp' long.c prog.c")) << tools.error;
    // The long line must assemble and run correctly plain, optimised and with debug information.
    for (const char* opts : {"", "-O", "-g"}) {
        std::string out;
        ASSERT_TRUE(tools.build_and_run(opts, out)) << tools.error;
        EXPECT_EQ(out, "ok\n") << "options '" << opts << "'";
    }
    // Each piece of the line is a comment of its own, every byte kept.
    ASSERT_TRUE(tools.run("'" + tools.bin.string() + "/tcx09' prog.c prog.s09")) << tools.error;
    std::string text = read_whole(tools.dir / "prog.s09"), echoed;
    std::istringstream lines(text);
    bool in_table = false;
    for (std::string line; std::getline(lines, line);) {
        // No line of assembler text may exceed 4093 characters.
        EXPECT_LE(line.size(), 4093u);
        // The echo of the table starts at a comment line with " | int tab[]" at column 7. It goes
        // on through lines starting with ";       | ", and any other line ends it. Both prefixes
        // are ten characters, so substr(10) leaves only source text.
        if (line.rfind("; ", 0) == 0 && line.find(" | int tab[]") == 7) in_table = true;
        else if (line.rfind(";       | ", 0) != 0) in_table = false;
        // Continuation lines are joined with nothing between them, so the pieces rebuild the line
        // only if no byte was added or lost at a break.
        if (in_table) echoed += line.substr(10);
    }
    // The joined echo plus a newline must equal the source line byte for byte, the two non-ASCII
    // bytes and the 2000 'x' characters included.
    EXPECT_TRUE(echoed + "\n" == table) << echoed.size() << " bytes echoed";
    tools.finish(::testing::Test::HasFailure());
}

// A cast to a pointer to a non-const type makes a modifiable lvalue of a
// const object ('*(int *)&k'): writing the object so is undefined only when
// it runs. The write without such a cast stays refused.
TEST(TcxConst, WritesThroughACastPointerCompile) {
    const char* decls = "const int cx = 1; const long cl = 2; struct T { const int a; int b; } s = {1, 2};\n"
                        "const struct T cs = {3, 4}; int y;\nvoid t(void)\n{\n    const int lk = 5;\n";
    // Each form writes a const object through a pointer cast to a non-const type: by assignment,
    // ++ and --, compound assignment, indexing and the arrow operator. Targets include a global, a
    // local, a long and a struct member.
    for (const char* ok : {"*(int *)&cx = 5;", "(*(int *)&cx)++;", "--*(int *)&lk;", "*(long *)&cl += 70000L;",
                           "((int *)&cx)[0] = 6;", "y = (*(int *)&s.a = 7) + 1;", "((struct T *)&cs)->b = 8;",
                           "*(char *)&lk |= 1;"}) {
        // Both the plain and the optimised compilation must accept every form.
        for (const std::vector<std::string>& opts : {std::vector<std::string>{}, {"-O"}}) {
            // The "y = lk;" that follows reads lk after the write, so the optimised compilation
            // also has a later use of the object.
            Compiled c = compile(std::string(decls) + ok + "\ny = lk;\n}\n", opts);
            EXPECT_EQ(c.err, "") << ok << " " << opts.size();
            EXPECT_EQ(c.rc, 0) << ok;
            // Neither compilation may print an internal error into the output.
            EXPECT_FALSE(has(c.out, "Internal Error")) << ok << "\n" << c.out;
        }
    }
    for (const char* bad : {"*(const int *)&cx = 5;", "*&cx = 5;", "lk = 6;", "*(const long *)&cl += 1;",
                            "((const struct T *)&cs)->b = 8;", "(*&s).a = 2;"}) {
        Compiled c = compile(std::string(decls) + bad + "\n}\n");
        EXPECT_EQ(c.err, "\"/src/t.c\" (6) Error: l-value is declared constant\n") << bad;
    }
}

// Unary + gives the operand's promoted value: no object to assign to,
// step or take the address of.
TEST(TcxUnaryPlus, IsAPromotedValue) {
    const char* decls = "int a; char c; long l; float f; int *p; int y;\nvoid t(void)\n{\n";
    // Assignment, ++ and -- of both forms, compound assignment and & of a unary plus are all
    // refused, for char, int, long, float and pointer operands.
    for (const char* bad : {"+a = 3;", "(+a)++;", "++(+a);", "(void)&+a;", "+c = 1;", "--+c;", "(+l) += 1;",
                            "+f = 1;", "+p = p;"}) {
        Compiled c = compile(std::string(decls) + bad + "\n}\n");
        EXPECT_EQ(c.err, "\"/src/t.c\" (4) Error: Lvalue required\n") << bad;
        EXPECT_NE(c.rc, 0) << bad;
    }
}

// The forms accepted above compute what C says, plain and optimised.
TEST(TcxConst, AcceptedFormsComputeTheirValues) {
    // Worked values: c = 200, --c gives 199, which cast to char reads as 199 - 256 = -57 while c
    // keeps 199. +c has the size of int (2) and +c + +c is 400, not wrapped to a char. sizeof(+sc)
    // + sizeof(+y) + sizeof(+fl) is 2 + 4 + 4 = 10. y becomes 70000 - 5 + 1 = 69996, and cl
    // becomes 2 + 70000. Reads through volatile pointers fetch the objects after their writes
    // through casts.
    const char* program =
        "void init_io(void);\nvoid expect(int got, int want, int id);\nint finish(void);\n"
        "struct S { const int a; int b; };\nstruct U { struct S in; int c; };\n"
        "int x; long y; int r; unsigned char c; int *p; signed char sc; float fl;\n"
        "int main(void)\n{\n    const int ck = 7;\n    const long cl = 2;\n"
        "    struct S s = {1, 2};\n    struct U u = {{3, 4}, 5};\n    init_io();\n"
        "    r = (const int)(x = 5);\n    expect(r, 5, 1);\n    expect(x, 5, 2);\n"
        "    y = (const long)(y = 70000L);\n    expect(y == 70000L, 1, 3);\n"
        "    r = (const int)(x += 2);\n    expect(r, 7, 4);\n    expect(x, 7, 5);\n"
        "    r = (const int)x++;\n    expect(r, 7, 6);\n    expect(x, 8, 7);\n"
        "    r = (volatile int)(x = 3);\n    expect(r + x, 6, 8);\n"
        "    c = 200;\n    r = (const volatile char)--c;\n    expect(r, -57, 9);\n    expect(c, 199, 10);\n"
        "    p = (int * const)(p = &x);\n    expect(*p, 3, 11);\n"
        "    y = (volatile long)(y -= 5) + 1;\n    expect(y == 69996L, 1, 12);\n"
        "    s.b = s.a + 10;\n    expect(s.b, 11, 13);\n    expect(u.in.a + u.in.b + u.c, 12, 14);\n"
        "    *(int *)&s.a = 21;\n    expect(*(volatile int *)&s.a, 21, 15);\n"
        "    (*(int *)&ck)++;\n    expect(*(volatile int *)&ck, 8, 16);\n"
        "    ((long *)&cl)[0] += 70000L;\n    expect(*(volatile long *)&cl == 70002L, 1, 17);\n"
        "    c = 200;\n    expect(sizeof(+c), 2, 18);\n    expect(+c + +c, 400, 19);\n"
        "    sc = -3;\n    expect(+sc, -3, 20);\n    expect(sizeof(+sc) + sizeof(+y) + sizeof(+fl), 10, 21);\n"
        "    return finish();\n}\n";
    Tools tools;
    ASSERT_TRUE(tools.start("tcxconst")) << tools.error;
    std::ofstream(tools.dir / "prog.c") << program;
    // The optimised build must compute the same values as the plain one.
    for (const char* opts : {"", "-O"}) {
        std::string out;
        ASSERT_TRUE(tools.build_and_run(opts, out)) << tools.error;
        EXPECT_EQ(out, "ok\n") << "options '" << opts << "'";
    }
    tools.finish(::testing::Test::HasFailure());
}

TEST(TcxQuietCases, ConstIsJudgedByTheObjectWritten) {
    const char* decls =
        "struct S { int m; unsigned b : 4; };\n"
        "int g; int * const p = &g; const int *q; const int ca[3] = {1, 2, 3};\n"
        "const struct S cs = {1, 2}; const struct S *ps; struct S * const sp = 0;\n";
    auto err = [&](const std::string& stmt) {
        return compile(std::string(decls) + "void t(void)\n{\n" + stmt + "\n}\n").err;
    };
    // The single line every refused statement must produce.
    const std::string refused = "\"/src/t.c\" (6) Error: l-value is declared constant\n";
    // a const pointer to data that is not const: the data is written, the pointer is not
    for (const char* ok : {"*p = 7;", "p[1] = 3;", "*p += 1;", "(*p)++;", "--*p;", "q = &g;", "q++;", "ps = 0;",
                           "sp->m = 2;", "sp->b = 1;", "g = *q;"})
        EXPECT_EQ(err(ok), "") << ok;
    // Refused: writes of the const pointers p and sp themselves, of data reached through q and ps,
    // and of elements or members of ca and cs, bitfield cs.b included.
    for (const char* bad : {"p = 0;", "p++;", "*q = 1;", "q[2] += 1;", "ca[1] = 2;", "cs.m = 2;", "cs.b = 1;",
                            "ps->m = 2;", "ps->m++;", "sp = 0;"})
        EXPECT_EQ(err(bad), refused) << bad;
    // A member declaration's qualifiers are its own: they pass neither to
    // the next member nor to or from the declaration the structure is in.
    decls = "struct M { const int a; int b; } m; struct N { const int k; } n;\n"
            "const struct C { int a; } c = {1}; struct C d;\n"
            "struct V { volatile int v; int w; } vw; struct V2 { int x; } const cv = {2};\n";
    // b follows a const member, d shares a type tag with the const object c, and w follows a
    // volatile member; none of them may inherit const.
    for (const char* ok : {"m.b = 1;", "d.a = 1;", "vw.w = 2;"})
        EXPECT_EQ(err(ok), "") << ok;
    // Refused: const members of otherwise writable structures, and members of objects declared
    // const before or after the structure type.
    for (const char* bad : {"m.a = 1;", "n.k = 1;", "c.a = 1;", "cv.x = 1;"})
        EXPECT_EQ(err(bad), refused) << bad;
}

// An error in first suppresses the code of every function after it but not the data: _data must
// still be written, while _first and _later are absent.
TEST(TcxFunctions, AnErrorStopsCodeForEveryLaterFunction) {
    // The only error is the undefined nosuch in first; later is error-free.
    Compiled c = compile("int first(void) { return nosuch; }\nint later(void) { return 1; }\nint data = 3;\n");
    EXPECT_EQ(c.rc, 2);
    EXPECT_EQ(c.out.find("_first:"), std::string::npos);
    EXPECT_EQ(c.out.find("_later:"), std::string::npos);
    EXPECT_NE(c.out.find("_data:"), std::string::npos);
}

TEST(TcxFunctions, UnusedObjectsAreReportedOnlyWithoutErrors) {
    EXPECT_EQ(compile("void t(int p)\n{\n    int a;\n}\n", {"-w6"}).err,
              "\"/src/t.c\" (1) Warning: Parameter 'p' not used\n"
              "\"/src/t.c\" (3) Warning: Variable 'a' not used\n");
    // Standard error must be exactly the two errors: neither unused warning may appear, though p
    // and a are still unused.
    EXPECT_EQ(compile("void t(int p)\n{\n    int a;\n    nosuch = 1;\n}\n", {"-w6"}).err,
              "\"/src/t.c\" (4) Error: Undefined identifier 'nosuch'\n"
              "\"/src/t.c\" (4) Error: Expression expected\n");
}

TEST(TcxFunctions, EndOfInputInsideABodyExitsOne) {
    // Input ends inside an open while loop; the exit status must be 1 with an unexpected end of
    // file reported.
    Compiled c = compile("void t(void)\n{\n    while (1) {\n");
    EXPECT_EQ(c.rc, 1);
    EXPECT_NE(c.err.find("Unexpected end of file"), std::string::npos);
    // the end reached while error recovery repeats the line's last error
    for (const char* text : {"int f(void) { do x; while", "int f(void) { x; if", "int f(void) { x; while (x"}) {
        c = compile(text);
        // The exit status must be 1 in each case, just as for the clean end of input above.
        EXPECT_EQ(c.rc, 1) << text << "\n" << c.err;
        // The end of file must be reported as an error in its own right.
        EXPECT_NE(c.err.find("Error: Unexpected end of file\n"), std::string::npos) << text << "\n" << c.err;
    }
}

// Long operator chains build deep trees: a usual length compiles, an
// absurd one stops with an error instead of exhausting the stack.
TEST(TcxFunctions, LongOperatorChains) {
    // Returns head, then link repeated n times, then tail. For example, chain("a", "+a", 2, ";")
    // gives "a+a+a;".
    auto chain = [](const std::string& head, const std::string& link, int n, const std::string& tail) {
        std::string t = head;
        for (int i = 0; i < n; ++i) t += link;
        return t + tail;
    };
    const std::string node = "struct N { struct N *n; int v; };\n";
    // 1000 additions, 1000 logical ands and 1000 member steps must compile with exit status 0.
    Compiled c = compile(chain("int f(int a) { return a", "+a", 1000, "; }\n"));
    EXPECT_EQ(c.rc, 0) << c.err;
    c = compile(chain("long f(long a) { return a", "&&a", 1000, "; }\n"));
    EXPECT_EQ(c.rc, 0) << c.err;
    c = compile(chain(node + "int f(struct N *p) { return p", "->n", 1000, "->v; }\n"));
    EXPECT_EQ(c.rc, 0) << c.err;
    // Runs of prefixes, of assignments and of conditionals in the last
    // operand are chains too.
    c = compile(chain("int f(int a) { return ", "- ", 1000, "a; }\n"));
    EXPECT_EQ(c.rc, 0) << c.err;
    c = compile(chain("long f(int a) { return ", "(long)(int)", 1000, "a; }\n"));
    EXPECT_EQ(c.rc, 0) << c.err;
    c = compile(chain("int f(int a) { int b; return ", "b = ", 1000, "a; }\n"));
    EXPECT_EQ(c.rc, 0) << c.err;
    c = compile(chain("int f(int a) { return ", "a ? 1 : ", 1000, "a; }\n"));
    EXPECT_EQ(c.rc, 0) << c.err;
    // Each text repeats its link 40000 times, four times the limit of 10000 operands named in the
    // expected message.
    for (const std::string& text : {chain("int f(int a) { return a", "+a", 40000, "; }\n"),
                                    chain("int f(int a) { return a", "&&a", 40000, "; }\n"),
                                    chain(node + "int f(struct N *p) { return p", "->n", 40000, "->v; }\n"),
                                    chain("int f(int a) { return ", "~", 40000, "a; }\n"),
                                    chain("int f(int a) { return ", "(char)(int)", 40000, "a; }\n"),
                                    chain("int f(int a) { int b; return ", "b = ", 40000, "a; }\n"),
                                    chain("int f(int a) { return ", "a ? 1 : ", 40000, "a; }\n")}) {
        c = compile(text);
        // A non-zero exit status shows the over-long expression stopped compilation instead of
        // crashing.
        EXPECT_NE(c.rc, 0);
        // Only the first 300 characters of standard error are printed on failure, since it may be
        // long.
        EXPECT_NE(c.err.find("Error: Expression longer than the compiler's limit of 10000 operands\n"),
                  std::string::npos)
            << c.err.substr(0, 300);
    }
}

TEST(TcxFunctions, StringsOfEachFunctionAreWrittenOnce) {
    // Both functions return the same literal "same".
    Compiled c = compile("char *a(void) { return \"same\"; }\nchar *b(void) { return \"same\"; }\n");
    // The literal's data line is found by its FCS directive.
    size_t first = c.out.find("FCS\t\"same\"");
    ASSERT_NE(first, std::string::npos) << c.out;
    // Searching again after the first occurrence must find nothing, so "same" is written once for
    // the two functions.
    EXPECT_EQ(c.out.find("FCS\t\"same\"", first + 1), std::string::npos) << c.out;
}

TEST(TcxFunctions, LiteralsEqualToAFunctionNameAreWritten) {
    // The literals "main" and "f" spell the names of defined functions, and __func__ in g gives
    // "g"; each must still be written as string data.
    Compiled c = compile("int puts(char *s);\nvoid main(void) { puts(\"main\"); }\n"
                         "void f(void) { }\nvoid g(void) { puts(\"f\"); puts(__func__); }\n");
    // The program must compile without error before its output is inspected.
    EXPECT_EQ(c.rc, 0) << c.err;
    EXPECT_NE(c.out.find("FCS\t\"main\""), std::string::npos) << c.out;
    EXPECT_NE(c.out.find("FCS\t\"f\""), std::string::npos) << c.out;
    EXPECT_NE(c.out.find("FCS\t\"g\""), std::string::npos) << c.out;
}

TEST(TcxFunctions, AutomaticImagesGoToRodataForArraysAndCodeForStructures) {
    // The array a and the structure s both have initialisers of automatic storage.
    Compiled c = compile("struct p { int x, y; };\nvoid f(void)\n{\n    int a[2] = {1, 2};\n    struct p s = {3, 4};\n"
                         "    a[0] = s.x;\n}\n");
    // Only an error-free compilation is inspected.
    EXPECT_EQ(c.rc, 0) << c.err;
    // Label 1 is the function's name string.
    size_t ro = c.out.find("\tSEGMENT\trodata\n_2:\n\tFDB\t$1,$2\n");
    // The structure's image {3, 4} must be written under label _3 in the text segment.
    size_t code = c.out.find("\tSEGMENT\ttext\n_3:\n\tFDB\t$3,$4\n");
    EXPECT_NE(ro, std::string::npos) << c.out;
    EXPECT_NE(code, std::string::npos) << c.out;
}

TEST(TcxNodes, LeavesSwapsAndValueEquality) {
    // An empty source is enough: the nodes are made by hand in the unit's translation unit.
    Unit u("");
    TranslationUnit& tu = u.tu;
    // The same value 5 in two constants typed int and long.
    Node* c5 = new_int_constant(tu, 5, &tu.builtin.int_);
    Node* c5b = new_int_constant(tu, 5, &tu.builtin.long_);
    // A frame address with offset -4, a leaf with no operands.
    Node* frame = new_node(tu, NodeKind::FrameAddr, nullptr, nullptr);
    frame->value = -4;
    // Two separate nodes with the same name g.
    Node* name = new_node(tu, NodeKind::NameAddr, nullptr, nullptr);
    name->name = "g";
    Node* name2 = new_node(tu, NodeKind::NameAddr, nullptr, nullptr);
    name2->name = "g";
    Node* load = new_node(tu, NodeKind::Load, name, nullptr);
    EXPECT_TRUE(is_leaf(c5));
    EXPECT_TRUE(is_leaf(frame));
    EXPECT_TRUE(is_leaf(name));
    EXPECT_FALSE(is_leaf(load));
    // Equal constants compare as the same value even though their types differ.
    EXPECT_TRUE(same_value(c5, c5b));
    // Separate name nodes compare equal by name.
    EXPECT_TRUE(same_value(name, name2));
    // A load of g is not the value of g's address.
    EXPECT_FALSE(same_value(name, load));
    Node* sum = new_node(tu, NodeKind::Add, name, c5);
    Node* sum_same = new_node(tu, NodeKind::Add, name, c5);
    Node* sum_copy = new_node(tu, NodeKind::Add, name2, c5b);
    // Both sums share the very same operand nodes, so they compare equal.
    EXPECT_TRUE(same_value(sum, sum_same));
    EXPECT_FALSE(same_value(sum, sum_copy));  // equal values, other records
    // Swapping exchanges left and right in place: after it, left is c5 and right is name.
    swap_operands(sum);
    EXPECT_EQ(sum->left, c5);
    EXPECT_EQ(sum->right, name);
}

TEST(TcxNodes, StatementsJoinInCodeOrder) {
    // The statement kinds collected in the order in which the join reports them.
    std::vector<StmtKind> seen;
    Unit u("int g;\nvoid f(void)\n{\n    if (g) g = 1; else { g = 2; }\n    while (g) switch (g) { case 1: break; }\n}\n");
    // For each function definition the hook joins its statement lists and records each statement's
    // kind.
    u.tu.function_hook = [&seen](const FunctionDef& f) {
        join_statement_lists(f.body, [&seen](Stmt* s) { seen.push_back(s->kind); });
        return false;
    };
    // Parsing the whole unit runs the hook for f.
    translation_unit(u.tu);
    // The outer body comes first, then each statement before the statements it contains: the if
    // before its two branches, and the while before its switch, the switch's braces, its case and
    // the break.
    std::vector<StmtKind> want = {StmtKind::Compound, StmtKind::If, StmtKind::Expr, StmtKind::Compound,
                                  StmtKind::Expr, StmtKind::While, StmtKind::Switch, StmtKind::Compound,
                                  StmtKind::Case, StmtKind::Break};
    EXPECT_EQ(seen, want);
}

// Names in the candidate lists of each function, as "register | others; ...".
std::string candidates_of(const std::string& source) {
    // Collects each function's candidate lists into one text.
    std::string seen;
    Unit u(source);
    // Register candidates are each followed by a blank, then "|", then the other candidates each
    // preceded by a blank. Functions are separated by "; ". For example, f with register r and g
    // with a and i give "r |; | a i".
    u.tu.function_hook = [&seen](const FunctionDef& f) {
        if (!seen.empty()) seen += "; ";
        for (const Symbol* s : f.register_candidates) seen += s->name + " ";
        seen += "|";
        for (const Symbol* s : f.other_candidates) seen += " " + s->name;
        return false;
    };
    // Parsing the unit calls the hook once per function definition, in file order.
    translation_unit(u.tu);
    return seen;
}

// In the first expectation, r, rp and inner are register candidates, and a, p, i, x, l and d are
// others in declaration order. s, v, t, st and ll are left out, which covers a struct parameter,
// an array, a struct local, a static and a long long.
TEST(TcxRegisterCandidates, ScalarAutosAndParametersAreListed) {
    // Arrays, structures, statics and long long are never candidates; pointers are.
    EXPECT_EQ(candidates_of("struct S { int m; };\n"
                            "int f(int a, char *p, struct S s)\n"
                            "{\n    register int r; register char *rp; int i; float x; long l;\n"
                            "    int v[4]; struct S t; static int st; long long ll;\n"
                            "    { register unsigned char inner; double d; }\n"
                            "    return 0;\n}\n"),
              "r rp inner | a p i x l d");
    // Each function starts with empty lists.
    EXPECT_EQ(candidates_of("void f(void) { register int r; }\nvoid g(int a) { int i; }\n"), "r |; | a i");
}

// A register parameter is a register candidate whether it is declared in a prototype form or in an
// old-style declaration list.
TEST(TcxRegisterCandidates, RegisterParametersOfBothFormsAreRegisterCandidates) {
    // a is declared register in the prototype form, and b is only an ordinary candidate.
    EXPECT_EQ(candidates_of("int f(register int a, int b) { return a + b; }\n"), "a | b");
    // The same result for the old-style declaration list.
    EXPECT_EQ(candidates_of("int f(a, b) register int a; int b; { return a + b; }\n"), "a | b");
    // A __pascal function binds its parameters last first.
    EXPECT_EQ(candidates_of("int __pascal f(int a, register int b, int c) { return a; }\n"), "b | c a");
    // `register` is no part of a parameter's type: prototypes and definitions still agree.
    EXPECT_EQ(compile("int f(register int a);\nint f(int a) { return a; }\n"
                      "int g(int b);\nint g(register int b) { return b; }\n", {"-w6"}).err,
              "");
    // Taking the address of a register parameter stays an error.
    Compiled c = compile("int f(register int a) { int *p = &a; return *p; }\n");
    EXPECT_NE(c.err.find("(1) Error: Illegal operator on register variable 'a'"), std::string::npos) << c.err;
}

// Taking the address of a candidate drops it from its list.
TEST(TcxRegisterCandidates, TakingTheAddressRemovesACandidate) {
    // &i, &b and &j (twice) drop i, b and j, leaving a and p. There is no register candidate, so
    // nothing stands before "|".
    EXPECT_EQ(candidates_of("int f(int a, int b)\n{\n    int i, j; int *p;\n"
                            "    p = &i; p = &b; p = &j; p = &j;\n    return *p + a;\n}\n"),
              "| a p");
    // Use without '&', sizeof and a later block's '&' of another object of the same name.
    EXPECT_EQ(candidates_of("int f(void)\n{\n    int i; int *q;\n    i = sizeof i;\n"
                            "    { int i; q = &i; }\n    return i + *q;\n}\n"),
              "| i q");
}

// The register list keeps 20 names and the other list 100, so r21, r22, o101 and o102 are left
// out.
TEST(TcxRegisterCandidates, ListsBeyondTheirLimitsIgnoreTheExtraCandidates) {
    std::string regs, others, want_regs, want_others;
    // 22 register ints: r1 to r20 are expected, r21 and r22 are over the limit.
    for (int i = 1; i <= 22; ++i) {
        regs += "register int r" + std::to_string(i) + ";";
        if (i <= 20) want_regs += "r" + std::to_string(i) + " ";
    }
    // 102 plain ints: o1 to o100 are expected, each preceded by a blank.
    for (int i = 1; i <= 102; ++i) {
        others += "int o" + std::to_string(i) + ";";
        if (i <= 100) want_others += " o" + std::to_string(i);
    }
    // The expected text is the 20 register names, "|", then the 100 other names.
    EXPECT_EQ(candidates_of("void f(void) {" + regs + others + "}\n"), want_regs + "|" + want_others);
    // A freed place is not given to a candidate that was once left out.
    EXPECT_EQ(candidates_of("void f(void) {" + regs + "int *p = &r1; }\n").substr(0, 8), "r2 r3 r4");
    // Beyond the limit a register variable is still one: its address stays refused.
    Compiled c = compile("void f(void) {" + regs + "int *p = &r22; }\n");
    // So taking its address is still the register-variable error.
    EXPECT_NE(c.err.find("Error: Illegal operator on register variable 'r22'"), std::string::npos) << c.err;
}

}  // namespace
}  // namespace zun::tcx::test
