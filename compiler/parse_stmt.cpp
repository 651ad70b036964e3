// SPDX-License-Identifier: MIT
// Function bodies: parameters bound to their stack offsets, statements into
// statement records, the checks that need the whole body, and the hand-over
// of the finished function to the code generator.
#include "compiler/internal.h"

#include "common/format.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace zun::tcx {

namespace {

// Each record comes from the function's own statement store and takes the current token's span and
// file as its position. Callers that end later, such as expression and block statements, overwrite
// pos.end themselves.
Stmt* new_stmt(TranslationUnit& tu, StmtKind kind) {
    Stmt& s = *tu.function->stmts.make();
    s.kind = kind;
    s.pos.start = tu.scan.tok_start;
    s.pos.end = tu.scan.tok_end;
    s.file = tu.scan.current_file;
    return &s;
}

// Declared ahead because sub-statements, blocks and label chains all call back into statement.
Stmt* statement(TranslationUnit& tu);

// A condition of if, while and do; `for` passes check_constant = false.
Node* condition(TranslationUnit& tu, Stmt* s, bool check_constant) {
    Node* n = nullptr;
    // The line is taken before the expression is read, so reports point at the line where the
    // condition starts, not where it ends.
    int line = tu.scan.tok_line;
    Type* t = comma_expression(tu, n);
    if (!t) {
        report(tu, 20);
        return nullptr;
    }
    // Only an assignment at the top of the condition is reported; one nested inside a comparison
    // or a call is not, since only the outermost node is checked.
    if (n->kind == NodeKind::Assign) report_at(tu, line, 84);
    // A loop whose condition is written as a constant, while (1) or
    // do ... while (0), says what it means, as for (;;) does; only a
    // condition that folding makes constant may hide a mistake.
    bool written = n->kind == NodeKind::IntConst && (s->kind == StmtKind::While || s->kind == StmtKind::Do);
    simplify(tu, n);
    // With check_constant set, const_cond records the folded truth as 1 or 0. For example, if (1)
    // is an If statement, so written is false and it is reported with 87; while (1) is written and
    // gets const_cond = 1 without a report.
    if (check_constant && n->kind == NodeKind::IntConst) {
        s->const_cond = n->value != 0 ? 1 : 0;
        if (!written) report_at(tu, line, n->value != 0 ? 87 : 88);
    }
    return n;
}

Node* parenthesised_condition(TranslationUnit& tu, Stmt* s, bool check_constant) {
    // Without '(' nothing is consumed and no condition is read; the caller goes on with a null
    // expression.
    if (tu.scan.tok != Tok::LParen) {
        report(tu, 20);
        return nullptr;
    }
    scan_token(tu);
    Node* n = condition(tu, s, check_constant);
    expect(tu, Tok::RParen);
    return n;
}

Stmt* compound_statement(TranslationUnit& tu, std::vector<Symbol*>& block_symbols, bool function_body = false);

// A statement inside another (the body of if, else, a loop, switch): one
// level of nesting, a block there included.
Stmt* sub_statement(TranslationUnit& tu) {
    // The guard counts one nesting level for as long as the body is being parsed, a block there
    // included.
    NestingGuard guard(tu, Nesting::Statement);
    // Symbols of a nested block are listed into the function's locals, the same list the outermost
    // block uses.
    if (tu.scan.tok == Tok::LBrace) return compound_statement(tu, tu.body->def->locals);
    return statement(tu);
}

Symbol* function_label(TranslationUnit& tu, const std::string& name) {
    FunctionDef& def = *tu.body->def;
    // Gotos and label definitions share one record per name, so a forward goto and the later label
    // end up with the same label number.
    for (Symbol* l : def.labels)
        if (l->name == name) return l;
    Symbol* l = new_local_symbol(tu, name);
    // A new entry is only a reference until a label statement turns it into Label; function_body
    // reports those still LabelRef after the body.
    l->sclass = StorageClass::LabelRef;
    l->value = tu.next_label++;
    def.labels.push_back(l);
    return l;
}

Stmt* label_statement(TranslationUnit& tu) {
    Stmt* s = new_stmt(tu, StmtKind::Label);
    std::string name = token_text(tu);
    Symbol* l = function_label(tu, name);
    // A name already defined is reported, but the record is redefined in place and keeps its
    // number.
    if (l->sclass == StorageClass::Label) report_str(tu, 17, name);
    l->sclass = StorageClass::Label;
    // decl_line is moved to the definition, replacing the line of any earlier goto.
    l->decl_line = tu.scan.tok_line;
    s->label = l;
    s->value = l->value;
    // Two tokens are consumed without checking: starts_label has already seen the ':' after the
    // name.
    scan_token(tu);  // name
    scan_token(tu);  // ':'
    return s;
}

Stmt* goto_statement(TranslationUnit& tu) {
    Stmt* s = new_stmt(tu, StmtKind::Goto);
    scan_token(tu);
    if (tu.scan.tok != Tok::Ident) {
        report(tu, 23);
    } else {
        Symbol* l = function_label(tu, token_text(tu));
        // Only the first forward goto sets the line, so an undefined label is reported where it
        // was first used.
        if (l->sclass == StorageClass::LabelRef && l->decl_line == 0) l->decl_line = tu.scan.tok_line;
        s->label = l;
        s->value = l->value;
        scan_token(tu);
    }
    expect(tu, Tok::Semicolon);
    return s;
}

Stmt* return_statement(TranslationUnit& tu) {
    Stmt* s = new_stmt(tu, StmtKind::Return);
    Symbol* fn = tu.body->def->fn;
    // A function type without a base type returns int.
    Type* result = fn->type->base ? fn->type->base : &tu.builtin.int_;
    scan_token(tu);
    // Set for any return, even a faulty one, so the missing-return check in function_body stays
    // quiet once a return is written.
    tu.body->return_seen = true;
    if (tu.scan.tok == Tok::Semicolon) {
        if (result->kind != Kind::Void) report(tu, 107);
    } else {
        Node* n = nullptr;
        Type* t = comma_expression(tu, n);
        if (!t) {
            report(tu, 20);
        } else if (result->kind == Kind::Void) {
            report(tu, 54);
        } else if (t->kind == Kind::Void) {
            report(tu, 57);
        } else {
            // The value is converted to the result type before folding, so a constant folds as the
            // converted type.
            convert(tu, n, t, result, false);
            simplify(tu, n);
            s->expr = n;
        }
    }
    expect(tu, Tok::Semicolon);
    return s;
}

Stmt* jump_statement(TranslationUnit& tu, StmtKind kind) {
    Stmt* s = new_stmt(tu, kind);
    BodyState& b = *tu.body;
    if (kind == StmtKind::Break) {
        // break goes to the innermost loop or switch. continue goes to the innermost loop only,
        // because a switch is pushed on breakable but not on loops.
        if (b.breakable.empty()) report(tu, 5);
        else s->target = b.breakable.back();
    } else {
        if (b.loops.empty()) report(tu, 12);
        else s->target = b.loops.back();
    }
    scan_token(tu);
    expect(tu, Tok::Semicolon);
    return s;
}

// Runs the body of a loop or switch with s as the target of break (and of
// continue for loops).
Stmt* controlled_body(TranslationUnit& tu, Stmt* s, bool loop) {
    BodyState& b = *tu.body;
    // The pushes must come before the body and the pops after it, so a break nested in the body
    // finds s and nothing outside sees it.
    b.breakable.push_back(s);
    if (loop) b.loops.push_back(s);
    Stmt* body = sub_statement(tu);
    b.breakable.pop_back();
    if (loop) b.loops.pop_back();
    return body;
}

Stmt* if_statement(TranslationUnit& tu) {
    Stmt* s = new_stmt(tu, StmtKind::If);
    scan_token(tu);
    s->expr = parenthesised_condition(tu, s, true);
    // A ';' right after the condition is reported, and the empty statement is still read as the
    // body, leaving the body null.
    if (tu.scan.tok == Tok::Semicolon) report(tu, 92);
    s->body = sub_statement(tu);
    if (tu.scan.tok == Tok::Else) {
        scan_token(tu);
        s->else_branch = sub_statement(tu);
    }
    return s;
}

Stmt* while_statement(TranslationUnit& tu) {
    Stmt* s = new_stmt(tu, StmtKind::While);
    scan_token(tu);
    s->expr = parenthesised_condition(tu, s, true);
    s->body = controlled_body(tu, s, true);
    return s;
}

Stmt* do_statement(TranslationUnit& tu) {
    Stmt* s = new_stmt(tu, StmtKind::Do);
    scan_token(tu);
    s->body = controlled_body(tu, s, true);
    // Without a trailing while, the statement keeps its body but has no condition.
    if (tu.scan.tok != Tok::While) {
        report(tu, 58);
        return s;
    }
    s->while_pos = tu.scan.tok_start;
    scan_token(tu);
    s->expr = parenthesised_condition(tu, s, true);
    // The ';' after the condition may be left out when the block closes directly behind it.
    if (tu.scan.tok != Tok::RBrace) expect(tu, Tok::Semicolon);
    return s;
}

// One clause of `for`, up to the given token.
Node* for_clause(TranslationUnit& tu, Tok end) {
    Node* n = nullptr;
    // An empty clause yields a null node and only its end token is checked.
    if (tu.scan.tok != end) {
        if (comma_expression(tu, n)) simplify(tu, n);
        else report(tu, 20);
    }
    expect(tu, end);
    return n;
}

Stmt* for_statement(TranslationUnit& tu) {
    Stmt* s = new_stmt(tu, StmtKind::For);
    scan_token(tu);
    // Even without '(' the body is still parsed, so the tokens after it are not lost.
    if (tu.scan.tok != Tok::LParen) {
        report(tu, 20);
    } else {
        scan_token(tu);
        s->init = for_clause(tu, Tok::Semicolon);
        // A for condition is read with check_constant false, so for (;1;) is neither reported nor
        // given const_cond. A missing condition leaves expr null.
        if (tu.scan.tok != Tok::Semicolon) s->expr = condition(tu, s, false);
        expect(tu, Tok::Semicolon);
        s->step = for_clause(tu, Tok::RParen);
    }
    s->body = controlled_body(tu, s, true);
    return s;
}

void check_cases(TranslationUnit& tu, Stmt* sw) {
    bool have_default = false;
    std::unordered_set<int32_t> seen;  // a switch may have thousands of cases
    // The walk follows the chain that case_statement builds in source order. It stops at the first
    // second default or the first repeated value, so each switch gets at most one such report. For
    // example, case 3 followed later by another case 3 reports 15 with "3" at the second case's
    // line.
    for (Stmt* c = sw->first_case; c; c = c->next_case) {
        if (c->kind == StmtKind::Default) {
            if (have_default) {
                report_at(tu, c->pos.start.line, 16);
                return;
            }
            have_default = true;
            continue;
        }
        if (!seen.insert(c->value).second) {
            report_at(tu, c->pos.start.line, 15, std::to_string(c->value));
            return;
        }
    }
}

Stmt* switch_statement(TranslationUnit& tu) {
    Stmt* s = new_stmt(tu, StmtKind::Switch);
    scan_token(tu);
    if (tu.scan.tok != Tok::LParen) {
        report(tu, 20);
    } else {
        scan_token(tu);
        Node* n = nullptr;
        Type* t = comma_expression(tu, n);
        if (!t) {
            report(tu, 20);
        } else {
            if (!is_integer(t)) report(tu, 32);
            // A 4-byte operand keeps its type; any other integer is converted to int.
            Type* to = t->size == 4 ? t : &tu.builtin.int_;
            convert(tu, n, t, to, false);
            simplify(tu, n);
            s->expr = n;
        }
        expect(tu, Tok::RParen);
    }
    BodyState& b = *tu.body;
    // switches and last_case are parallel stacks. The null entry means the next case of this
    // switch becomes first_case.
    b.switches.push_back(s);
    b.last_case.push_back(nullptr);
    s->body = controlled_body(tu, s, false);
    b.switches.pop_back();
    b.last_case.pop_back();
    // Runs after the body is complete and the stacks are popped, when all cases are linked.
    check_cases(tu, s);
    return s;
}

Stmt* case_statement(TranslationUnit& tu, StmtKind kind) {
    Stmt* s = new_stmt(tu, kind);
    BodyState& b = *tu.body;
    scan_token(tu);
    // The value is read even outside a switch; a default has no value.
    if (kind == StmtKind::Case) s->value = constant_integer(tu);
    expect(tu, Tok::Colon);
    if (b.switches.empty()) {
        report(tu, 6);
    } else {
        Stmt* sw = b.switches.back();
        // With an operand not 4 bytes wide, the case value is cut to Short, so duplicates are
        // found after that cut.
        if (sw->expr && sw->expr->size != 4) s->value = cut_to_type(s->value, Kind::Short);
        // The case is appended to the innermost switch's chain, which is what check_cases walks.
        if (b.last_case.back()) b.last_case.back()->next_case = s;
        else sw->first_case = s;
        b.last_case.back() = s;
        // Only the first default is taken as the target; further ones stay in the chain for
        // check_cases to report.
        if (kind == StmtKind::Default && !sw->default_case) sw->default_case = s;
    }
    return s;
}

bool starts_label(TranslationUnit& tu) {
    switch (tu.scan.tok) {
    case Tok::Case: case Tok::Default: return true;
    // One character of lookahead: after skipping blanks, an identifier followed by ':' is a label.
    // The identifier token itself is not consumed.
    case Tok::Ident: skip_space(tu); return tu.scan.ch == ':';
    default: return false;
    }
}

// labelled-statement: { identifier ':' | 'case' constant-expression ':' | 'default' ':' } statement
// A label is no nesting: a run of labels is read as a loop, each label's
// statement the next label, the last one's the statement ('}' may follow
// directly).
Stmt* labelled_statement(TranslationUnit& tu) {
    Stmt* first = nullptr;
    Stmt* last = nullptr;
    do {
        // Example: "a: case 1: x++;" gives a Label whose body is the Case, whose body is the
        // expression statement.
        Stmt* s = tu.scan.tok == Tok::Ident ? label_statement(tu)
                                            : case_statement(tu, tu.scan.tok == Tok::Case ? StmtKind::Case
                                                                                          : StmtKind::Default);
        (last ? last->body : first) = s;
        last = s;
        // A label directly before '}' gets no statement, and its body stays null.
        if (tu.scan.tok == Tok::RBrace) return first;
    } while (starts_label(tu));
    last->body = statement(tu);
    return first;
}

Stmt* asm_statement(TranslationUnit& tu) {
    Stmt* s = new_stmt(tu, StmtKind::Asm);
    // Set as soon as asm is seen, even if the statement is later dropped.
    tu.body->def->uses_asm = true;
    scan_token(tu);
    bool ok = tu.scan.tok == Tok::LParen;
    if (ok) scan_token(tu);
    if (ok && tu.scan.tok == Tok::String) {
        s->asm_text = tu.scan.str;
        scan_token(tu);
    } else {
        report(tu, 73);
        ok = false;
    }
    while (ok && tu.scan.tok == Tok::Comma) {
        scan_token(tu);
        Node* n = nullptr;
        Type* t = expression(tu, n);
        if (!t) {
            report(tu, 20);
            ok = false;
            break;
        }
        simplify(tu, n);
        // At most five operands are taken, and each must fold to an integer constant or a load.
        // For a load, its left operand is kept instead of the load itself.
        if (s->asm_operands.size() == 5 || (n->kind != NodeKind::IntConst && n->kind != NodeKind::Load)) {
            report(tu, 73);
            ok = false;
            break;
        }
        s->asm_operands.push_back(n->kind == NodeKind::Load ? n->left : n);
        // After an operand only ',' or ')' may follow. A ',' continues the loop and a ')' ends it.
        if (tu.scan.tok != Tok::Comma && tu.scan.tok != Tok::RParen) {
            report(tu, 74);
            ok = false;
        }
    }
    if (ok) {
        expect(tu, Tok::RParen);
        expect(tu, Tok::Semicolon);
        return s;
    }
    // A faulty statement is dropped whole.
    while (tu.scan.tok != Tok::Semicolon && tu.scan.tok != Tok::Eof) scan_token(tu);
    if (tu.scan.tok == Tok::Semicolon) scan_token(tu);
    return nullptr;
}

Stmt* expression_statement(TranslationUnit& tu) {
    BodyState& b = *tu.body;
    int line = tu.scan.tok_line;
    Stmt* s = new_stmt(tu, StmtKind::Expr);
    Node* n = nullptr;
    Type* t = comma_expression(tu, n);
    if (!t) {
        // A run of tokens that start nothing is reported once.
        if (!b.expression_failed) report(tu, 20);
        b.expression_failed = true;
        // At end of file the missing ';' is reported. Otherwise one token is consumed, so the loop
        // in compound_statement makes progress.
        if (tu.scan.tok == Tok::Eof) expect(tu, Tok::Semicolon);
        scan_token(tu);
        return nullptr;
    }
    b.expression_failed = false;
    // Checked before simplify, while the call node is still at the top. A direct call to a named
    // function is reported with its name (85); any other discarded non-void call uses 86.
    if (n->kind == NodeKind::Call && n->type_kind != Kind::Void) {
        if (n->left && n->left->kind == NodeKind::NameAddr) report_at(tu, line, 85, n->left->name);
        else report_at(tu, line, 86);
    }
    simplify(tu, n);
    s->expr = n;
    // The end moves to the last token of the expression, before the ';'.
    s->pos.end = tu.scan.tok_end;
    expect(tu, Tok::Semicolon);
    return s;
}

// Ends the scope of a block: its symbols are listed for the function and
// leave the lookup lists.
void close_scope(TranslationUnit& tu, Scope& scope, Symbol* mark, std::vector<Symbol*>* listed) {
    // Symbols form a chain through newer, and mark is the last symbol from before the block, or
    // null when the scope was empty. Everything after mark belongs to the block.
    Symbol* first = mark ? mark->newer : scope.first;
    // With listed null, as for tags, the loop does not run and the symbols are only unlinked.
    for (Symbol* s = first; s && listed; s = s->newer) listed->push_back(s);
    // The scope is cut back to mark, so later lookups no longer see the block's names.
    scope.last = mark;
    if (mark) mark->newer = nullptr;
    else scope.first = nullptr;
}

// A function body leaves its closing brace as the current token: the token
// behind it is read only when the function is finished, so that a directive
// on the following lines is taken at file scope.
Stmt* compound_statement(TranslationUnit& tu, std::vector<Symbol*>& block_symbols, bool function_body) {
    Stmt* s = new_stmt(tu, StmtKind::Compound);
    BodyState& b = *tu.body;
    scan_token(tu);  // '{'
    // The block depth is what find_tag_here compares, so a tag declared in this block hides an
    // outer one.
    ++tu.decl.block;
    Symbol* mark = tu.locals.last;
    Symbol* tag_mark = tu.local_tags.last;
    // The enclosing block's initialisers are moved aside. The clear makes sure the moved-from list
    // starts empty before this block's declarations fill it, and the outer list is restored
    // afterwards.
    auto outer_inits = std::move(b.pending_inits);
    b.pending_inits.clear();
    // Declarations are read once, at the start of the block, before any statement.
    declaration(tu, DeclContext::Block);
    // Each initialised declaration is a statement with its own position, so
    // that the debugger has a point on every line with code.
    for (auto [expr, pos] : b.pending_inits) {
        Stmt* init = new_stmt(tu, StmtKind::Expr);
        init->expr = expr;
        init->pos = pos;
        s->list.push_back(init);
    }
    b.pending_inits = std::move(outer_inits);
    while (tu.scan.tok != Tok::RBrace) {
        // End of file inside a block reports the missing '}'.
        if (tu.scan.tok == Tok::Eof) expect(tu, Tok::RBrace);
        if (Stmt* st = statement(tu)) s->list.push_back(st);
    }
    s->pos.end = tu.scan.tok_end;
    // The closing brace's position is recorded for each block, the function body included.
    tu.scan.last_rbrace = tu.scan.tok_start;
    if (!function_body) scan_token(tu);
    // The debug scope must be emitted before close_scope, which unlinks the symbols it starts
    // from. The function body gets no block scope here.
    if (!function_body) debug_block_scope(tu, mark ? mark->newer : tu.locals.first, s->pos);
    close_scope(tu, tu.locals, mark, &block_symbols);
    // Tags are only unlinked, never listed for the function.
    close_scope(tu, tu.local_tags, tag_mark, nullptr);
    --tu.decl.block;
    return s;
}

Stmt* statement(TranslationUnit& tu) {
    switch (tu.scan.tok) {
    // An empty statement consumes its ';' and yields no record.
    case Tok::Semicolon: scan_token(tu); return nullptr;
    case Tok::LBrace: {
        // a block within a block
        NestingGuard guard(tu, Nesting::Statement);
        return compound_statement(tu, tu.body->def->locals);
    }
    case Tok::Asm: return asm_statement(tu);
    case Tok::Goto: return goto_statement(tu);
    case Tok::Return: return return_statement(tu);
    case Tok::Break: return jump_statement(tu, StmtKind::Break);
    case Tok::Continue: return jump_statement(tu, StmtKind::Continue);
    case Tok::If: return if_statement(tu);
    case Tok::For: return for_statement(tu);
    case Tok::Do: return do_statement(tu);
    case Tok::While: return while_statement(tu);
    case Tok::Switch: return switch_statement(tu);
    case Tok::Case: case Tok::Default: return labelled_statement(tu);
    case Tok::Ident:
        // An identifier starts a label only when ':' follows; otherwise it begins an expression.
        if (starts_label(tu)) return labelled_statement(tu);
        return expression_statement(tu);
    default: return expression_statement(tu);
    }
}

// Parameters take their offsets above the return address in declaration
// order (the reverse for __pascal), each by its own size.
void bind_parameters(TranslationUnit& tu, FunctionDef& def, const Type* own) {
    Symbol* fn = def.fn;
    std::vector<Symbol*> declared;
    for (Symbol* p = own->first; p; p = p->newer) {
        // The parameter list ends at '...' or at a void entry, as in (void).
        if (p->type->kind == Kind::Ellipsis || p->type->kind == Kind::Void) break;
        declared.push_back(p);
    }
    // Reversing the list makes the last declared parameter take the lowest offset.
    if (fn->pascal) std::reverse(declared.begin(), declared.end());
    // A struct or union result makes the first offset 4 instead of 2. Offsets then add up: with
    // sizes 2 and 4, a first parameter at 2 puts the second at 4.
    int32_t offset = def.struct_result ? 4 : 2;
    for (Symbol* p : declared) {
        Symbol* a = new_local_symbol(tu, p->name);
        // An array or function parameter is a pointer: two bytes on the stack.
        a->type = parameter_type(tu, p->type);
        a->sclass = StorageClass::Auto;
        a->decl_line = p->decl_line;
        a->is_const = p->is_const;
        a->is_volatile = p->is_volatile;
        a->is_register = p->is_register;
        a->value = offset;
        // A negative size is counted as zero.
        offset += std::max<int32_t>(a->type->size, 0);
        // An unnamed parameter keeps its place and offset in def.params, but it is not entered for
        // lookup and is never a register candidate.
        if (!a->name.empty()) {
            append_symbol(tu.locals, a);
            list_register_candidate(tu, a);
        }
        def.params.push_back(a);
    }
}

void declare_func_name(TranslationUnit& tu, FunctionDef& def) {
    const std::string& name = def.fn->name;
    Symbol* s = new_local_symbol(tu, "__func__");
    // The array is as long as the name plus its terminating byte; for main, that is 5.
    Type* t = new_type(tu, Kind::Pointer, static_cast<int32_t>(name.size()) + 1);
    t->array = true;
    t->base = &tu.builtin.char_;
    s->type = t;
    s->sclass = StorageClass::Static;
    // The pooled string is owned by this symbol. flush_new_strings skips it unless the symbol has
    // been referenced.
    s->value = pool_string(tu, name, s);
    s->emitted = true;
    def.func_name_label = s->value;
    append_symbol(tu.locals, s);
}

void resimplify(TranslationUnit& tu, Stmt* s) {
    // labels carry no expression; a run of them is followed in a loop
    while (s && (s->kind == StmtKind::Case || s->kind == StmtKind::Default || s->kind == StmtKind::Label)) s = s->body;
    if (!s) return;
    // Every expression is simplified again once the whole body is known.
    simplify(tu, s->expr);
    simplify(tu, s->init);
    simplify(tu, s->step);
    resimplify(tu, s->body);
    resimplify(tu, s->else_branch);
    for (Stmt* c : s->list) resimplify(tu, c);
}

void unused_warnings(TranslationUnit& tu, const FunctionDef& def) {
    for (const Symbol* p : def.params)
        if (!p->name.empty() && !(p->flags & Referenced)) report_at(tu, p->decl_line, 99, p->name);
    for (const Symbol* s : def.locals) {
        if (s->name == "__func__" || (s->flags & Referenced)) continue;
        // Only auto and static locals are reported; __func__ and other storage classes are
        // skipped.
        if (s->sclass == StorageClass::Auto || s->sclass == StorageClass::Static)
            report_at(tu, s->decl_line, 97, s->name);
    }
}

}  // namespace

