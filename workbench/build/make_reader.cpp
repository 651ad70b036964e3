// Reading makefiles: logical lines, configuration blocks, directives, macro
// definitions, explicit and inference rules, and macro expansion. The result
// is the run's target table, macro table, inference rules and suffix list.
#include <algorithm>
#include <fstream>

#include "common/format.h"
#include "common/line_reader.h"
#include "common/path.h"
#include "common/text.h"
#include "workbench/build/make_internal.h"

namespace zun::wb::mk {

namespace {

bool space_or_tab(char c) { return c == ' ' || c == '\t'; }

// Returns the first index at or after i that is not a blank or tab, or text.size() when only
// blanks remain, which callers test for.
size_t skip_space_tab(std::string_view text, size_t i) {
  while (i < text.size() && space_or_tab(text[i])) ++i;
  return i;
}

// Blank lines and comment lines are skipped everywhere, also between the
// parts of a continued line.
bool skipped_line(const std::string& line) {
  // Any character up to ' ' counts as blank here, control characters included, so a line of only
  // "\t\r" or "  # note" is skipped.
  size_t i = 0;
  while (i < line.size() && static_cast<unsigned char>(line[i]) <= ' ') ++i;
  return i == line.size() || line[i] == '#';
}

// The physical lines of a makefile that are not skipped.
struct LineSource {
  std::ifstream in;
  // Counts every kept physical line, continuation parts included; read_makefile reports an empty
  // project when this is still 0 at the end.
  size_t kept = 0;
  bool next(std::string& line) {
    while (read_line(in, line))
      if (!skipped_line(line)) {
        ++kept;
        return true;
      }
    return false;
  }
};

// The first ':' that is not inside double quotes.
size_t rule_colon(std::string_view line) {
  // Quotes toggle, so in "\"C:\\x.obj\" : y" the drive's colon is passed over and the one before y
  // is returned.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) return i;
  }
  return std::string_view::npos;
}

const std::string* find_macro(const Make& mk, std::string_view name) {
  // Keys go through name_key, so "CC" and "cc" name the same macro.
  auto it = mk.macros.find(name_key(name));
  return it == mk.macros.end() ? nullptr : &it->second;
}

void define_macro(Make& mk, std::string_view name, std::string_view value) {
  // When either charge fails the table is left as it was; otherwise a later definition of the same
  // name replaces the value.
  if (!mk.charge(name.size() + 1) || !mk.charge(value.size() + 1)) return;
  mk.macros[name_key(name)] = std::string(value);
}

// "$*": the name up to the first '.' behind its last directory separator.
std::string stem_of(const Make& mk, const std::string& name) {
  // With the default switch_char '\\', "src\\main.c" gives start 4 and the dot at 8, so "$*" is
  // "src\\main": the directory stays. A name without a dot behind its last separator is returned
  // whole.
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i)
    if (name[i] == mk.switch_char || is_path_sep(name[i])) start = i + 1;
  size_t dot = name.find('.', start);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// "$($(X))" looks up the macro that the value of X names; names made of names
// deeper than this are refused, so that a hostile line cannot use up the stack.
constexpr int max_name_nesting = 64;

// State of one expand call: overflow is set once the output reaches max_line, after which append
// adds nothing and run stops; nesting is how deep macro(), via run(), is expanding a name that was
// not found as it stands.
struct Expansion {
  Make& mk;
  const std::string* target;
  bool report;
  std::string_view whole;  // for the message about a missing bracket
  bool overflow = false;
  int nesting = 0;

  void append(std::string& out, std::string_view text) {
    if (overflow) return;
    // Example: with 65530 characters out and 10 to add, only 5 are appended and overflow is set;
    // expand then reports the line as too long.
    if (out.size() + text.size() > max_line) {
      out.append(text.substr(0, max_line - out.size()));
      overflow = true;
      return;
    }
    out.append(text);
  }

  // The name is first looked up as written; only when that fails is it expanded, so with X = CC
  // "$($(X))" finds CC. An undefined plain name expands to itself and misses again, which gives
  // the report.
  void macro(std::string& out, std::string_view name) {
    const std::string* value = find_macro(mk, name);
    std::string expanded;
    if (!value) {
      if (nesting == max_name_nesting) {
        mk.fatal("Macro nesting too deep -- " + std::string(name));
        return;
      }
      ++nesting;
      run(expanded, name);
      --nesting;
      value = find_macro(mk, expanded);
    }
    if (value) {
      append(out, *value);
    } else if (report) {
      // The message names the expanded name, and tells apart an empty macro table from an unknown
      // name.
      mk.error(mk.macros.empty() ? "No macros defined -- " + expanded : "Can't expand macro -- " + expanded);
    }
  }

