// SPDX-License-Identifier: MIT
// Declarations: specifiers, declarators, parameter lists, redeclaration
// rules, the top-level loop over the unit and the end-of-unit checks.
// Struct, union and enum bodies are in parse_struct.cpp. Initialisers go to init.cpp and storage of file-scope
// objects to output.cpp; function bodies go to the statement parser.
#include "compiler/internal.h"

#include "common/format.h"

#include <algorithm>

namespace zun::tcx {

namespace {

// A function takes at most this many parameters, in either form of list.
constexpr size_t max_parameters = 100;

}  // namespace

// Links s behind t->last and makes it t->first when the list is empty. The newer link of s is not
// touched, so old_style_declarations clears the links of its copy before appending it.
void append_member(Type* t, Symbol* s) {
    s->older = t->last;
    if (t->last)
        t->last->newer = s;
    else
        t->first = s;
    t->last = s;
}

// Words that may stand among the specifiers and after a '*'. Inline and restrict are accepted
// here, but count_qualifier only skips them.
bool is_qualifier(Tok t) {
    switch (t) {
    case Tok::Const: case Tok::Volatile: case Tok::Pascal: case Tok::Nomangle:
    case Tok::Interrupt: case Tok::Inline: case Tok::Restrict:
        return true;
    default: return false;
    }
}

// Raises the DeclState count for the current word and always consumes it. declare and
// parse_parameters later copy the pascal, nomangle and interrupt counts into the symbol, and
// type_specifier turns the const and volatile counts into a qualified type.
void count_qualifier(TranslationUnit& tu) {
    DeclState& d = tu.decl;
    switch (tu.scan.tok) {
    case Tok::Const: ++d.n_const; break;
    case Tok::Volatile: ++d.n_volatile; break;
    case Tok::Pascal: ++d.n_pascal; break;
    case Tok::Nomangle: ++d.n_nomangle; break;
    case Tok::Interrupt: ++d.n_interrupt; break;
    default: break;
    }
    scan_token(tu);
}

// Called before each declaration, and after an argument list, so that keywords counted for one
// declaration do not mark the next.
void reset_counters(TranslationUnit& tu) {
    DeclState& d = tu.decl;
    d.n_const = d.n_volatile = d.n_pascal = d.n_nomangle = d.n_interrupt = 0;
}

// Saves the five counts on construction and restores them on destruction. A parameter list can
// then count keywords for each parameter while the function declarator keeps its own.
OuterKeywordCounts::OuterKeywordCounts(TranslationUnit& tu)
    : tu_(tu), n_const_(tu.decl.n_const), n_volatile_(tu.decl.n_volatile), n_pascal_(tu.decl.n_pascal),
      n_nomangle_(tu.decl.n_nomangle), n_interrupt_(tu.decl.n_interrupt) {}

OuterKeywordCounts::~OuterKeywordCounts() {
    DeclState& d = tu_.decl;
    d.n_const = n_const_;
    d.n_volatile = n_volatile_;
    d.n_pascal = n_pascal_;
    d.n_nomangle = n_nomangle_;
    d.n_interrupt = n_interrupt_;
}

// ---- specifiers ----

bool is_typedef_name(TranslationUnit& tu) {
    if (tu.scan.tok != Tok::Ident) return false;
    Symbol* s = lookup(tu, token_text(tu));
    return s && s->sclass == StorageClass::Typedef;
}

namespace {

// Picks the builtin type from the counted words. "unsigned short" gives ushort, "long double"
// gives ldouble and a bare "unsigned" gives uint. Char, float, double and void are decided by the
// word alone, apart from long with double.
Type* basic_type(TranslationUnit& tu, int n_signed, int n_unsigned, int n_short, int n_long,
                 Tok word) {
    BuiltinTypes& b = tu.builtin;
    bool u = n_unsigned > 0;
    switch (word) {
    case Tok::Void: return &b.void_;
    case Tok::Char: return u ? &b.uchar : &b.char_;
    case Tok::Float: return &b.float_;
    case Tok::Double: return n_long ? &b.ldouble : &b.double_;
    default: break;
    }
    if (n_short) return u ? &b.ushort : &b.short_;
    if (n_long) return u ? &b.ulong : &b.long_;
    return u ? &b.uint : &b.int_;
}

bool is_storage_word(Tok t) {
    return t == Tok::Auto || t == Tok::Register || t == Tok::Extern || t == Tok::Static || t == Tok::Typedef;
}

// One storage-class word among the specifiers: file scope takes extern,
// static and typedef; parameters take register; a block takes every one.
void storage_word(TranslationUnit& tu, DeclContext ctx, Spec& spec) {
    // A word not allowed in this context, or any second storage word, draws message 26, and the
    // first word stays in force. For "static extern int x" at file scope, static is kept and
    // extern is reported.
    Tok t = tu.scan.tok;
    bool taken = ctx == DeclContext::Block ||
                 (ctx == DeclContext::File ? t != Tok::Auto && t != Tok::Register : t == Tok::Register);
    if (!taken || spec.storage != Tok::Eof) report(tu, 26);
    if (spec.storage == Tok::Eof) spec.storage = t;
}

}  // namespace

// type-specifier: qualifiers, type words, struct/union/enum or a typedef name
// (and the storage-class words among them, where a declaration may have one)
Spec type_specifier(TranslationUnit& tu, const DeclContext* storage) {
    // spec.storage starts at Eof, which storage_word reads as no storage word seen yet.
    Spec spec;
    int n_signed = 0, n_unsigned = 0, n_short = 0, n_long = 0;
    Tok word = Tok::Int;
    Type* named = nullptr;
    // Tokens are read until one cannot belong to the specifiers. Qualifiers go into the tu.decl
    // counts, not into spec.
    for (;;) {
        Tok t = tu.scan.tok;
        if (is_qualifier(t)) {
            count_qualifier(tu);
            continue;
        }
        switch (t) {
        case Tok::Signed: ++n_signed; break;
        case Tok::Unsigned: ++n_unsigned; break;
        case Tok::Short: ++n_short; break;
        case Tok::Long:
            // A second long ends the specifiers without being consumed, so "long long" reaches the
            // declarator with one long left.
            if (n_long) goto done;  // "long long" leaves the second for the declarator
            ++n_long;
            break;
        case Tok::Int: break;
        case Tok::Void: case Tok::Char: case Tok::Float: case Tok::Double: word = t; break;
        case Tok::Struct: case Tok::Union:
            // struct_or_union and enum_specifier consume their own tokens, so the loop continues
            // without scan_token.
            named = struct_or_union(tu);
            spec.any = true;
            continue;
        case Tok::Enum:
            named = enum_specifier(tu);
            spec.any = true;
            continue;
        case Tok::Ident:
            // An identifier counts as a typedef name only while no type word has been seen. In
            // "int T;" with T a typedef, T is read as the declarator's name.
            if (spec.any || !is_typedef_name(tu)) goto done;
            named = lookup(tu, token_text(tu))->type;
            break;
        case Tok::Auto: case Tok::Register: case Tok::Extern: case Tok::Static: case Tok::Typedef:
            // Without a storage context, as in type_name, a storage word ends the specifiers.
            if (!storage) goto done;
            storage_word(tu, *storage, spec);
            scan_token(tu);
            continue;
        default: goto done;
        }
        spec.any = true;
        scan_token(tu);
    }
done:
    // A struct, enum or typedef type overrides any counted words. Otherwise the default word int
    // combines with the short, long and unsigned counts.
    spec.type = named ? named : basic_type(tu, n_signed, n_unsigned, n_short, n_long, word);
    // A qualified type is a copy, so the shared builtin or typedef type is never marked const or
    // volatile.
    if (tu.decl.n_const || tu.decl.n_volatile) {
        Type* q = copy_type(tu, spec.type);
        q->is_const = q->is_const || tu.decl.n_const > 0;
        q->is_volatile = q->is_volatile || tu.decl.n_volatile > 0;
        spec.type = q;
    }
    return spec;
}

namespace {

// ---- declarators ----

void parse_parameters(TranslationUnit& tu, Declarator::Suffix& suffix);

}  // namespace

// declarator: { '*' { qualifier } } ( identifier | '(' declarator ')' | ) { suffix }
void parse_declarator(TranslationUnit& tu, Declarator& d) {
    // Each '*' records its own const and volatile. Other qualifiers after it, such as pascal, go
    // into the declaration-wide counts.
    while (tu.scan.tok == Tok::Star) {
        d.progress = true;
        scan_token(tu);
        Declarator::Pointer p;
        while (is_qualifier(tu.scan.tok)) {
            p.is_const = p.is_const || tu.scan.tok == Tok::Const;
            p.is_volatile = p.is_volatile || tu.scan.tok == Tok::Volatile;
            if (tu.scan.tok == Tok::Const || tu.scan.tok == Tok::Volatile)
                scan_token(tu);
            else
                count_qualifier(tu);
        }
        d.pointers.push_back(p);
    }
    if (tu.scan.tok == Tok::Ident) {
        d.name = token_text(tu);
        d.line = tu.scan.tok_line;
        d.pos = tu.scan.tok_start;
        d.progress = true;
        scan_token(tu);
    } else if (tu.scan.tok == Tok::LParen) {
        d.progress = true;
        scan_token(tu);
        Tok t = tu.scan.tok;
        bool nested = t == Tok::Star || t == Tok::LParen || (t == Tok::Ident && !is_typedef_name(tu));
        NestingGuard guard(tu, Nesting::Declaration);
        if (nested) {
            d.nested = std::make_unique<Declarator>();
            parse_declarator(tu, *d.nested);
            // The innermost name, line and position become those of the whole declarator.
            d.name = d.nested->name;
            d.line = d.nested->line;
            d.pos = d.nested->pos;
            expect(tu, Tok::RParen);
        } else {
            Declarator::Suffix s;
            parse_parameters(tu, s);
            d.suffixes.push_back(s);
        }
    }
    for (;;) {
        if (tu.scan.tok == Tok::LBracket) {
            d.progress = true;
            scan_token(tu);
            Declarator::Suffix s;
            s.is_array = true;
            if (tu.scan.tok != Tok::RBracket) {
                // An empty "[]" leaves count at the Suffix default. A negative size is reported
                // and replaced by 1 so that parsing goes on.
                s.count = constant_integer(tu);
                if (s.count < 0) {
                    report_text(tu, tu.scan.tok_line, "Negative array size");
                    s.count = 1;
                }
            }
            expect(tu, Tok::RBracket);
            d.suffixes.push_back(s);
        } else if (tu.scan.tok == Tok::LParen) {
            d.progress = true;
            scan_token(tu);
            NestingGuard guard(tu, Nesting::Declaration);
            Declarator::Suffix s;
            parse_parameters(tu, s);
            d.suffixes.push_back(s);
        } else {
            break;
        }
    }
}

// Pointers wrap the base first, then suffixes apply from the last to the first, and the nested
// declarator applies last around the result. For "char a[2][3]", [3] makes an array of 3 bytes and
// [2] then makes one of 6. For "int (*f)(void)", the function suffix builds a function returning
// int, and the nested "*" makes a pointer to it.
Type* apply(TranslationUnit& tu, const Declarator& d, Type* base) {
    Type* t = base;
    for (const auto& p : d.pointers) {
        t = pointer_to(tu, t);
        t->is_const = p.is_const;
        t->is_volatile = p.is_volatile;
    }
    for (auto it = d.suffixes.rbegin(); it != d.suffixes.rend(); ++it) {
        if (it->is_array) {
            if (t->kind == Kind::Function) report_text(tu, tu.scan.tok_line, "Array elements cannot be functions");
            else if (t->size < 0) report(tu, 48);
            // A size of -1 means unknown, either because the count is missing or because the
            // element type is incomplete.
            int64_t bytes = it->count < 0 || t->size < 0 ? -1 : int64_t{it->count} * t->size;
            // No object can be larger than the 6809's address space.
            if (bytes > 0xFFFF) {
                report_str(tu, 119, d.name);
                bytes = 0xFFFF;
            }
            // Arrays are Pointer types with the array flag, sized by their whole contents rather
            // than by a pointer.
            Type* a = new_type(tu, Kind::Pointer, static_cast<int32_t>(bytes));
            a->array = true;
            a->base = t;
            // An array of const elements is itself constant data.
            a->is_const = t->is_const;
            a->is_volatile = t->is_volatile;
            t = a;
        } else {
            if (t->kind == Kind::Function)
                report_text(tu, tu.scan.tok_line, "Function return value cannot be a function");
            else if (t->kind == Kind::Pointer && t->array)
                report_text(tu, tu.scan.tok_line, "Function return value cannot be an array");
            // The function type built by parse_parameters is the one that receives the return
            // type, so the suffix's parameter list is kept.
            it->fn->base = t;
            t = it->fn;
        }
    }
    if (d.nested) t = apply(tu, *d.nested, t);
    return t;
}

namespace {

// Stops before the ')' that closes the list, leaving it for expect, or at ';', '{' or end of file.
// Inner pairs raise and lower nest. In "a, (b), c)", the first ')' only brings nest back to 0 and
// the second one ends the loop.
void skip_to_rparen(TranslationUnit& tu) {
    int nest = 0;
    while (tu.scan.tok != Tok::Eof && tu.scan.tok != Tok::Semicolon && tu.scan.tok != Tok::LBrace) {
        if (tu.scan.tok == Tok::LParen) ++nest;
        if (tu.scan.tok == Tok::RParen && nest-- == 0) break;
        scan_token(tu);
    }
}

// Reports message 64 and ends the translation through Fatal{100}.
[[noreturn]] void too_many_parameters(TranslationUnit& tu) {
    report(tu, 64);
    throw Fatal{100};
}

// Identifier-list names collect in tu.decl.kr_names until old_style_declarations or declare
// consumes them. A list left over from an earlier declarator draws message 42 and is dropped.
void old_style_names(TranslationUnit& tu) {
    if (!tu.decl.kr_names.empty()) report(tu, 42);
    tu.decl.kr_names.clear();
    while (tu.scan.tok == Tok::Ident) {
        // The limit is checked before each push, so a 101st name is fatal.
        if (tu.decl.kr_names.size() >= max_parameters) too_many_parameters(tu);
        std::string name = token_text(tu);
        // A repeated name draws message 47 but is still kept in the list.
        if (std::find(tu.decl.kr_names.begin(), tu.decl.kr_names.end(), name) != tu.decl.kr_names.end())
            report_str(tu, 47, name);
        tu.decl.kr_names.push_back(name);
        scan_token(tu);
        if (tu.scan.tok != Tok::Comma) break;
        scan_token(tu);
    }
}

// An unnamed parameter of Ellipsis kind ends the member list. argument_list and
// check_calls_without_prototype stop their walks there.
void add_marker(TranslationUnit& tu, Type* fn) {
    Symbol* m = new_symbol(tu, "");
    m->sclass = StorageClass::Param;
    m->type = new_type(tu, Kind::Ellipsis, 0);
    append_member(fn, m);
}

// parameter-list after '(': prototype, identifier list or empty; reads the ')'
void parse_parameters(TranslationUnit& tu, Declarator::Suffix& suffix) {
    // depth is raised for the parameters' scope and restored before the ')' is read.
    ++tu.depth;
    Type* fn = new_type(tu, Kind::Function, 0);
    suffix.fn = fn;
    if (tu.scan.tok == Tok::Ident && !is_typedef_name(tu)) {
        old_style_names(tu);
    } else if (tu.scan.tok != Tok::RParen) {
        // has_params marks a prototype. redeclare and declare rely on it to tell a prototype from
        // "()" or an identifier list.
        fn->array = true;
        fn->has_params = true;
        // Each parameter's value is minus the running sum of sizes. With sizes 1 and 4, the
        // parameters get -1 and -5. An unsized parameter adds 0.
        int32_t offset = 0;
        size_t count = 0;
        // Each parameter counts its own keywords; the declaration's counts survive.
        OuterKeywordCounts outer(tu);
        const DeclContext params = DeclContext::OldParams;
        for (;;) {
            // Every parameter must begin with register or a type. Otherwise message 42 is
            // reported, and the list is skipped up to its ')'.
            if (tu.scan.tok != Tok::Register && !is_type_start(tu, tu.scan.tok)) {
                report(tu, 42);
                skip_to_rparen(tu);
                break;
            }
            // const and volatile are cleared for each parameter, so "const char *a, int b" does
            // not make b const.
            tu.decl.n_const = tu.decl.n_volatile = 0;
            Spec spec = type_specifier(tu, &params);
            Declarator d;
            parse_declarator(tu, d);
            Symbol* p = new_symbol(tu, d.name);
            p->sclass = StorageClass::Param;
            p->is_register = spec.storage == Tok::Register;
            // A function parameter is a pointer; an array keeps its type
            // here (the body sees a pointer).
            p->type = apply(tu, d, spec.type);
            // A parameter declared as a function becomes a pointer to that function.
            if (p->type->kind == Kind::Function) p->type = pointer_to(tu, p->type);
            // Only named parameters are compared. An unnamed parameter never draws message 47
            // here.
            for (const Symbol* q = fn->first; q && !d.name.empty(); q = q->newer)
                if (q->name == d.name) report_at(tu, p->decl_line, 47, d.name);
            p->pascal = static_cast<uint8_t>(tu.decl.n_pascal);
            p->nomangle = static_cast<uint8_t>(tu.decl.n_nomangle);
            p->interrupt = static_cast<uint8_t>(tu.decl.n_interrupt);
            p->is_const = p->type->is_const;
            p->is_volatile = p->type->is_volatile;
            offset += std::max<int32_t>(p->type->size, 0);
            p->value = -offset;
            // A void parameter, as in "(void)", is not counted against the limit.
            if (p->type->kind != Kind::Void && ++count > max_parameters) too_many_parameters(tu);
            append_member(fn, p);
            if (tu.scan.tok != Tok::Comma) break;
            scan_token(tu);
            // "..." is consumed as up to three Dot tokens, then the marker is added.
            if (tu.scan.tok == Tok::Dot) {
                for (int i = 0; i < 3 && tu.scan.tok == Tok::Dot; ++i) scan_token(tu);
                add_marker(tu, fn);
                break;
            }
            // A comma directly followed by ')' also ends the list with the marker.
            if (tu.scan.tok == Tok::RParen) {
                add_marker(tu, fn);
                break;
            }
        }
    }
    --tu.depth;
    expect(tu, Tok::RParen);
}

// ---- symbols ----

bool same_attributes(const Symbol* a, const Symbol* b) {
    // Attributes that must agree between declarations of one file-scope name, in addition to the
    // type.
    return a->nomangle == b->nomangle && a->pascal == b->pascal && a->is_const == b->is_const &&
           a->is_volatile == b->is_volatile && a->interrupt == b->interrupt &&
           a->float_value == b->float_value;
}

// Redeclaration at file scope: the earlier symbol stays the symbol of record.
Symbol* redeclare(TranslationUnit& tu, Symbol* e, Symbol* s) {
    // An enumeration constant is declared once, and nothing else takes its name.
    bool constant = e->sclass == StorageClass::EnumConst || s->sclass == StorageClass::EnumConst;
    // On conflict the earlier symbol is returned unchanged, after message 47 has been reported at
    // the new declaration's line.
    if (constant || !same_type(e->type, s->type) || !same_attributes(e, s)) {
        report_at(tu, s->decl_line, 47, s->name);
        return e;
    }
    // A later prototype gives its parameters to an earlier "()" declaration.
    if (e->type->kind == Kind::Function && !e->type->has_params && s->type->has_params)
        e->type = s->type;
    // A complete type fills in an incomplete one, as in "extern int a[]; int a[4];".
    if (e->type->size < 0 && s->type->size >= 0) e->type = s->type;
    // Storage classes merge as follows. A typedef mixed with anything else is an error. A
    // definition upgrades an extern or implicit declaration to Global, taking over its segment. A
    // static after a non-static makes the symbol Global with value -1. A global definition after a
    // static object is an error.
    if (e->sclass != s->sclass) {
        if (e->sclass == StorageClass::Typedef || s->sclass == StorageClass::Typedef) {
            report_at(tu, s->decl_line, 47, s->name);
        } else if (e->sclass != StorageClass::Static) {
            if (s->sclass == StorageClass::Global) {
                // the definition, not the extern declaration, places it
                if (e->sclass == StorageClass::Extern) e->segment = s->segment;
                e->sclass = StorageClass::Global;
                e->type = s->type;
            } else if (s->sclass == StorageClass::Static) {
                e->sclass = StorageClass::Global;
                e->value = -1;
            }
        } else if (s->sclass == StorageClass::Global && !e->is_function) {
            report_at(tu, s->decl_line, 47, s->name);
        }
    }
    // Flags such as Initialised or BodyGiven accumulate on the symbol of record.
    e->flags |= s->flags;
    // The next emit_pending_globals call looks at this symbol again, since its type or
    // initialisation may have changed.
    tu.decl.redeclared.push_back(e);
    return e;
}

}  // namespace

// Only names that reach the assembler text as external names are checked. A mangled name loses one
// character to decorate's '_' prefix, so one fewer character of it is kept.
void check_asm_name(TranslationUnit& tu, const Symbol* s) {
    if (!s->is_function && s->sclass != StorageClass::Global && s->sclass != StorageClass::Extern) return;
    size_t kept = s->nomangle ? max_asm_name : max_asm_name - 1;
    if (s->name.size() < kept) return;
    // long_names maps each kept prefix to the first full name seen with it. A different name with
    // the same prefix is an error, and a first name that gets cut is a warning.
    auto [at, fresh] = tu.long_names.emplace(s->name.substr(0, kept), s->name);
    if (!fresh && at->second != s->name)
        report_text(tu, s->decl_line,
                    format("Names '%s' and '%s' agree in their first %zu characters, all that the assembler text keeps",
                           at->second.c_str(), s->name.c_str(), kept));
    else if (fresh && s->name.size() > kept)
        report_text(tu, s->decl_line,
                    format("Name '%s' is cut to its first %zu characters in the assembler text", s->name.c_str(), kept),
                    true);
}

// An unnamed symbol is returned without entering any scope.
Symbol* add_symbol(TranslationUnit& tu, Symbol* s, bool file_scope) {
    if (s->name.empty()) return s;
    if (file_scope) {
        // Callers must use the returned symbol, which is the earlier one after a redeclaration.
        if (Symbol* e = find_in(tu.file_scope, s->name)) return redeclare(tu, e, s);
        check_asm_name(tu, s);
        append_symbol(tu.file_scope, s);
        return s;
    }
    // Parameters live in block 0 and the body's outer block in block 1. "int f(int a) { int a; }"
    // therefore counts as a duplicate.
    Symbol* e = find_in(tu.locals, s->name);
    // The parameters (block 0) share the scope of the body's outermost block.
    bool same_scope = e && (e->block == s->block || (e->block == 0 && s->block == 1));
    if (same_scope) {
        // Two extern declarations of a block may name the same symbol.
        if (!e->alias || e->alias != s->alias) report_at(tu, s->decl_line, 47, s->name);
    } else if (!e && !s->alias && find_in(tu.file_scope, s->name)) {
        report_str(tu, 109, s->name);
    }
    // The local is entered even after a duplicate report.
    append_symbol(tu.locals, s);
    return s;
}

namespace {

// Const and volatile check, once per symbol, in the declaration that made it.
void check_qualifiers(TranslationUnit& tu, Symbol* s) {
    // The checked flag makes each symbol checked once, even though end_of_declaration runs after
    // every file-scope declaration.
    if (s->checked || s->is_function) return;
    s->checked = true;
    if (s->is_const && s->is_volatile) report_at(tu, s->decl_line, 108, s->name);
    bool init = s->flags & Initialised;
    bool needs = s->sclass == StorageClass::Static || s->sclass == StorageClass::Auto ||
                 s->sclass == StorageClass::Global;
    // Setting emitted also keeps emit_pending_globals from writing storage for this uninitialised
    // const object.
    if (s->is_const && needs && !init && !s->emitted) {
        report_at(tu, s->decl_line, 78, s->name);
        s->emitted = true;
    } else if (s->is_const && s->sclass == StorageClass::Extern && init) {
        report_at(tu, s->decl_line, 67, s->name);
    }
}

// ---- function definitions ----

void old_style_declarations(TranslationUnit& tu, Type* own);

// A definition after a prototype must agree with it parameter by parameter,
// up to a '...'.
void check_prototype(TranslationUnit& tu, const Symbol* fn, const Type* proto, const Type* own) {
    // A list holding only an unnamed void parameter, "(void)", counts as empty on either side.
    const Symbol* p = proto->first;
    const Symbol* q = own->first;
    auto marker = [](const Symbol* s) { return s && s->type->kind == Kind::Void && s->name.empty(); };
    if (marker(p)) p = nullptr;
    if (marker(q)) q = nullptr;
    // A '...' in the prototype accepts whatever follows. For a prototype "(int, char)" against a
    // definition "(int)", the walk stops with p on char and message 45 is reported.
    for (; p; p = p->newer, q = q->newer) {
        if (p->type->kind == Kind::Ellipsis) return;
        if (!q || q->type->kind == Kind::Ellipsis || !compatible_type(p->type, q->type)) break;
    }
    if (p || q) report_at(tu, fn->decl_line, 45);
}

// line: the definition's declarator line.
void function_definition(TranslationUnit& tu, Symbol* fn, Type* own, const Type* proto, int line) {
    // in_body set means this definition stands inside another function's body.
    if (tu.decl.in_body) report_str(tu, 37, fn->name);
    fn->flags |= BodyGiven;
    // Identifier-list parameters are declared now, between ')' and '{', and appended to own.
    if (!own->has_params && !tu.decl.kr_names.empty()) old_style_declarations(tu, own);
    // The calls that follow an old-style definition pass its parameters'
    // types, also where an earlier declaration without parameters stays the
    // symbol of record (a static one).
    if (!fn->type->has_params && !fn->type->first && own->first) fn->type = own;
    // Only a prototype distinct from the definition's own type is compared.
    if (proto && proto != own) check_prototype(tu, fn, proto, own);
    // Calls made earlier without a prototype are checked against the definition's parameters.
    check_calls_without_prototype(tu, fn, own, "definition", line);
    fn->body_start = tu.scan.tok_start;
    // The body starts with an empty local scope. Parameters enter it in function_body.
    tu.locals = Scope{};
    for (Symbol* p = own->first; p; p = p->newer) {
        if (p->type->kind == Kind::Ellipsis || p->type->kind == Kind::Void) break;
        if (p->name.empty()) report(tu, 42);
    }
    // An interrupt function may take no parameters and return nothing.
    if (fn->interrupt) {
        Symbol* p = own->first;
        if (p && p->type->kind != Kind::Void) report(tu, 68);
        if (own->base && own->base->kind != Kind::Void) report(tu, 69);
    }
    // Without '{' the definition has no body. At end of file this is fatal.
    if (tu.scan.tok != Tok::LBrace) {
        report(tu, 4);
        if (tu.scan.tok == Tok::Eof) {
            report(tu, 19);
            throw Fatal{1};
        }
        report_str(tu, 46, token_text(tu));
        return;
    }
    function_body(tu, fn, own);
}

}  // namespace

// True for int, for any token whose code lies in the checked range, and for a typedef name. The
// range test depends on the order of the Tok values.
bool is_type_start(TranslationUnit& tu, Tok t) {
    int c = static_cast<int>(t);
    if (t == Tok::Int || (c >= 64 && c <= 76)) return true;
    return t == Tok::Ident && is_typedef_name(tu);
}

// Saves the whole DeclState, so a cast or sizeof inside a declaration keeps that declaration's
// counts and identifier list.
Type* type_name(TranslationUnit& tu) {
    DeclState saved = tu.decl;
    reset_counters(tu);
    Spec spec = type_specifier(tu);
    Declarator d;
    parse_declarator(tu, d);
    Type* t = apply(tu, d, spec.type);
    tu.decl = saved;
    return t;
}

namespace {

// Definition tells declarator_list that a function body was read, so no ',' or ';' follows.
enum class Declared { Object, Definition };

// A block's extern or function declaration names a symbol of the file scope;
// in the block its name stands for that symbol, hiding every outer one.
void name_in_block(TranslationUnit& tu, Symbol* r, const Symbol* s) {
    // The alias is an Extern local sharing the symbol of record's type. add_symbol allows two such
    // aliases of one symbol in a block.
    Symbol* a = new_symbol(tu, s->name);
    a->sclass = StorageClass::Extern;
    a->type = r->type;
    a->decl_line = s->decl_line;
    a->alias = r;
    add_symbol(tu, a, false);
}

Declared declare(TranslationUnit& tu, DeclContext ctx, StorageClass sc, const Declarator& d, Type* t,
                 Scope* kr_scope) {
    // An extern declaration, even in a block, enters the file scope.
    bool file = ctx == DeclContext::File || sc == StorageClass::Extern;
    if (ctx == DeclContext::OldParams) t = parameter_type(tu, t);
    // A typedef of an array without a size draws message 89.
    if (sc == StorageClass::Typedef && t->kind == Kind::Pointer && t->array && t->size <= 0) report(tu, 89);
    bool local = ctx == DeclContext::Block && sc == StorageClass::Auto && t->kind != Kind::Function;
    Symbol* s = local ? new_local_symbol(tu, d.name) : new_symbol(tu, d.name);
    s->sclass = sc;
    s->type = t;
    // An abstract declarator has no line of its own and takes the current token's.
    s->decl_line = d.line ? d.line : tu.scan.tok_line;
    s->nomangle = static_cast<uint8_t>(tu.decl.n_nomangle);
    s->pascal = static_cast<uint8_t>(tu.decl.n_pascal);
    s->interrupt = static_cast<uint8_t>(tu.decl.n_interrupt);
    s->is_const = t->is_const;
    s->is_volatile = t->is_volatile;
    s->is_register = tu.decl.register_class && (sc == StorageClass::Auto || sc == StorageClass::Param);
    s->pos.start = d.pos;
    // A static object's value is its label number, which asm_name writes as "_N". The counter is
    // shared with the code labels and the string pool, so no two numbers collide.
    if (sc == StorageClass::Static) s->value = tu.next_label++;
    if (t->kind == Kind::Function) {
        s->is_function = true;
        s->is_const = s->is_volatile = 0;
        s->segment = tu.out.seg_name[static_cast<int>(SegKind::Code)];
        // A body follows if '{' comes next, or if an identifier list is followed by a parameter
        // declaration.
        bool body = tu.scan.tok == Tok::LBrace ||
                    (!tu.decl.kr_names.empty() && (is_type_start(tu, tu.scan.tok) || tu.scan.tok == Tok::Register));
        // A file-scope function without a body is only declared. "extern" with a body is a
        // definition. A function declared in a block is external.
        if (sc == StorageClass::Global && !body) s->sclass = StorageClass::Extern;
        if (sc == StorageClass::Extern && body) s->sclass = StorageClass::Global;
        if (sc == StorageClass::Auto) s->sclass = StorageClass::Extern;
        if (ctx == DeclContext::Block) s->type = save_type(tu, s->type);
        // The symbol of record may take the definition's type: keep the prototype for the check.
        Symbol* prior = find_in(tu.file_scope, s->name);
        Type* proto = prior && prior->type && prior->type->kind == Kind::Function && prior->type->has_params
                          ? prior->type
                          : nullptr;
        Symbol* r = add_symbol(tu, s, true);
        // A new prototype lets earlier calls without prototype be checked now.
        if (!body && s->type->has_params) check_calls_without_prototype(tu, r, s->type, "prototype", s->decl_line);
        if (body && ctx == DeclContext::File) {
            if (r->flags & BodyGiven) report_at(tu, s->decl_line, 47, s->name);
            // The definition, not an earlier prototype, is where the function is.
            r->pos.start = s->pos.start;
            function_definition(tu, r, s->type, proto, s->decl_line);
            return Declared::Definition;
        }
        // A nested function definition is reported and its body skipped by counting braces until
        // the matching '}' has been consumed.
        if (body && ctx == DeclContext::Block && tu.scan.tok == Tok::LBrace) {
            // A definition inside a body: reported, and its body read over whole.
            report_str(tu, 37, s->name);
            int nest = 0;
            do {
                if (tu.scan.tok == Tok::LBrace) ++nest;
                if (tu.scan.tok == Tok::RBrace) --nest;
                if (tu.scan.tok == Tok::Eof) expect(tu, Tok::RBrace);
                scan_token(tu);
            } while (nest > 0);
            tu.decl.kr_names.clear();
            return Declared::Definition;
        }
        if (ctx == DeclContext::Block) name_in_block(tu, r, s);
        tu.decl.kr_names.clear();
        return Declared::Object;
    }
    // A void object draws message 48. A void typedef is allowed.
    if (t->kind == Kind::Void && sc != StorageClass::Typedef) report(tu, 48);
    // Storage without initialiser may be written only at the end of the
    // unit, in the segment in force here.
    if (sc == StorageClass::Static || sc == StorageClass::Global)
        s->segment = tu.out.seg_name[static_cast<int>(s->is_const ? SegKind::Const : SegKind::Bss)];
    Symbol* r;
    // Old-style parameter declarations go into the scope that old_style_declarations later matches
    // against the identifier list.
    if (kr_scope) {
        s->sclass = StorageClass::Param;
        if (find_in(*kr_scope, s->name)) report_at(tu, s->decl_line, 47, s->name);
        append_symbol(*kr_scope, s);
        r = s;
    } else {
        r = add_symbol(tu, s, file);
        if (ctx == DeclContext::Block && file) name_in_block(tu, r, s);
    }
    // pos.end bounds the source lines that echo_source prints before this object's storage.
    r->pos.end = tu.scan.tok_end;
    bool block = ctx == DeclContext::Block && !file;
    // Only a new local automatic object gets a frame slot and becomes a register candidate. An
    // alias or a duplicate that add_symbol returned does not.
    if (block && r == s && sc == StorageClass::Auto) {
        allocate_local(tu, r);
        list_register_candidate(tu, r);
    }
    if (tu.scan.tok == Tok::Assign) {
        // A parameter cannot be initialised. The expression is read and discarded so that parsing
        // continues.
        if (ctx == DeclContext::OldParams) {
            report(tu, 27);
            scan_token(tu);
            constant_int_expression(tu);
        } else if (block && sc != StorageClass::Static) {
            init_auto(tu, r);
        } else {
            init_static(tu, r);
            debug_symbol(tu, r);
        }
    } else if (block && sc == StorageClass::Static && !r->emitted) {
        // A block's static has no later point at which it would be written.
        data_reserve(tu, r);
        r->emitted = true;
    }
    // An unsized array takes its size from the initialiser, so this comes last.
    if (t->size <= 0 && sc != StorageClass::Extern && sc != StorageClass::Typedef && t->kind != Kind::Void)
        report(tu, 116);
    return Declared::Object;
}

// Skips the rest of a declaration that went wrong, up to and including ';'.
void skip_declaration(TranslationUnit& tu) {
    // A '{' or '}' stops the skip without being consumed, so the enclosing parser still sees it. A
    // ';' is consumed.
    report_str(tu, 46, token_text(tu));
    while (tu.scan.tok != Tok::Semicolon && tu.scan.tok != Tok::Eof) {
        if (tu.scan.tok == Tok::LBrace || tu.scan.tok == Tok::RBrace) break;
        scan_token(tu);
    }
    if (tu.scan.tok != Tok::Eof) scan_token(tu);
}

// qualifiers_checked is a cursor into the file-scope list, so each declaration checks only the
// symbols appended since the last one.
void end_of_declaration(TranslationUnit& tu, DeclContext ctx) {
    if (ctx != DeclContext::File) return;
    // Symbols once checked stay checked: only the ones appended since count.
    Symbol*& done = tu.decl.qualifiers_checked;
    for (Symbol* s = done ? done->newer : tu.file_scope.first; s; s = s->newer) {
        check_qualifiers(tu, s);
        done = s;
    }
    emit_pending_globals(tu, false);
}

// init-declarator-list: declarator [ '=' initializer ] { ',' ... } ';'
void declarator_list(TranslationUnit& tu, DeclContext ctx, StorageClass sc, Type* base, Scope* kr_scope) {
    for (;;) {
        Declarator d;
        parse_declarator(tu, d);
        // A bit-field width outside a structure draws message 21. The width is read and ignored.
        if (tu.scan.tok == Tok::Colon) {
            report(tu, 21);
            scan_token(tu);
            constant_integer(tu);
        }
        // When the declarator consumed nothing, nothing is declared, and the ';' or the skip
        // decides what happens next.
        if (d.progress) {
            Type* t = apply(tu, d, base);
            if (declare(tu, ctx, sc, d, t, kr_scope) == Declared::Definition) {
                end_of_declaration(tu, ctx);
                return;
            }
        }
        // A comma continues the list only after a declarator that made progress. This keeps the
        // loop from spinning on a bare comma.
        if (tu.scan.tok == Tok::Comma && d.progress) {
            scan_token(tu);
            continue;
        }
        if (tu.scan.tok == Tok::Semicolon) {
            scan_token(tu);
        } else {
            skip_declaration(tu);
        }
        end_of_declaration(tu, ctx);
        return;
    }
}

// Declarations of the identifier-list parameters between ')' and '{'.
void old_style_declarations(TranslationUnit& tu, Type* own) {
    Scope params;
    // The names are moved out and the source is cleared, so a moved-from vector never leaks into
    // the next declarator.
    std::vector<std::string> names = std::move(tu.decl.kr_names);
    tu.decl.kr_names.clear();
    ++tu.depth;
    const DeclContext ctx = DeclContext::OldParams;
    while (is_type_start(tu, tu.scan.tok) || tu.scan.tok == Tok::Register) {
        reset_counters(tu);
        Spec spec = type_specifier(tu, &ctx);
        tu.decl.register_class = spec.storage == Tok::Register;
        declarator_list(tu, ctx, StorageClass::Param, spec.type, &params);
        tu.decl.register_class = false;
    }
    // A declared parameter missing from the identifier list draws message 1.
    for (Symbol* p = params.first; p; p = p->newer)
        if (std::find(names.begin(), names.end(), p->name) == names.end()) report_at(tu, p->decl_line, 1, p->name);
    int32_t offset = 0;
    // Offsets follow the order of the identifier list, not of the declarations. An undeclared name
    // becomes an int after message 93.
    for (const std::string& n : names) {
        Symbol* p = find_in(params, n);
        if (!p) {
            report_str(tu, 93, n);
            p = new_symbol(tu, n);
            p->type = &tu.builtin.int_;
            p->sclass = StorageClass::Param;
        }
        offset += std::max<int32_t>(p->type->size, 0);
        p->value = -offset;
        // A copy goes into own, because p stays linked in the local params scope. The copy's links
        // are cleared before append_member.
        Symbol* c = new_symbol(tu, n);
        *c = *p;
        c->older = c->newer = nullptr;
        append_member(own, c);
    }
    --tu.depth;
}

}  // namespace

// declaration: specifiers [ init-declarator-list ] ';' in the given context
// (the storage class anywhere among the specifiers)
void declaration(TranslationUnit& tu, DeclContext ctx) {
    // At file scope this loops to the end of the unit. In a block it returns at the first token
    // that cannot begin a declaration.
    bool file = ctx == DeclContext::File;
    while (tu.scan.tok != Tok::Eof) {
        reset_counters(tu);
        while (is_qualifier(tu.scan.tok)) count_qualifier(tu);
        Tok t = tu.scan.tok;
        if (t == Tok::Semicolon) {
            if (!file) return;
            report(tu, 92);
            scan_token(tu);
            continue;
        }
        if (!is_storage_word(t) && !is_type_start(tu, t)) {
            if (!file) return;
            // At file scope, a declarator start without specifiers is accepted as an implicit int.
            // Any other token draws message 46 and is skipped.
            if (t != Tok::Ident && t != Tok::Star && t != Tok::LParen) {
                report_str(tu, 46, token_text(tu));
                scan_token(tu);
                continue;
            }
        }
        Spec spec = type_specifier(tu, &ctx);
        StorageClass sc = file ? StorageClass::Global : StorageClass::Auto;
        switch (spec.storage) {
        case Tok::Extern: sc = StorageClass::Extern; break;
        case Tok::Static: sc = StorageClass::Static; break;
        case Tok::Typedef: sc = StorageClass::Typedef; break;
        default: break;
        }
        // register_class is set only for the declarator list, so declare marks only these autos
        // and parameters as register.
        tu.decl.register_class = spec.storage == Tok::Register;
        declarator_list(tu, ctx, sc, spec.type, nullptr);
        tu.decl.register_class = false;
    }
}

// Globals and statics are written in file-scope order once a declaration
// completes them. Only symbols appended since the last call, earlier ones
// that a redeclaration changed and, at the end of the unit, the tentative
// definitions left waiting can be due.
void emit_pending_globals(TranslationUnit& tu, bool tentative_too) {
    // The due list gathers redeclared symbols, file-scope symbols appended since the
    // output_checked cursor and, when asked, the waiting tentative definitions.
    DeclState& d = tu.decl;
    std::vector<Symbol*> due;
    due.swap(d.redeclared);
    for (Symbol* s = d.output_checked ? d.output_checked->newer : tu.file_scope.first; s; s = s->newer) {
        due.push_back(s);
        d.output_checked = s;
    }
    if (tentative_too) {
        due.insert(due.end(), d.tentative.begin(), d.tentative.end());
        d.tentative.clear();
    }
    // Sorting by order restores file-scope order and puts repeated pointers next to each other, so
    // std::unique can remove them.
    std::sort(due.begin(), due.end(), [](const Symbol* a, const Symbol* b) { return a->order < b->order; });
    due.erase(std::unique(due.begin(), due.end()), due.end());
    for (Symbol* s : due) {
        // The emitted flag also stops a symbol from being written twice when it was both tentative
        // and redeclared.
        if (s->emitted || s->is_function) continue;
        if (s->sclass != StorageClass::Static && s->sclass != StorageClass::Global) continue;
        // A definition without initialiser is tentative until the unit ends:
        // a later one with an initialiser ("int x; int x = 3;") gives the
        // value. Its debug record goes out in source order all the same.
        if (!tentative_too && !(s->flags & Initialised)) {
            debug_symbol(tu, s);
            d.tentative.push_back(s);
            continue;
        }
        s->emitted = true;
        // Long long storage is not written. It draws internal error 13 instead.
        if (s->type->kind == Kind::LongLong || s->type->kind == Kind::ULongLong) {
            internal_error(tu, 13);
            continue;
        }
        // Source lines up to the definition are echoed first, so the storage follows its text in
        // the assembler output.
        echo_source(tu, s->pos);
        data_reserve(tu, s);
        if (s->sclass == StorageClass::Global) export_line(tu, s);
    }
}

void translation_unit(TranslationUnit& tu) {
    // All per-unit state is reset. next_label starts at 1, so the first label is "_1".
    tu.depth = 1;
    tu.file_scope = tu.tags = tu.local_tags = tu.locals = Scope{};
    tu.file_scope.indexed = true;
    tu.decl.qualifiers_checked = tu.decl.output_checked = nullptr;
    tu.decl.redeclared.clear();
    tu.decl.tentative.clear();
    tu.long_names.clear();
    tu.calls_without_prototype.clear();
    tu.next_label = 1;
    while (tu.scan.tok != Tok::Eof) {
        reset_counters(tu);
        declaration(tu, DeclContext::File);
        // Hands the buffered text to write_output once it reaches the chunk size that
        // pass_on_output uses.
        pass_on_output(tu);
        if (tu.scan.tok != Tok::Eof) scan_token(tu);
    }
    // Final emission of pending file-scope storage, after the last declaration.
    emit_pending_globals(tu);
    // For statics only: a static function that is referenced but has no body draws message 49. An
    // unreferenced static draws 98 for a function and 97 for an object.
    for (Symbol* s = tu.file_scope.first; s; s = s->newer) {
        if (s->sclass != StorageClass::Static) continue;
        if (s->is_function && (s->flags & Referenced) && !(s->flags & BodyGiven))
            report_at(tu, s->decl_line, 49, s->name);
        else if (!(s->flags & Referenced))
            report_at(tu, s->decl_line, s->is_function ? 98 : 97, s->name);
    }
    flush_new_strings(tu);
}

}  // namespace zun::tcx
