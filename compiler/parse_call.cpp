// SPDX-License-Identifier: MIT
// Function calls: the callee's type, the argument list checked against the
// parameters with the promotions of prototype-less and '...' arguments, and
// the call node; calls made without prototype are checked once the unit
// gives the function's parameters.
#include "compiler/internal.h"

#include "common/format.h"

namespace zun::tcx {

namespace {

bool is_ptr(const Type* t) { return t->kind == Kind::Pointer; }
bool is_struct(const Type* t) { return t->kind == Kind::Struct || t->kind == Kind::Union; }
bool is_floating(const Type* t) { return t->kind == Kind::Float || t->kind == Kind::Double; }

// The values an integer type holds.
void integer_range(Kind k, double& low, double& high) {
    switch (k) {
    case Kind::Char: low = -128; high = 127; break;
    case Kind::UChar: low = 0; high = 255; break;
    case Kind::Short: low = -32768; high = 32767; break;
    case Kind::UShort: low = 0; high = 65535; break;
    case Kind::ULong: low = 0; high = 4294967295.0; break;
    default: low = -2147483648.0; high = 2147483647.0; break;
    }
}

// Whether passing the arithmetic argument n of type `from` for a parameter
// of type `to` may change its value: a long cut to an int or char, a
// floating value made an integer, a long that a float holds only rounded.
// A change of sign alone keeps the bits; a constant that the parameter
// holds changes nothing. An int passed for a char is cut as an assignment
// cuts it, with the assignment's warnings: char arithmetic is done in int.
bool value_may_change(const Node* n, const Type* from, const Type* to) {
    if (is_integer(from) && is_integer(to) && from->size <= 2) return false;
    if (n->kind == NodeKind::IntConst && is_integer(from)) {
        int64_t v = is_unsigned(from->kind) ? int64_t{static_cast<uint32_t>(n->value)} : int64_t{n->value};
        if (is_floating(to)) return single_value(static_cast<double>(v)) != static_cast<double>(v);
        if (to->size >= 4) return false;
        int64_t bits = int64_t{1} << (8 * to->size);
        return v < -bits / 2 || v >= bits;
    }
    if (n->kind == NodeKind::FloatConst && is_integer(to)) {
        double low = 0, high = 0;
        integer_range(to->kind, low, high);
        return n->fvalue != static_cast<double>(static_cast<int64_t>(n->fvalue)) || n->fvalue < low || n->fvalue > high;
    }
    if (is_integer(from) && is_integer(to)) return to->size < from->size;
    if (is_integer(to)) return !is_integer(from);
    return is_integer(from) && from->size == 4;
}

// The message an argument of type at (the tree n) draws for a parameter
// that receives pt: 43 when it cannot be converted (a structure of another
// size or type, a pointer for a floating parameter), 103 when its value
// may change on the way or a pointer meets a non-pointer (the null pointer
// constant apart), else 0.
int argument_message(const Node* n, const Type* at, const Type* pt) {
    if (is_struct(at) || is_struct(pt)) {
        if (!is_struct(at) || !is_struct(pt) || at->size != pt->size) return 43;
        return compatible_type(at, pt) ? 0 : 103;
    }
    if ((is_ptr(at) && is_floating(pt)) || (is_ptr(pt) && is_floating(at))) return 43;
    if (is_ptr(at) && is_ptr(pt)) return compatible_type(at, pt) ? 0 : 103;
    if (is_ptr(pt)) return n->kind == NodeKind::IntConst && n->value == 0 ? 0 : 103;
    if (is_ptr(at)) return 103;
    return value_may_change(n, at, pt) ? 103 : 0;
}

// An argument's own promotions: char to int (kept a char for a char
// parameter, for '...' and without a prototype, where it is passed as one
// byte), the other 16-bit types to int, float to double. pt: what the
// parameter receives, none without one.
Type* promote_argument(TranslationUnit& tu, Node*& arg, Type* at, const Type* pt) {
    BuiltinTypes& b = tu.builtin;
    // a bit field of a long unit narrower than int travels as an int
    if (at->bit_width > 0 && at->size == 4 && !pt) at = convert(tu, arg, at, promote(tu, at), false);
    switch (at->kind) {
    case Kind::Char: case Kind::UChar:
        if (pt && pt->kind != Kind::Char && pt->kind != Kind::UChar) return convert(tu, arg, at, &b.int_, false);
        return convert(tu, arg, at, &b.char_, false);
    case Kind::Short: return convert(tu, arg, at, &b.int_, false);
    case Kind::UShort: {
        // an unsigned value bound for a long or floating parameter must
        // widen with zeros, so it stays unsigned on its way there
        bool wider = pt && (pt->kind == Kind::Long || pt->kind == Kind::ULong || is_floating(pt));
        return convert(tu, arg, at, wider ? &b.uint : &b.int_, false);
    }
    case Kind::Float: return convert(tu, arg, at, &b.double_, false);
    default: return at;
    }
}

// The argument, promoted, converted to what the parameter receives as an
// assignment converts: chars and the 16-bit types travel as char and int,
// longs as long.
Type* pass_argument(TranslationUnit& tu, Node*& arg, Type* at, Type* pt) {
    BuiltinTypes& b = tu.builtin;
    bool floating_source = is_floating(at);
    at = promote_argument(tu, arg, at, pt);
    switch (pt->kind) {
    case Kind::Char: case Kind::UChar: return convert(tu, arg, at, &b.char_, false);
    case Kind::Short: case Kind::UShort:
        return is_integer(at) && at->size == 2 ? at : convert(tu, arg, at, pt, false);
    case Kind::Long: case Kind::ULong: return convert(tu, arg, at, floating_source ? pt : &b.long_, false);
    case Kind::Float: case Kind::Double: return convert(tu, arg, at, &b.double_, false);
    case Kind::Pointer: return is_ptr(at) ? at : convert(tu, arg, at, pt, false);
    default: return at;
    }
}

// Arguments are converted to their parameters' types as by assignment when
// the callee has a prototype, and promoted by their own types for '...'
// and without one; pairs run last argument first, as they are pushed,
// except for __pascal functions. passed, when given, gets the type each
// argument is pushed as.
Node* argument_list(TranslationUnit& tu, Symbol* first, const std::string& fn_name,
                    std::vector<const Type*>* passed) {
    Node* head = nullptr;
    Node* tail = nullptr;
    Symbol* q = first;
    bool pascal = first && first->pascal;
    int number = 0;
    int count = 0;
    ChainGuard chain(tu);
    while (tu.scan.tok != Tok::RParen) {
        Node* arg = nullptr;
        Type* at = expression(tu, arg);
        if (!at) {
            head = nullptr;
            break;
        }
        if (at->kind == Kind::Void) {
            report_str(tu, 55, fn_name);
            break;
        }
        Type* pt = nullptr;
        if (first) {
            ++number;
            if (!q || q->type->kind == Kind::Void) report_str(tu, 13, fn_name);
            else if (q->type->kind != Kind::Ellipsis) pt = parameter_type(tu, q->type);
        }
        if (pt) {
            // constants are judged by their values
            if (tu.errors == 0) fold_pass(tu, arg);
            int message = argument_message(arg, at, pt);
            if (message != 0) report_str2(tu, message, std::to_string(number), fn_name);
            if (message != 43) at = pass_argument(tu, arg, at, pt);
        } else {
            Type* written = at;
            at = promote_argument(tu, arg, at, nullptr);
            // messages name the argument's own type where it went in its size
            if (passed) passed->push_back(written->size == at->size ? written : at);
        }
        if (q && q->type->kind != Kind::Ellipsis) q = q->newer;
        Node* pair = typed_node(tu, NodeKind::Pair, arg, nullptr, at);
        if (pascal) {
            if (tail) tail->right = pair;
            else head = pair;
            tail = pair;
        } else {
            pair->right = head;
            head = pair;
        }
        if (tu.scan.tok != Tok::Comma) break;
        // the call's own link counts the first argument with the callee, so
        // that a call of n arguments counts n operands, as a list of n does
        if (++count > 1) chain.link();
        scan_token(tu);
    }
    if (first && q && q->type->kind != Kind::Ellipsis && q->type->kind != Kind::Void) report_str(tu, 13, fn_name);
    reset_counters(tu);
    return head;
}

// How a value lies on the stack: a parameter reads an argument as it was
// pushed when both are integers or pointers, both floating or both
// structures, of one size.
enum class Passing : uint8_t { Integer, Floating, Aggregate };

Passing passing_of(const Type* t) {
    if (is_floating(t)) return Passing::Floating;
    if (is_struct(t)) return Passing::Aggregate;
    return Passing::Integer;
}

// A type as the messages on calls name it, with its size: "char (1 byte)".
std::string type_text(const Type* t) {
    std::string name;
    switch (t->kind) {
    case Kind::Char: name = "char"; break;
    case Kind::UChar: name = "unsigned char"; break;
    case Kind::Short: name = "int"; break;
    case Kind::UShort: name = "unsigned int"; break;
    case Kind::Long: name = "long"; break;
    case Kind::ULong: name = "unsigned long"; break;
    case Kind::Float: name = "float"; break;
    case Kind::Double: name = "double"; break;
    case Kind::Struct: name = t->tag.empty() ? "a structure" : "struct " + t->tag; break;
    case Kind::Union: name = t->tag.empty() ? "a union" : "union " + t->tag; break;
    case Kind::Pointer: name = "a pointer"; break;
    default: name = "a value"; break;
    }
    return format("%s (%d byte%s)", name.c_str(), t->size, t->size == 1 ? "" : "s");
}

// Messages about a call carry the file it stands in, which a line
// directive may have changed since.
class MessagesInFile {
public:
    explicit MessagesInFile(TranslationUnit& tu) : tu_(tu), current_(tu.file_name) {}
    ~MessagesInFile() { tu_.file_name = current_; }
    MessagesInFile(const MessagesInFile&) = delete;
    MessagesInFile& operator=(const MessagesInFile&) = delete;
    void at(const SourceFile* file) { tu_.file_name = file ? file->name : current_; }

private:
    TranslationUnit& tu_;
    std::string current_;
};

}  // namespace

Type* call(TranslationUnit& tu, Type* t, Node*& slot, int line) {
    Type* ft = t;
    if (is_ptr(t) && t->base && t->base->kind == Kind::Function) ft = t->base;
    if (ft->kind != Kind::Function) {
        report(tu, 38);
        ft = &tu.builtin.implicit_fn;
    }
    std::string name = slot->kind == NodeKind::NameAddr ? slot->name : std::string();
    // A function of this unit called before its parameters are known: its
    // definition or prototype may come later in the file, and what this call
    // pushes is checked against it then.
    const Symbol* callee = slot->kind == NodeKind::NameAddr ? slot->symbol : nullptr;
    bool unchecked = !ft->first && callee && callee->is_function && !(callee->flags & BodyGiven);
    std::vector<const Type*> passed;
    int errors = tu.errors;
    Node* args = argument_list(tu, ft->first, name, unchecked ? &passed : nullptr);
    // an argument list in error is no call whose code will run
    if (unchecked && tu.errors == errors)
        tu.calls_without_prototype[callee].push_back({line, tu.scan.current_file, std::move(passed)});
    Type* result = ft->base ? ft->base : &tu.builtin.int_;
    slot = typed_node(tu, NodeKind::Call, slot, args, result);
    if (result->kind == Kind::Void) slot->size = -1;
    expect(tu, Tok::RParen);
    return result;
}

// The code of the earlier calls is written: what they pushed cannot change.
// A parameter that reads an argument as something else than was pushed
// (one byte of a char for an int, an int for a long or a float) or that was
// not pushed at all gets wrong values, so that is an error; arguments the
// function does not read are only worth a warning.
void check_calls_without_prototype(TranslationUnit& tu, const Symbol* fn, const Type* params, const char* what,
                                   int line) {
    auto it = tu.calls_without_prototype.find(fn);
    if (it == tu.calls_without_prototype.end()) return;
    std::vector<CallWithoutPrototype> calls = std::move(it->second);
    tu.calls_without_prototype.erase(it);
    std::vector<const Type*> reads;
    bool ellipsis = false;
    for (const Symbol* p = params->first; p; p = p->newer) {
        ellipsis = p->type->kind == Kind::Ellipsis;
        if (ellipsis || p->type->kind == Kind::Void) break;
        reads.push_back(parameter_type(tu, p->type));
    }
    const char* name = fn->name.c_str();
    MessagesInFile messages(tu);
    for (const CallWithoutPrototype& c : calls) {
        messages.at(c.file);
        size_t i = 0;
        while (i < c.passed.size() && i < reads.size() && passing_of(c.passed[i]) == passing_of(reads[i]) &&
               c.passed[i]->size == reads[i]->size)
            ++i;
        if (i < c.passed.size() && i < reads.size()) {
            report_text(tu, c.line,
                        format("Argument %zu of the call of '%s' without prototype is passed as %s, but the %s in "
                               "line %d takes %s: declare '%s' with its prototype before the call",
                               i + 1, name, type_text(c.passed[i]).c_str(), what, line, type_text(reads[i]).c_str(),
                               name));
            continue;
        }
        size_t n = c.passed.size();
        if (n == reads.size() || (n > reads.size() && ellipsis)) continue;
        report_text(tu, c.line,
                    format("Call of '%s' without prototype passes %zu argument%s, but the %s in line %d takes %zu: "
                           "declare '%s' with its prototype before the call",
                           name, n, n == 1 ? "" : "s", what, line, reads.size(), name),
                    n > reads.size());
    }
}

}  // namespace zun::tcx