  void run(std::string& out, std::string_view text) {
    // Stops early on overflow or once the run has been aborted.
    for (size_t i = 0; i < text.size() && !overflow && !mk.abort; ++i) {
      char c = text[i];
      // A '$' as the last character is copied as it stands.
      if (c != '$' || i + 1 == text.size()) {
        append(out, std::string_view(&text[i], 1));
        continue;
      }
      char d = text[++i];
      if (d == '(' || d == '{') {
        char close = d == '(' ? ')' : '}';
        // Only brackets of the opening kind are counted: in "$(A$(B))" the inner '(' raises depth
        // to 2, so the name passed on is "A$(B)".
        size_t j = i + 1;
        for (int depth = 1; j < text.size(); ++j) {
          if (text[j] == d) ++depth;
          if (text[j] == close && --depth == 0) break;
        }
        // Without the matching bracket the rest of the text is dropped.
        if (j >= text.size()) {
          mk.fatal("No closing brace/paren for " + std::string(whole));
          return;
        }
        macro(out, text.substr(i + 1, j - i - 1));
        // The loop's ++i then resumes just behind the closing bracket.
        i = j;
      } else if (d == '*' || d == '@') {
        // "$@" is the whole target name, "$*" its stem.
        if (target) append(out, d == '@' ? *target : stem_of(mk, *target));
      } else {
        append(out, text.substr(i - 1, 2));  // for the command-time step
      }
    }
  }
};

void directive(Make& mk, std::string name, const std::string& arg) {
  // For '.' lines the name runs up to the colon, so ".SUFFIXES :" arrives as "SUFFIXES " and the
  // blank is removed here.
  std::erase_if(name, space_or_tab);
  if (equal_nocase(name, "EICONF")) {
    // EICONF ends a skipped block and the kept one alike.
    mk.skipping = false;
    mk.kept_block.clear();
  } else if (equal_nocase(name, "IFCONF")) {
    // Without a configuration every block is kept.
    if (mk.config_selected && !equal_nocase(arg, mk.config)) mk.skipping = true;
    else if (mk.config_selected) mk.kept_block = arg;
  } else if (equal_nocase(name, "SUFFIXES")) {
    // An empty argument clears the list; words are appended to it, so ".SUFFIXES:" followed by
    // ".SUFFIXES: .c .obj" starts the list over.
    if (arg.empty()) mk.suffixes.clear();
    for (const std::string& word : split_words(arg)) add_suffix(mk, word);
  } else if (equal_nocase(name, "IGNORE")) {
    mk.stop_on_error = false;
  } else if (equal_nocase(name, "SWITCH")) {
    // Only the first character of the argument is used.
    if (!arg.empty()) mk.switch_char = arg[0];
  } else if (equal_nocase(name, "LINECONT")) {
    if (!arg.empty()) mk.line_cont = arg[0];
  } else if (equal_nocase(name, "SILENT")) {
    mk.silent = true;
  } else {
    mk.error("unknown directive (rule?) '" + name + "'");
  }
}

// A target of a closed explicit rule joins the table.
void hand_over(Make& mk, const std::string& name, std::vector<std::string> deps,
               std::vector<std::string> commands) {
  // The first explicit target of the whole run, across makefiles, becomes the only goal chosen
  // here.
  if (mk.first_target_pending) {
    mk.goals.push_back(name);
    mk.first_target_pending = false;
  }
  // These charges only count memory; their results are not checked.
  for (const std::string& s : deps) mk.charge(s.size() + 1);
  for (const std::string& s : commands) mk.charge(s.size() + 1);
  // A target named by several rules keeps one entry, and each rule's dependencies and commands are
  // appended in reading order.
  Target* t = find_target(mk, name);
  if (!t) {
    if (!mk.charge(name.size() + 1 + sizeof(Target))) return;
    // The index holds a position rather than a pointer, since emplace_back may move the vector's
    // elements.
    mk.target_index.emplace(name_key(name), mk.targets.size());
    t = &mk.targets.emplace_back();
    t->name = name;
    // The file's time is taken once, when the target is first read.
    t->time = mk.files.file_time(name);
  }
  t->deps.insert(t->deps.end(), std::make_move_iterator(deps.begin()), std::make_move_iterator(deps.end()));
  t->commands.insert(t->commands.end(), std::make_move_iterator(commands.begin()),
                     std::make_move_iterator(commands.end()));
}

// Commands and dependencies are expanded once per target, so "$@" and "$*" give each target its
// own name.
void close_explicit(Make& mk, const OpenRule& rule) {
  for (const std::string& name : rule.targets) {
    std::vector<std::string> commands, deps;
    for (const std::string& c : rule.commands) {
      std::string x = expand(mk, c, &name, true);
      // The leading blanks that marked a command line are removed here.
      x.erase(0, skip_space_tab(x, 0));
      commands.push_back(std::move(x));
    }
    for (const std::string& d : rule.deps) {
      std::string x = expand(mk, d, &name, true);
      if (x.empty()) continue;
      if (x[0] != '"') {
        deps.push_back(std::move(x));  // one dependency, blanks and all
      } else {
        // A quoted expansion is split with the quotes removed: "\"my file.c\" x" gives "my file.c"
        // and "x".
        for (std::string& w : split_words(x)) deps.push_back(std::move(w));
      }
    }
    hand_over(mk, name, std::move(deps), std::move(commands));
  }
}

// False for a rule name without a second '.': the makefile is given up.
bool close_inference(Make& mk, const OpenRule& rule) {
  // The search starts at 1 to pass over the leading '.': ".c.obj" gives dot 2, from ".c" and to
  // ".obj"; blanks behind the name end the second suffix.
  size_t dot = rule.name.find('.', 1);
  if (dot == std::string::npos) {
    mk.error("Bad rule '" + rule.name + "'");
    return false;
  }
  std::string from = rule.name.substr(0, dot);
  size_t end = dot + 1;
  while (end < rule.name.size() && !space_or_tab(rule.name[end])) ++end;
  std::string to = "." + rule.name.substr(dot + 1, end - dot - 1);
  for (const std::string& c : rule.commands) mk.charge(c.size() + 1);
  auto same = [&](const InferenceRule& r) { return equal_nocase(r.from, from) && equal_nocase(r.to, to); };
  auto it = std::find_if(mk.rules.begin(), mk.rules.end(), same);
  // A pair already known, compared without case, gets the new commands and keeps its place in the
  // list; a new pair is appended.
  if (it != mk.rules.end()) {
    it->commands = rule.commands;
  } else {
    mk.rules.push_back({from, to, rule.commands, false});
  }
  // Each suffix not yet in the list is appended, the target suffix first.
  for (const std::string& s : {to, from}) {
    auto known = [&](const std::string& x) { return equal_nocase(x, s); };
    if (std::none_of(mk.suffixes.begin(), mk.suffixes.end(), known)) mk.suffixes.push_back(s);
  }
  return true;
}

// Closing when no rule is open does nothing; the rule is reset either way, also when the inference
// rule was refused.
bool close_rule(Make& mk, OpenRule& rule) {
  bool ok = true;
  if (rule.open && rule.inference) {
    ok = close_inference(mk, rule);
  } else if (rule.open) {
    close_explicit(mk, rule);
  }
  rule = OpenRule{};
  return ok;
}

// ".from.to:" with nothing behind the ':' but blanks, a comment or "; command".
bool open_inference(Make& mk, const std::string& line, size_t colon, OpenRule& rule) {
  // Each rule line first closes the previous rule, so a rule's commands run up to the next rule
  // line or the end of the file.
  if (!close_rule(mk, rule)) return false;
  rule.open = true;
  rule.inference = true;
  rule.name = line.substr(0, colon);
  size_t i = skip_space_tab(line, colon + 1);
  // ".c.obj: ; cc $*.c" gives one command, " cc $*.c", the text behind the ';'.
  if (i < line.size() && line[i] == ';') {
    rule.commands.push_back(line.substr(i + 1));
  } else if (i < line.size() && line[i] != '#') {
    mk.error("rule needs ';<rule>' or <newline> after ':'");
  }
  return true;
}

bool open_explicit(Make& mk, const std::string& line, size_t colon, OpenRule& rule) {
  if (!close_rule(mk, rule)) return false;
  rule.open = true;
  // The targets are expanded now with no target, so "$@" gives nothing here; the dependency words
  // are only split now and expanded per target when the rule closes.
  rule.targets = split_words(expand(mk, std::string_view(line).substr(0, colon), nullptr, false));
  rule.deps = split_words(std::string_view(line).substr(colon + 1));
  return true;
}

// One logical line; false when the makefile is to be given up.
bool take_line(Make& mk, const std::string& line, OpenRule& rule) {
  // Directives are taken before the skipping test, so !EICONF can end a skipped block; any other
  // directive inside a skipped block takes effect as well.
  if (line[0] == '!') {
    size_t end = 1;
    while (end < line.size() && !space_or_tab(line[end])) ++end;
    directive(mk, line.substr(1, end - 1), line.substr(skip_space_tab(line, end)));
    return true;
  }
  if (mk.skipping) return true;
  // A '.' before the colon makes an inference rule (".c.obj:"); otherwise the line is a directive
  // (".SUFFIXES: .c .obj").
  if (line[0] == '.') {
    size_t colon = line.find(':');
    if (colon == std::string::npos) {
      mk.error("bad rule or directive, needs colon separator:\n" + line);
      return true;
    }
    if (line.find('.', 1) < colon) return open_inference(mk, line, colon, rule);
    directive(mk, line.substr(1, colon - 1), line.substr(skip_space_tab(line, colon + 1)));
    return true;
  }
  // A name in double quotes is a rule's target, whatever it holds ('=' too).
  size_t word_end = line[0] == '"' ? 0 : line.find_first_of(":= \t");
  if (word_end == std::string::npos) word_end = line.size();
  if (word_end > 0) {
    size_t after = skip_space_tab(line, word_end);
    // "CC = gcc" and "CC=gcc" both define CC as "gcc": blanks on either side of '=' are dropped.
    if (after < line.size() && line[after] == '=') {
      define_macro(mk, std::string_view(line).substr(0, word_end),
                   std::string_view(line).substr(skip_space_tab(line, after + 1)));
      return true;
    }
    // A word followed only by blanks is refused here; a word with nothing at all behind it goes on
    // to the colon search.
    if (after == line.size() && after > word_end) {
      mk.fatal("\nbad macro or definition '" + line + "'");
      return true;
    }
  }
  // A line beginning with a blank is a command of the open rule, stored with its blanks.
  if (space_or_tab(line[0])) {
    if (rule.open) {
      rule.commands.push_back(line);
    } else {
      mk.error("how-to line without preceeding definition or rule\n" + line);
    }
    return true;
  }
  // Anything else with a colon outside quotes is an explicit rule.
  size_t colon = rule_colon(line);
  if (colon != std::string::npos) return open_explicit(mk, line, colon, rule);
  mk.fatal("unable to parse line '" + line + "'");
  return true;
}

}  // namespace