constexpr int max_frame_size = 32766;

void allocate_local(TranslationUnit& tu, Symbol* s) {
    // Outside a function body no frame space is taken.
    if (!tu.body) return;
    FunctionDef& def = *tu.body->def;
    // The frame grows downward, and each local's offset is the negative running total. Sizes 2
    // then 4 give offsets -2 and -6.
    def.locals_size += std::max<int32_t>(s->type->size, 0);
    s->value = -def.locals_size;
}

void list_register_candidate(TranslationUnit& tu, Symbol* s) {
    // Only scalar, non-array symbols qualify.
    if (!tu.body || !is_scalar_kind(s->type->kind) || s->type->array) return;
    FunctionDef& def = *tu.body->def;
    std::vector<Symbol*>& list = s->is_register ? def.register_candidates : def.other_candidates;
    // Register-declared symbols and others are kept in separate lists, each with its own cap. A
    // symbol beyond the cap is silently not listed.
    size_t limit = s->is_register ? max_register_candidates : max_other_candidates;
    if (list.size() < limit) list.push_back(s);
}

void drop_register_candidate(TranslationUnit& tu, const Symbol* s) {
    if (!tu.body) return;
    FunctionDef& def = *tu.body->def;
    // The symbol is removed from both lists, since either may hold it.
    for (std::vector<Symbol*>* list : {&def.register_candidates, &def.other_candidates})
        list->erase(std::remove(list->begin(), list->end(), s), list->end());
}

