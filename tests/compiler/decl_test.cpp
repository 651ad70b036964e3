// Declarations seen through the unit's records: layouts, parameter lists,
// redeclarations and the checks at the end of the unit.
#include "harness.h"
#include "codegen/program_tools.h"

#include <gtest/gtest.h>

namespace zun::tcx::test {
namespace {

// Parses its source in the constructor, so each test reads the finished translation unit's records
// rather than driving the parser itself.
struct Parsed : Unit {
    explicit Parsed(const std::string& src) : Unit(src) { translation_unit(tu); }
    // Looks a name up in the file scope only, so block-scope symbols and struct tags are not found
    // here.
    Symbol* sym(const std::string& name) { return find_in(tu.file_scope, name); }
    // Struct, union and enum tags live in their own table; this returns the tag's type, or null
    // when the tag was never declared.
    Type* tag(const std::string& name) {
        Symbol* s = find_in(tu.tags, name);
        return s ? s->type : nullptr;
    }
    static Symbol* member(Type* t, const std::string& name) {
        // Members are walked from first along the newer links, so they come in declaration order;
        // a missing name gives null, and the callers below dereference it unchecked.
        for (Symbol* m = t->first; m; m = m->newer)
            if (m->name == name) return m;
        return nullptr;
    }
};

TEST(TcxDecl, StructAndUnionLayoutHasNoPadding) {
    // Offsets follow each other with no alignment gaps, which gives the sizes: char 1, int 2, long
    // 4, pointer 2 and float 4.
    Parsed p("struct s { char c; int i; long l; char *p; float f; };\nunion u { char c; long l; int a[3]; };\n");
    Type* s = p.tag("s");
    ASSERT_TRUE(s);
    // 1 + 2 + 4 + 2 + 4 = 13; a padded layout would give a larger size and later offsets.
    EXPECT_EQ(s->size, 13);
    EXPECT_EQ(Parsed::member(s, "c")->value, 0);
    EXPECT_EQ(Parsed::member(s, "i")->value, 1);
    EXPECT_EQ(Parsed::member(s, "l")->value, 3);
    EXPECT_EQ(Parsed::member(s, "p")->value, 7);
    EXPECT_EQ(Parsed::member(s, "f")->value, 9);
    Type* u = p.tag("u");
    // A union is as large as its largest member: int a[3] is 3 × 2 = 6 bytes, more than long's 4.
    EXPECT_EQ(u->size, 6);
    EXPECT_EQ(Parsed::member(u, "a")->value, 0);
    EXPECT_EQ(p.tu.errors, 0);
}

TEST(TcxDecl, BitfieldsShareUnitsUntilFull) {
    // The unnamed ': 0' field closes the unit in use, so e starts a fresh one.
    Parsed p("struct b { unsigned a : 3; unsigned b : 5; unsigned c : 10; unsigned : 0; unsigned e : 1; };\n"
             "struct c8 { char x; unsigned char d : 2; unsigned char d2 : 7; };\n");
    Type* b = p.tag("b");
    ASSERT_TRUE(b);
    // Each bitfield is checked on five points: the Bitfield kind, the byte offset of its unit, its
    // bit position, its width and the unit's size in bits.
    auto check = [&](Type* t, const char* name, int offset, int bit, int width, int unit) {
        Symbol* m = Parsed::member(t, name);
        ASSERT_TRUE(m) << name;
        EXPECT_EQ(m->type->kind, Kind::Bitfield) << name;
        EXPECT_EQ(m->value, offset) << name;
        EXPECT_EQ(m->type->bit_offset, bit) << name;
        EXPECT_EQ(m->type->bit_width, width) << name;
        EXPECT_EQ(m->type->unit_bits, unit) << name;
    };
    check(b, "a", 0, 0, 3, 16);
    // a takes bits 0 to 2, so b starts at bit 3 of the same 16-bit unit; together they fill 8
    // bits.
    check(b, "b", 0, 3, 5, 16);
    // c needs 10 bits, but only 8 are left (8 + 10 = 18 > 16), so it opens the next unit at byte
    // 2.
    check(b, "c", 2, 0, 10, 16);
    // The zero-width field ended c's unit, so e sits at byte 4 even though c left 6 bits free.
    check(b, "e", 4, 0, 1, 16);
    // The size is where the last unit ends, not the largest member.
    EXPECT_EQ(b->size, 6);
    Type* c8 = p.tag("c8");
    // Unsigned char fields use 8-bit units: d begins right after x, at byte 1.
    check(c8, "d", 1, 0, 2, 8);
    // 2 + 7 = 9 bits will not fit in one 8-bit unit, so d2 moves on to byte 2, which makes the
    // size 3.
    check(c8, "d2", 2, 0, 7, 8);
    EXPECT_EQ(c8->size, 3);
    EXPECT_EQ(p.tu.err, "");
}

TEST(TcxDecl, StructsCannotContainThemselves) {
    // The first struct contains itself directly and the second through an array; both get an
    // unknown size on their own line. The initializer for v then draws a second error.
    Compiled c = compile("struct s { char c; struct s in; } v = {1, {2}};\nstruct t { struct t a[2]; };\n");
    EXPECT_EQ(c.err,
              "\"/src/t.c\" (1) Error: Unknown type/operand size\n"
              "\"/src/t.c\" (1) Error: Too many initializers\n"
              "\"/src/t.c\" (2) Error: Unknown type/operand size\n");
}

TEST(TcxDecl, AbsurdNestingEndsWithAMessage) {
    // 5000 nested parentheses are far past the 200-level limit. The rfind at position 0 checks
    // that the limit message is the first thing written to err.
    Compiled c = compile("int x = " + std::string(5000, '(') + "1;\n");
    EXPECT_EQ(c.rc, 1);
    EXPECT_EQ(c.err.rfind("\"/src/t.c\" (1) Error: Nesting deeper than the compiler's limit of 200 levels", 0), 0u)
        << c.err;
    // Deep nesting inside a declarator, not only inside an expression, must also stop with the
    // limit message instead of overrunning the stack.
    Compiled d = compile("int " + std::string(5000, '*') + std::string(3000, '(') + "p;\n");
    EXPECT_NE(d.err.find("Nesting deeper than the compiler's limit"), std::string::npos);
}

TEST(TcxDecl, ArraysBeyondTheAddressSpace) {
    // 40000 ints take 80000 bytes, more than a 16-bit address space holds. 65535 chars still fit,
    // so ok draws no warning.
    Compiled c = compile("int big[40000];\nchar huge[0x7FFFFFFF][3];\nchar ok[65535];\n");
    EXPECT_EQ(c.err,
              "\"/src/t.c\" (1) Warning: array bound of 'big' overflow\n"
              "\"/src/t.c\" (2) Warning: array bound of 'huge' overflow\n");
    // An array whose bound overflows is still reserved, clamped to $FFFF bytes, the same amount as
    // the largest legal array.
    EXPECT_NE(c.out.find("_big:\tRMB\t$FFFF\n"), std::string::npos);
    EXPECT_NE(c.out.find("_ok:\tRMB\t$FFFF\n"), std::string::npos);
}

TEST(TcxDecl, BitfieldDiagnostics) {
    // A field of plain int is taken as unsigned, and says so with a warning.
    EXPECT_EQ(compile("struct x { int s : 3; };\n").err, "\"/src/t.c\" (1) Warning: Bitfields are unsigned\n");
    // Widths run from 1 to 16, the unit size: 17 is too wide, and 0 is refused when the field has
    // a name.
    EXPECT_EQ(compile("struct x { unsigned w : 17; };\n").err, "\"/src/t.c\" (1) Error: Illegal field width\n");
    EXPECT_EQ(compile("struct x { unsigned z : 0; };\n").err, "\"/src/t.c\" (1) Error: Illegal field width\n");
    // The conversion warning is expected here with -w6 given; the field then also gets the
    // unsigned warning that every int field gets.
    EXPECT_EQ(compile("struct x { float f : 3; };\n", {"-w6"}).err,
              "\"/src/t.c\" (1) Warning: Bit field implicitly converted to 'int'\n"
              "\"/src/t.c\" (1) Warning: Bitfields are unsigned\n");
    // A 16-bit field followed by a char member mixes unit sizes, which is refused.
    EXPECT_EQ(compile("struct x { unsigned a : 2; char c; };\n").err,
              "\"/src/t.c\" (1) Error: Bitfields must have the same size\n");
    EXPECT_EQ(compile("int f : 2;\n").err, "\"/src/t.c\" (1) Error: Field not allowed here\n");
}

TEST(TcxDecl, PrototypeParameters) {
    // This covers a variadic prototype, one with an explicit void list, an empty list and a
    // __pascal one.
    Parsed p("int f(int a, long b, ...);\nint g(void);\nint h();\nint __pascal pf(char c, int d);\n");
    Symbol* f = p.sym("f");
    ASSERT_TRUE(f);
    // A prototype at file scope, with no body, is recorded as Extern.
    EXPECT_EQ(f->sclass, StorageClass::Extern);
    Symbol* a = f->type->first;
    ASSERT_TRUE(a && a->newer && a->newer->newer);
    EXPECT_EQ(a->name, "a");
    // Parameter values are negative offsets: a (2 bytes) gets -2 and b, four bytes further on,
    // gets -6.
    EXPECT_EQ(a->value, -2);
    EXPECT_EQ(a->newer->value, -6);
    // The ellipsis is kept as a last, unnamed parameter of kind Ellipsis.
    EXPECT_EQ(a->newer->newer->type->kind, Kind::Ellipsis);
    EXPECT_EQ(a->newer->newer->name, "");
    // (void) gives one Void parameter, while () gives no list at all, so has_params is false only
    // for h.
    EXPECT_EQ(p.sym("g")->type->first->type->kind, Kind::Void);
    EXPECT_FALSE(p.sym("h")->type->has_params);
    // __pascal on the function marks its parameters through the pascal field.
    EXPECT_NE(p.sym("pf")->type->first->pascal, 0);
}

TEST(TcxDecl, OldStyleDefinitions) {
    Parsed p("int g(a, b) int a; long b; { return a + (int)b; }\nint h(q) { return q; }\n");
    Symbol* g = p.sym("g");
    ASSERT_TRUE(g);
    // A definition with a body is Global, not Extern, and carries the BodyGiven flag.
    EXPECT_EQ(g->sclass, StorageClass::Global);
    EXPECT_TRUE(g->flags & BodyGiven);
    Symbol* a = g->type->first;
    ASSERT_TRUE(a && a->newer);
    // Old-style parameters get the same offsets as prototyped ones: -2 and -6.
    EXPECT_EQ(a->value, -2);
    EXPECT_EQ(a->newer->type->kind, Kind::Long);
    EXPECT_EQ(a->newer->value, -6);
    EXPECT_EQ(p.tu.err, "\"/src/t.c\" (2) Warning: Argument 'q' implicitly declared 'int'\n");
}

TEST(TcxDecl, TooManyOldStyleParametersEndTheRun) {
    std::string src = "int f(";
    // This builds "p0,p1,...,p100", 101 names, one more than the list can take.
    for (int i = 0; i < 101; ++i) src += (i ? ",p" : "p") + std::to_string(i);
    src += ");\n";
    Compiled c = compile(src);
    // Exit code 100 rather than 1: an overlong list ends the whole run at once.
    EXPECT_EQ(c.rc, 100);
    EXPECT_EQ(c.err, "\"/src/t.c\" (1) Error: To long parameter list\n");
}

TEST(TcxDecl, RedeclarationsKeepTheSymbolOfRecord) {
    // Each pair redeclares one name in a way that is accepted, so no error may appear.
    Parsed p("int a; int a;\nint b; static int b;\nextern int c; int c;\nint f(int); int f();\n"
             "static int g(void); int g(void);\nextern int arr[]; int arr[4];\n");
    EXPECT_EQ(p.tu.errors, 0) << p.tu.err;
    int count = 0;
    // Repeating a plain "int a;" must not add a second symbol to the file scope.
    for (Symbol* s = p.tu.file_scope.first; s; s = s->newer) count += s->name == "a";
    EXPECT_EQ(count, 1);
    // static after a plain declaration is accepted, and the symbol stays Global.
    EXPECT_EQ(p.sym("b")->sclass, StorageClass::Global);
    EXPECT_EQ(p.sym("c")->sclass, StorageClass::Global);
    // A later "()" declaration keeps the parameter list of the earlier prototype.
    EXPECT_TRUE(p.sym("f")->type->has_params);
    EXPECT_EQ(p.sym("g")->sclass, StorageClass::Static);
    // The incomplete extern array takes the size of the later definition: 4 × 2 = 8.
    EXPECT_EQ(p.sym("arr")->type->size, 8);
    // The reverse order, static first and then without static, is an error. The unused warning for
    // s comes after it.
    EXPECT_EQ(compile("static int s; int s;\n").err,
              "\"/src/t.c\" (1) Error: Illegal redeclaration of 's'\n"
              "\"/src/t.c\" (1) Warning: Variable 's' not used\n");
    // A tentative definition and a later one with a value are one object.
    Compiled late = compile("int late;\nint late = 5;\nint after = 1;\n");
    EXPECT_EQ(late.err, "");
    // The single object is emitted with its value as data, and no uninitialised reservation is
    // made for it.
    EXPECT_NE(late.out.find("_late:\t\tFDB\t$5\n"), std::string::npos) << late.out;
    EXPECT_EQ(late.out.find("RMB"), std::string::npos) << late.out;
    EXPECT_NE(late.out.find("_after:\t\tFDB\t$1\n"), std::string::npos);
    // A different type or a different qualifier makes the redeclaration illegal.
    EXPECT_EQ(compile("int k; long k;\n").err, "\"/src/t.c\" (1) Error: Illegal redeclaration of 'k'\n");
    EXPECT_EQ(compile("int v; volatile int v;\n").err, "\"/src/t.c\" (1) Error: Illegal redeclaration of 'v'\n");
}

TEST(TcxDecl, ConstQualifiesOneLevel) {
    Parsed p("const char *s; char *const p = 0; const char *const q = 0; const int n = 3; "
             "const int arr[2] = {1, 2};\n");
    EXPECT_EQ(p.tu.errors, 0) << p.tu.err;
    // In "const char *" the const belongs to the pointed-to char, not to s itself.
    EXPECT_FALSE(p.sym("s")->is_const);
    EXPECT_TRUE(p.sym("s")->type->base->is_const);
    // "char *const" makes the pointer const and leaves its char target plain.
    EXPECT_TRUE(p.sym("p")->is_const);
    EXPECT_FALSE(p.sym("p")->type->base->is_const);
    EXPECT_TRUE(p.sym("q")->is_const);
    EXPECT_TRUE(p.sym("n")->is_const);
    // A const int keeps its initializer as a constant value.
    EXPECT_EQ(p.sym("n")->init_value, 3);
    EXPECT_TRUE(p.sym("arr")->is_const);
    // Each declarator of one declaration keeps the specifiers' const.
    Compiled two = compile("const int a = 1, b;\n");
    EXPECT_EQ(two.err, "\"/src/t.c\" (1) Error: Constant 'b' requires initialisation\n");
}

TEST(TcxDecl, EnumValuesAndLimits) {
    // An unset enumerator is one more than the one before it, so C = 5 + 1 = 6; the range runs
    // over the 16-bit signed values.
    Parsed p("enum e { A, B = 5, C, D = -32768, E = 32767 };\n");
    EXPECT_EQ(p.sym("A")->value, 0);
    EXPECT_EQ(p.sym("B")->value, 5);
    EXPECT_EQ(p.sym("C")->value, 6);
    EXPECT_EQ(p.sym("D")->value, -32768);
    EXPECT_EQ(p.sym("E")->value, 32767);
    EXPECT_EQ(p.tu.errors, 0);
    // 32768 is one past the largest allowed value.
    EXPECT_EQ(compile("enum { X = 32768 };\n").err, "\"/src/t.c\" (1) Error: Enum out of range\n");
}

TEST(TcxDecl, StorageClassesAtFileScope) {
    EXPECT_EQ(compile("register int r;\n").err, "\"/src/t.c\" (1) Error: Illegal storage class\n");
    // A lone ';' at file scope only warns.
    EXPECT_EQ(compile(";\n").err, "\"/src/t.c\" (1) Warning: Empty statment\n");
    // A declarator without type is an int.
    Parsed p("x; *y;\n");
    // An implicit int is recorded as Kind::Short, the kind that int maps to here.
    EXPECT_EQ(p.sym("x")->type->kind, Kind::Short);
    EXPECT_EQ(p.sym("y")->type->kind, Kind::Pointer);
    Parsed t("typedef unsigned char byte; byte b; typedef int V[]; V v = {1, 2, 3};\n");
    EXPECT_EQ(t.sym("b")->type->kind, Kind::UChar);
    // The typedef V has no bound; three initializers give 3 × 2 = 6 bytes for v.
    EXPECT_EQ(t.sym("v")->type->size, 6);
}

TEST(TcxDecl, TypeCombinations) {
    Parsed p("signed s1; signed char s2; long int s3; long unsigned s4; long double s5; short unsigned s6; "
             "unsigned s7; unsigned long int s8; short s9; double s10; float s11;\n");
    const std::pair<const char*, Kind> want[] = {
        {"s1", Kind::Short}, {"s2", Kind::Char},   {"s3", Kind::Long},  {"s4", Kind::ULong},
        {"s5", Kind::Double}, {"s6", Kind::UShort}, {"s7", Kind::UShort}, {"s8", Kind::ULong},
        {"s9", Kind::Short}, {"s10", Kind::Double}, {"s11", Kind::Float},
    };
    for (const auto& [name, kind] : want) EXPECT_EQ(p.sym(name)->type->kind, kind) << name;
    // long double is the same as double, at 4 bytes.
    EXPECT_EQ(p.sym("s5")->type->size, 4);
}

TEST(TcxDecl, ArenaDepthMarksSavedTypes) {
    // An empty unit: nothing is parsed, so the depth is still 0.
    Unit u("");
    EXPECT_EQ(u.tu.depth, 0);
    Type* body = new_type(u.tu, Kind::Short, 2);
    EXPECT_FALSE(body->saved);
    // The pointer and its base are both made at depth 0 and so are not saved.
    Type* ptr = pointer_to(u.tu, body);
    // save_type copies the pointer and its base into saved storage and returns a new type.
    Type* kept = save_type(u.tu, ptr);
    EXPECT_TRUE(kept->saved);
    EXPECT_TRUE(kept->base->saved);
    EXPECT_NE(kept, ptr);
    // Saving an already saved type returns it unchanged, with no second copy.
    EXPECT_EQ(save_type(u.tu, kept), kept);
    // A struct made in a body cannot be copied with its members.
    Type* st = new_type(u.tu, Kind::Struct, 2);
    st->first = st->last = new_symbol(u.tu, "m");
    Type* copy = save_type(u.tu, st);
    EXPECT_EQ(copy->first, nullptr);
    EXPECT_EQ(u.tu.err, "\"/src/t.c\" (0) Warning: didn't copy local struct/union in save_type\n");
    EXPECT_EQ(u.tu.depth, 0);
    Parsed file("int x;\n");
    // After a file is parsed the depth is 1, and file-scope declarations get saved types.
    EXPECT_EQ(file.tu.depth, 1);
    EXPECT_TRUE(file.sym("x")->type->saved);
}

TEST(TcxDecl, FunctionDefinitionChecks) {
    // An interrupt function must take no parameters and return void.
    EXPECT_EQ(compile("void __interrupt ok(void) { }\n").err, "");
    EXPECT_EQ(compile("void __interrupt bad(int x) { }\n").err,
              "\"/src/t.c\" (1) Error: Interrupt function can't have parameter(s)\n");
    EXPECT_EQ(compile("int __interrupt bad(void) { return 0; }\n").err,
              "\"/src/t.c\" (1) Error: Interrupt function return value must be void\n");
    // A definition needs a name for each parameter; a bare type is refused.
    EXPECT_EQ(compile("int f(int) { return 0; }\n").err, "\"/src/t.c\" (1) Error: Illegal parameter list\n");
    Compiled open = compile("int f(void) {\n");
    // An unclosed body ends with exit code 1 and a single end-of-file error.
    EXPECT_EQ(open.rc, 1);
    EXPECT_EQ(open.err, "\"/src/t.c\" (1) Error: Unexpected end of file\n");
    EXPECT_EQ(compile("void f(void) {\n#pragma BSS x\n}\n").err, "\"/src/t.c\" (2) Error: Unknown '#'-directive\n");
}

// Declarations that C89 refuses, each with the one message it gets (the
// source's line 1 unless said), so that no code is written for them.
TEST(TcxDecl, ConstraintViolationsAreErrors) {
    const std::pair<const char*, const char*> cases[] = {
        {"int f(void) { return 1; }\nint f(void) { return 2; }\n", "(2) Error: Illegal redeclaration of 'f'"},
        {"static int f(int a) { return a; }\nint f(int a) { return a; }\n", "(2) Error: Illegal redeclaration of 'f'"},
        {"int f(a) int a; { return a; }\nint f(a) int a; { return a; }\n", "(2) Error: Illegal redeclaration of 'f'"},
        {"struct m { int a; char a; } v;\n", "(1) Error: Illegal redeclaration of 'a'"},
        {"union m { int a; struct { int b; } s; long a; } v;\n", "(1) Error: Illegal redeclaration of 'a'"},
        {"int f(int a, int a) { return a; }\n", "(1) Error: Illegal redeclaration of 'a'"},
        {"int f(int a, long a);\n", "(1) Error: Illegal redeclaration of 'a'"},
        {"int f(a, a) int a; { return a; }\n", "(1) Error: Illegal redeclaration of 'a'"},
        {"int f(a, b) int a; int a; { return a; }\n", "(1) Error: Illegal redeclaration of 'a'"},
        {"int f(a, b) int a, b, a; { return a; }\n", "(1) Error: Illegal redeclaration of 'a'"},
        {"int f(int a)\n{\n    int a = 2;\n    return a;\n}\n", "(3) Error: Illegal redeclaration of 'a'"},
        {"int f(a) int a;\n{\n    long a = 2;\n    return a;\n}\n", "(3) Error: Illegal redeclaration of 'a'"},
        {"int f(int a)\n{\n    static int a;\n    return a;\n}\n", "(3) Error: Illegal redeclaration of 'a'"},
        {"int f(int a)\n{\n    typedef int a;\n    return 0;\n}\n", "(3) Error: Illegal redeclaration of 'a'"},
        {"int f(int a)\n{\n    enum { a };\n    return a;\n}\n", "(3) Error: Illegal redeclaration of 'a'"},
        {"int f(int a)\n{\n    extern int a;\n    return a;\n}\n", "(3) Error: Illegal redeclaration of 'a'"},
        {"int a[-1];\n", "(1) Error: Negative array size"},
        {"void f(void) { char b[2][-3]; }\n", "(1) Error: Negative array size"},
        {"int n = sizeof(int[-2]);\n", "(1) Error: Negative array size"},
        {"int g(void)[3];\n", "(1) Error: Function return value cannot be an array"},
        {"int (*pg)(void)[3];\n", "(1) Error: Function return value cannot be an array"},
        {"int h(void)(int);\n", "(1) Error: Function return value cannot be a function"},
        {"int arr[3](void);\n", "(1) Error: Array elements cannot be functions"},
        {"enum { E1 };\nint E1;\n", "(2) Error: Illegal redeclaration of 'E1'"},
        {"int E2;\nenum { E2 };\n", "(2) Error: Illegal redeclaration of 'E2'"},
        {"enum { E3 };\nenum { E3 = 4 };\n", "(2) Error: Illegal redeclaration of 'E3'"},
        {"typedef int E4;\nenum { E4 };\n", "(2) Error: Illegal redeclaration of 'E4'"},
        {"void f(void)\n{\n    enum { E5 };\n    int E5;\n}\n", "(4) Error: Illegal redeclaration of 'E5'"},
        {"void f(void)\n{\n    int x;\n    extern int x;\n}\n", "(4) Error: Illegal redeclaration of 'x'"},
        {"struct s { int a; };\nstruct s { int b; };\n", "(2) Error: Illegal redeclaration of 's'"},
        {"void f(void)\n{\n    struct s { int a; } x;\n    struct s { int b; } y;\n}\n",
         "(4) Error: Illegal redeclaration of 's'"},
        {"static extern int x;\n", "(1) Error: Illegal storage class"},
        {"int typedef static x;\n", "(1) Error: Illegal storage class"},
        {"int register r;\n", "(1) Error: Illegal storage class"},
        {"int auto r;\n", "(1) Error: Illegal storage class"},
        {"int f(a) int static a; { return a; }\n", "(1) Error: Illegal storage class"},
        {"int f(int extern a);\n", "(1) Error: Illegal storage class"},
    };
    for (const auto& [src, line] : cases) {
        Compiled c = compile(src);
        // The search needle carries the file prefix and the trailing newline, so the message must
        // match up to the end of its line.
        EXPECT_NE(c.err.find(std::string("\"/src/t.c\" ") + line + "\n"), std::string::npos) << src << c.err;
        // Exactly one error per case: a follow-on error would show that recovery went wrong.
        EXPECT_EQ(count(c.err, " Error: "), 1) << src << c.err;
        EXPECT_EQ(c.rc, 1) << src;
    }
}

// A pointer takes an integer only as the null pointer constant: anything
// else draws a warning, however the value gets there.
TEST(TcxDecl, IntegersForPointersWarn) {
    // Each form puts a nonzero integer where a pointer is expected: by assignment, a constant
    // expression, a long constant, a comma operand, a return, a comparison or a conditional.
    const char* const forms[] = {"p = 5;", "p = 2 + 3;", "p = 7L;", "q = &p + 0, p = 5;", "return 4;",
                                 "if (p == 5) g = 1;", "g = p != 'a';", "p = g ? p : 3;"};
    for (const char* form : forms) {
        Compiled c = compile(std::string("int g, *p, **q;\nint *f(void)\n{\n") + form + "\n    return p;\n}\n");
        EXPECT_EQ(c.err, "\"/src/t.c\" (4) Warning: Conversion between incompatible types\n") << form;
        // A warning alone leaves the exit code at 0.
        EXPECT_EQ(c.rc, 0);
    }
    Compiled init = compile("int *p = 5;\nchar *s = 0, *t = 2 - 2, *u = (char *)5;\n");
    EXPECT_EQ(init.err, "\"/src/t.c\" (1) Warning: Conversion between incompatible types\n");
    // 0 and 0L are null pointer constants, and the cast is explicit, so none of these warn.
    Compiled null = compile("int *p;\nint f(void)\n{\n    p = 0;\n    p = 0L;\n    p = (int *)4;\n"
                            "    return p == 0 || 0 != p || !p;\n}\n");
    EXPECT_EQ(null.err, "");
}

// Declarations gcc -std=c89 -pedantic takes, beside those that the programs
// block_scopes.c and declaration_forms.c run: none of them draws a message.
TEST(TcxDecl, ValidDeclarationsAreTakenQuietly) {
    const char* const sources[] = {
        "int f(int c) { { enum { c = 2 }; return c; } }\n",
        "union u { int a; };\nint f(void) { { union u { char c; } y; y.c = 1; return y.c; } }\n",
        "int f(void) { int t = 1; { extern int t(int); return t(2); } }\nint t(int x) { return x; }\n",
        "void f(void) { extern int e; extern int e; e = 1; }\n",
        "const int static k = 1;\nunsigned const static char c = 2;\nint f(void) { return k + c; }\n",
        "int apply(int g(int), int v);\nint apply(int (*g)(int), int v) { return g(v); }\n",
    };
    for (const char* src : sources) {
        // With -w1 warnings may still appear; only errors and a nonzero exit code fail a case.
        Compiled c = compile(src, {"-w1"});
        EXPECT_EQ(c.err.find(" Error: "), std::string::npos) << src << c.err;
        EXPECT_EQ(c.rc, 0) << src << c.err;
    }
    // An array parameter is a pointer in both forms of definition.
    EXPECT_EQ(compile("int last(a, n) int a[]; int n; { return a[n - 1]; }\n", {"-w6"}).err, "");
    EXPECT_EQ(compile("int last(int a[], int n) { return a[n - 1]; }\n", {"-w6"}).err, "");
}

// The assembler text keeps 126 characters of a C name behind its '_' (127 of
// a __nomangle one), what the linker keeps of a symbol: a longer name is cut
// with a warning, and two names that the cut makes one are refused.
TEST(TcxDecl, LongGlobalNames) {
    // 126 is the longest C name that keeps every character after the leading '_'.
    const std::string n(126, 'n');
    // Both names are 127 characters. The first is cut with a warning; the second, cut to the same
    // 126, is refused instead of also being warned about.
    Compiled two = compile("int " + n + "a = 1;\nint " + n + "b = 2;\n");
    EXPECT_EQ(two.err, "\"/src/t.c\" (1) Warning: Name '" + n + "a' is cut to its first 126 characters in the "
                       "assembler text\n\"/src/t.c\" (2) Error: Names '" + n + "a' and '" + n +
                       "b' agree in their first 126 characters, all that the assembler text keeps\n");
    EXPECT_EQ(two.rc, 1);
    // A 126-character name is not cut, but a 127-character one is cut down onto it, so the two
    // collide.
    Compiled exact = compile("int " + n + " = 1;\nint " + n + "x(void) { return 0; }\n");
    EXPECT_NE(exact.err.find("(2) Error: Names '" + n + "' and '" + n + "x' agree"), std::string::npos) << exact.err;
    const std::string m(127, 'm');
    // __nomangle names keep one more character, so the collision is reported at 127.
    Compiled nomangle = compile("int __nomangle " + m + "(void) { return 0; }\nint __nomangle " + m + "z;\n");
    EXPECT_NE(nomangle.err.find("(2) Error: Names '" + m + "' and '" + m + "z' agree in their first 127"),
              std::string::npos)
        << nomangle.err;
    // A cut name is used alike wherever it stands; locals and static
    // objects have no such name.
    const std::string k(139, 'k');
    // g and f are 140 characters, so both are cut. k serves as a parameter name and, with a
    // suffix, as the names of a static and an automatic local.
    const std::string g = "g" + k, f = "f" + k;
    const char* const program_head = "void init_io(void);\nvoid expect(int got, int want, int id);\nint finish(void);\n";
    std::string program = std::string(program_head) + "long " + g + " = 70000L;\nstatic int " + f +
                          "(int v) { return v + 1; }\nint " + n + "(int " + k + ") { static int " + k + "s = 2; int " +
                          k + "l = 3; return " + k + " * " + k + "l * " + k + "s; }\n"
                          "int main(void)\n{\n    init_io();\n    expect(" + g + " == 70000L, 1, 1);\n    expect(" +
                          f + "(4), 5, 2);\n    expect(" + n + "(7), 42, 3);\n    return finish();\n}\n";
    Compiled c = compile(program);
    EXPECT_EQ(c.err, "\"/src/t.c\" (4) Warning: Name '" + g + "' is cut to its first 126 characters in the assembler "
                     "text\n\"/src/t.c\" (5) Warning: Name '" + f + "' is cut to its first 126 characters in the "
                     "assembler text\n");
    EXPECT_TRUE(has(c.out, "_" + g.substr(0, 126) + ":")) << c.out;
    EXPECT_TRUE(has(c.out, "_" + f.substr(0, 126) + ":")) << c.out;
    EXPECT_FALSE(has(c.out, "_" + g.substr(0, 127)));
    Tools tools;
    // The program is built and run with the real tools, once without options and once with -g -O,
    // so the cut names must also link and resolve when run.
    ASSERT_TRUE(tools.start("tcxnames")) << tools.error;
    std::ofstream(tools.dir / "prog.c") << program;
    for (const char* opts : {"", "-g -O"}) {
        std::string out;
        ASSERT_TRUE(tools.build_and_run(opts, out)) << tools.error;
        EXPECT_EQ(out, "ok\n") << "options '" << opts << "'";
    }
    // finish is told whether this test has failed so far.
    tools.finish(::testing::Test::HasFailure());
}

}  // namespace
}  // namespace zun::tcx::test