void add_suffix(Make& mk, const std::string& suffix) {
  if (suffix.empty() || suffix[0] != '.') mk.error("add_suffix: bad syntax '" + suffix + "'");
  if (mk.charge(suffix.size() + 1)) mk.suffixes.push_back(suffix);
}

// A quoted word may hold blanks, and \" gives a literal quote in any word: "\"a b\" c\\\"d" gives
// "a b" and "c\"d".
std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  for (;;) {
    i = skip_space_tab(text, i);
    if (i == text.size()) break;
    bool quoted = text[i] == '"';
    if (quoted) ++i;
    std::string word;
    while (i < text.size()) {
      char c = text[i];
      if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
        word += '"';
        i += 2;
        continue;
      }
      if (quoted ? c == '"' : space_or_tab(c)) break;
      word += c;
      ++i;
    }
    if (quoted && i < text.size()) ++i;  // the closing quote
    // An empty word ends the list, so "\"\" x" gives no words.
    if (word.empty()) break;
    words.push_back(std::move(word));
  }
  return words;
}

std::string expand(Make& mk, std::string_view text, const std::string* target, bool report) {
  Expansion x{mk, target, report, text};
  std::string out;
  x.run(out, text);
  // The message shows the output as far as it was cut off.
  if (x.overflow) mk.fatal("line too long\n'" + out + "'");
  return out;
}