void flush_new_strings(TranslationUnit& tu) {
    Output& o = tu.out;
    // Only entries added since the last flush are looked at.
    if (tu.strings_written >= o.pool.size()) return;
    bool any = false;
    // The new entries are walked from newest to oldest.
    for (size_t i = o.pool.size(); i-- > tu.strings_written;) {
        PooledString& p = o.pool[i];
        // The owner, a function's __func__, ends with the function.
        const Symbol* owner = std::exchange(p.owner, nullptr);
        if (owner && !(owner->flags & Referenced)) {
            // Never written: an equal literal later needs an entry of its own.
            auto it = o.pool_index.find(p.bytes);
            // The index entry is removed only when it points at this entry, so another entry with
            // equal bytes keeps its index.
            if (it != o.pool_index.end() && it->second == i) o.pool_index.erase(it);
            continue;
        }
        // One blank line is written before the first string of a flush, and none when nothing is
        // written.
        if (!any) {
            out_newline(tu);
            any = true;
        }
        segment_named(tu, SegKind::Const, p.segment);
        data_string(tu, p.label, p.bytes);
    }
    // The mark advances past skipped entries too, so no entry is looked at twice.
    tu.strings_written = o.pool.size();
}

void function_body(TranslationUnit& tu, Symbol* fn, Type* own) {
    FunctionScope records(tu);
    FunctionDef def;
    BodyState state;
    state.def = &def;
    def.fn = fn;
    fn->is_function = true;
    Type* result = own->base ? own->base : &tu.builtin.int_;
    // struct_result must be known before bind_parameters, because it moves the first parameter
    // offset.
    def.struct_result = result->kind == Kind::Struct || result->kind == Kind::Union;
    def.body_start = tu.scan.tok_start;
    def.file = tu.scan.current_file;
    int saved_depth = tu.depth;
    // The depth and the code segment name are saved and restored after generation, so the function
    // leaves neither changed.
    std::string saved_code = tu.out.seg_name[static_cast<int>(SegKind::Code)];
    tu.depth = 0;
    tu.decl.in_body = true;
    // tu.body must be set before the parameters are bound: list_register_candidate and
    // allocate_local do nothing without it.
    tu.body = &state;
    tu.locals = Scope{};
    tu.local_tags = Scope{};
    bind_parameters(tu, def, own);
    declare_func_name(tu, def);
    def.body = compound_statement(tu, def.locals, true);
    def.body_end = def.body->pos.end;
    def.returns_seen = state.return_seen;
    tu.body = nullptr;
    tu.decl.in_body = false;
    // The scopes are emptied again so file-scope lookups see no locals of this function.
    tu.locals = Scope{};
    tu.local_tags = Scope{};
    // Any label still only referenced was never defined and is reported at its first goto.
    for (const Symbol* l : def.labels)
        if (l->sclass == StorageClass::LabelRef) report_at(tu, l->decl_line, 53, l->name);
    // Locals are reached through signed 16-bit offsets from S.
    if (def.locals_size > max_frame_size)
        report_text(tu, def.body_start.line,
                    format("Local data of function '%s' take %d bytes, more than the frame limit of %d bytes",
                           fn->name.c_str(), static_cast<int>(def.locals_size), max_frame_size));
    // The second simplify pass runs only when the option is set and no errors occurred.
    if (tu.errors == 0 && tu.options.dead_code) resimplify(tu, def.body);
    // The hook is called even after errors and can stop code generation by returning false.
    bool generate = !tu.function_hook || tu.function_hook(def);
    if (tu.errors > 0) {
        // Strings are flushed even after errors, so the pool bookkeeping still advances past this
        // function.
        flush_new_strings(tu);
    } else {
        echo_source(tu, DebugPos{def.body_start, def.body_end});
        flush_new_strings(tu);
        if (generate) generate_function(tu, def);
        // Unused warnings are given only if generation also added no errors.
        if (tu.errors == 0) unused_warnings(tu, def);
    }
    debug_function_done(tu);
    tu.out.seg_name[static_cast<int>(SegKind::Code)] = saved_code;
    tu.depth = saved_depth;
    // This check runs after generation; any return statement counts, even on one path only.
    if (result->kind != Kind::Void && !def.returns_seen) report_at(tu, def.body_start.line, 117, fn->name);
    pass_on_output(tu);
    // The output is passed on before the token behind the body is read.
    scan_token(tu);  // behind the body's '}'
}

void join_statement_lists(Stmt* s, const std::function<void(Stmt*)>& append) {
    // The walk is preorder: append sees each statement before its sub-statements.
    if (!s) return;
    append(s);
    switch (s->kind) {
    case StmtKind::If:
        join_statement_lists(s->body, append);
        join_statement_lists(s->else_branch, append);
        break;
    case StmtKind::Compound:
        for (Stmt* c : s->list) join_statement_lists(c, append);
        break;
    // Loops, switches and label chains are followed through body. for init and step are
    // expressions, not statements, so they are not visited.
    default: join_statement_lists(s->body, append); break;
    }
}

}  // namespace zun::tcx
