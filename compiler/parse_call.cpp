// SPDX-License-Identifier: MIT
// Function calls: the callee's type, the argument list checked against the
// parameters with the promotions of prototype-less and '...' arguments, and
// the call node.
#include "compiler/internal.h"

namespace zun::tcx {

namespace {

bool is_ptr(const Type* t) { return t->kind == Kind::Pointer; }
bool is_struct(const Type* t) { return t->kind == Kind::Struct || t->kind == Kind::Union; }
bool is_floating(const Type* t) { return t->kind == Kind::Float || t->kind == Kind::Double; }

// What a parameter of type qt receives: an array parameter a pointer to
// its element, a function parameter a pointer to the function.
Type* parameter_type(TranslationUnit& tu, Type* qt) {
    if (qt->kind == Kind::Function) return pointer_to(tu, qt);
    if (is_ptr(qt) && qt->array) return pointer_to(tu, qt->base);
    return qt;
}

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
// except for __pascal functions.
Node* argument_list(TranslationUnit& tu, Symbol* first, const std::string& fn_name) {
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
            at = promote_argument(tu, arg, at, nullptr);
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

}  // namespace

Type* call(TranslationUnit& tu, Type* t, Node*& slot) {
    Type* ft = t;
    if (is_ptr(t) && t->base && t->base->kind == Kind::Function) ft = t->base;
    if (ft->kind != Kind::Function) {
        report(tu, 38);
        ft = &tu.builtin.implicit_fn;
    }
    std::string name = slot->kind == NodeKind::NameAddr ? slot->name : std::string();
    Node* args = argument_list(tu, ft->first, name);
    Type* result = ft->base ? ft->base : &tu.builtin.int_;
    slot = typed_node(tu, NodeKind::Call, slot, args, result);
    if (result->kind == Kind::Void) slot->size = -1;
    expect(tu, Tok::RParen);
    return result;
}

}  // namespace zun::tcx