bool read_makefile(Make& mk, const std::string& name) {
  LineSource src;
  src.in.open(path_native(name), std::ios::binary);
  if (!src.in) {
    mk.error(format("couldn't open %s", name.c_str()));
    return false;
  }
  OpenRule rule;
  std::string line, more;
  // Reading stops early once the run's memory is used up.
  while (!mk.arena_full && src.next(line)) {
    // A line ending in line_cont loses that character and is joined to the next kept line: "OBJS =
    // a.obj \\" and "  b.obj" become "OBJS = a.obj   b.obj". A !LINECONT takes effect from the
    // next line.
    while (!line.empty() && line.back() == mk.line_cont) {
      line.pop_back();
      if (!src.next(more)) {
        mk.error("end of file before end of line");
        break;
      }
      line += more;
    }
    // An over-long line is cut to max_line and still taken.
    if (line.size() > max_line) {
      line.resize(max_line);
      mk.fatal("line too long\n'" + line + "'");
    }
    // A refused line ends reading at once; the rule still open is not closed.
    if (!line.empty() && !take_line(mk, line, rule)) return false;
  }
  if (!close_rule(mk, rule)) return false;
  // Zero means the file held only blank and comment lines.
  if (src.kept == 0) {
    mk.error("There is no files in this project");
    return false;
  }
  // Still skipping means an IFCONF of another configuration had no EICONF.
  if (mk.skipping) {
    mk.error("EOF within active config");
  } else if (!mk.kept_block.empty()) {
    // The file was cut inside the block being built: what it lost cannot be
    // told, so nothing of it is made (and nothing is "up to date").
    mk.fatal(format("'%s' ends inside its '%s' section", name.c_str(), mk.kept_block.c_str()));
  }
  // Reset so the next makefile starts outside any block.
  mk.skipping = false;
  mk.kept_block.clear();
  return true;
}

}  // namespace zun::wb::mk
