// The find/replace dialog and its commands over the editors' components.
// Texts go to the component as Latin-1 bytes, like the files themselves.
// Searching up looks back from the selection's start, so a match that ends
// right there is found; a search over all open documents visits each other
// document once and comes back to the one it started in.
#include "workbench/editor/find_replace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <Qsci/qsciscintillabase.h>

#include <string>

#include "workbench/editor/editor_child.h"
#include "workbench/frame/user_dialogs.h"

namespace zun::wb {

namespace {

using S = QsciScintillaBase;

// Every message to an editor's component goes through here; w and l default to 0, so getters such
// as SCI_GETLENGTH are sent with no arguments.
long send(EditorChild* e, unsigned msg, unsigned long w = 0, long l = 0) {
  return e->component()->SendScintilla(msg, w, l);
}

// Dialog text becomes the component's bytes through Latin-1, the same encoding fill_combo uses to
// turn history bytes back into text.
std::string bytes_of(const QString& text) { return text.toLatin1().toStdString(); }

// Sent before each search by find_in and replace_all; with neither switch set the flags are 0, a
// case-insensitive search for the plain text.
long search_flags(const FindState& state) {
  return (state.whole_word ? S::SCFIND_WHOLEWORD : 0) | (state.match_case ? S::SCFIND_MATCHCASE : 0);
}

// The start of the first match in from..to (backwards when from > to), which
// becomes the target; -1 for none.
long search_target(EditorChild* e, long from, long to, const std::string& text) {
  // The target is set before the search. With from greater than to the component searches
  // backwards, which is how find_in searches up. On a hit the target moves onto the match, which
  // is why callers read SCI_GETTARGETSTART and SCI_GETTARGETEND afterwards.
  send(e, S::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
  send(e, S::SCI_SETTARGETEND, static_cast<unsigned long>(to));
  return e->component()->SendScintilla(S::SCI_SEARCHINTARGET, static_cast<uintptr_t>(text.size()), text.c_str());
}

// Replaces from..to with the text; its length.
long replace_range(EditorChild* e, long from, long to, const std::string& text) {
  // Uses the same target mechanism as search_target. replace_once selects the new text by this
  // length: replacing 10..13 with "abcde" returns 5 and selects 10..15.
  send(e, S::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
  send(e, S::SCI_SETTARGETEND, static_cast<unsigned long>(to));
  return e->component()->SendScintilla(S::SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.c_str());
}

// The buttons are not auto-default, so Enter in a combo triggers only Find Next, which the
// constructor makes the default.
QPushButton* button(const char* text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

// Turns an opaque round key back into an editor only while that editor is still listed; a key
// whose editor is gone gives null and is never dereferenced.
EditorChild* editor_of(const QList<EditorChild*>& editors, DocumentRound::Key key) {
  for (EditorChild* e : editors)
    if (e == key) return e;
  return nullptr;
}

// Rebuilds the list from the history, then puts the current text back into the edit field. That
// text need not be a history entry.
void fill_combo(QComboBox* combo, const FindHistory& history, const std::string& text) {
  combo->clear();
  for (const std::string& entry : history.entries()) combo->addItem(QString::fromLatin1(entry));
  combo->setEditText(QString::fromLatin1(text));
}

}  // namespace

FindDialog::FindDialog(FindEnv env, QWidget* parent) : QDialog(parent), env_(std::move(env)) {
  setObjectName(QStringLiteral("EDITORFIND"));
  setWindowTitle(QStringLiteral("Find/Replace"));
  // Not modal, so editing goes on while the dialog stays open; its texts and switches live in
  // state_ between openings.
  setModal(false);
  find_ = new QComboBox(this);
  replace_ = new QComboBox(this);
  for (QComboBox* c : {find_, replace_}) {
    c->setEditable(true);
    // NoInsert: typed text reaches the list only through history pushes, so the list always
    // mirrors its FindHistory.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(260);
  }
  find_->setObjectName(QStringLiteral("find what"));
  replace_->setObjectName(QStringLiteral("replace with"));
  auto* scope = new QGroupBox(QStringLiteral("Search"), this);
  current_doc_ = new QRadioButton(QStringLiteral("Current &document"), scope);
  all_docs_ = new QRadioButton(QStringLiteral("All &open documents"), scope);
  auto* scope_layout = new QVBoxLayout(scope);
  scope_layout->addWidget(current_doc_);
  scope_layout->addWidget(all_docs_);
  match_case_ = new QCheckBox(QStringLiteral("Match &case"), this);
  whole_word_ = new QCheckBox(QStringLiteral("Match &whole word"), this);
  search_up_ = new QCheckBox(QStringLiteral("Search &up"), this);
  QPushButton* next = button("&Find Next", "find next", this);
  QPushButton* once = button("&Replace", "replace", this);
  QPushButton* all = button("Replace &All", "replace all", this);
  QPushButton* close = button("Close", "close", this);
  next->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Find what:"), this), 0, 0);
  grid->addWidget(find_, 0, 1, 1, 2);
  grid->addWidget(next, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Replace with:"), this), 1, 0);
  grid->addWidget(replace_, 1, 1, 1, 2);
  grid->addWidget(once, 1, 3);
  grid->addWidget(scope, 2, 0, 3, 2);
  grid->addWidget(match_case_, 2, 2);
  grid->addWidget(whole_word_, 3, 2);
  grid->addWidget(search_up_, 4, 2);
  grid->addWidget(all, 2, 3);
  grid->addWidget(close, 4, 3);

  grid->setSizeConstraint(QLayout::SetFixedSize);

  // Close only hides the dialog; the dialog and state_ survive until the next open.
  connect(next, &QPushButton::clicked, this, &FindDialog::find_next);
  connect(once, &QPushButton::clicked, this, &FindDialog::replace_once);
  connect(all, &QPushButton::clicked, this, &FindDialog::replace_all);
  connect(close, &QPushButton::clicked, this, &QDialog::hide);
}

void FindDialog::open(EditorChild* editor) {
  editor_ = editor;
  // fill runs before show, so the dialog opens with the last texts and switches; selecting the
  // find text lets new typing replace it.
  fill();
  show();
  raise();
  activateWindow();
  find_->setFocus();
  find_->lineEdit()->selectAll();
}

// Writes state_ into the widgets. read does the reverse, and each command calls it first, so
// switches changed in the dialog count from the next command on.
void FindDialog::fill() {
  fill_combo(find_, state_.find_history, state_.find_text);
  fill_combo(replace_, state_.replace_history, state_.replace_text);
  (state_.all_documents ? all_docs_ : current_doc_)->setChecked(true);
  match_case_->setChecked(state_.match_case);
  whole_word_->setChecked(state_.whole_word);
  search_up_->setChecked(state_.search_up);
}

void FindDialog::read() {
  state_.find_text = bytes_of(find_->currentText());
  state_.replace_text = bytes_of(replace_->currentText());
  state_.all_documents = all_docs_->isChecked();
  state_.match_case = match_case_->isChecked();
  state_.whole_word = whole_word_->isChecked();
  state_.search_up = search_up_->isChecked();
}

// Down searches from the selection's end to the document's end; up searches from its start back to
// 0. Starting at the selection's edge skips the match just selected: after selecting 5..8, the
// next search down starts at 8.
bool FindDialog::find_in(EditorChild* e) {
  long from, to;
  if (state_.search_up) {
    from = send(e, S::SCI_GETSELECTIONSTART);
    to = 0;
    // Searching up from position 0 leaves nothing to search, so this counts as a miss.
    if (from == 0) return false;
  } else {
    from = send(e, S::SCI_GETSELECTIONEND);
    to = send(e, S::SCI_GETLENGTH);
  }
  send(e, S::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(search_flags(state_)));
  long at = search_target(e, from, to, state_.find_text);
  if (at < 0) return false;
  send(e, S::SCI_SETSEL, static_cast<unsigned long>(send(e, S::SCI_GETTARGETSTART)), send(e, S::SCI_GETTARGETEND));
  return true;
}

void FindDialog::find_next() {
  // The status is reset first, so an earlier failure message does not stay up after a success.
  env_.status(QStringLiteral("Ready"));
  EditorChild* e = env_.active();
  if (!e) {
    env_.status(QStringLiteral("Find text failed"));
    return;
  }
  read();
  if (state_.find_text.empty()) {
    env_.status(QStringLiteral("No text to match"));
    return;
  }
  state_.history_push_find(state_.find_text);
  fill_combo(find_, state_.find_history, state_.find_text);
  // begin keeps the running round when the text and the document are the ones searched last, so
  // repeated Find Next goes on through the documents; otherwise a new round starts here.
  if (state_.all_documents) state_.round.begin(e, state_.find_text);
  const QString missed = state_.search_up ? QStringLiteral("At beginning of document")
                                          : QStringLiteral("Passed end of document");
  // Each miss moves on to the next document of the round and searches it whole, until a hit or
  // until the round comes back to its start.
  while (!find_in(e)) {
    if (!state_.all_documents) {
      // A single-document search drops any round, so a later search over all documents starts
      // fresh.
      state_.round.reset();
      env_.status(missed);
      return;
    }
    const QList<EditorChild*> editors = env_.editors();
    const std::vector<DocumentRound::Key> open(editors.begin(), editors.end());
    EditorChild* next = editor_of(editors, state_.round.advance(open));
    // The round is over: the starting document is activated again if it is still open and is not
    // the current one, then the miss is reported.
    if (!next) {
      EditorChild* start = editor_of(editors, state_.round.start());
      state_.round.reset();
      if (start && start != e) env_.activate(start);
      env_.status(missed);
      return;
    }
    e = next;
    env_.activate(e);
    // The new document is searched whole: the caret goes to 0 when searching down and to the end
    // when searching up.
    const long pos = state_.search_up ? send(e, S::SCI_GETLENGTH) : 0;
    send(e, S::SCI_SETSEL, static_cast<unsigned long>(pos), pos);
  }
}

// The guard shared by both replace commands: with no active editor or a read-only one it reports
// the failure and gives null; otherwise it reads the dialog.
EditorChild* FindDialog::editorToChange(const QString& failure) {
  EditorChild* e = env_.active();
  if (!e || send(e, S::SCI_GETREADONLY)) {
    env_.status(failure);
    return nullptr;
  }
  read();
  return e;
}

void FindDialog::replace_once() {
  EditorChild* e = editorToChange(QStringLiteral("Replace Once failed"));
  if (!e) return;
  state_.history_push_replace(state_.replace_text);
  fill_combo(replace_, state_.replace_history, state_.replace_text);
  // The selection is replaced as it stands, without checking it against the find text; an empty
  // selection changes nothing, though the history was already pushed.
  const long start = send(e, S::SCI_GETSELECTIONSTART), end = send(e, S::SCI_GETSELECTIONEND);
  if (start == end) return;
  long n = replace_range(e, start, end, state_.replace_text);
  send(e, S::SCI_SETSEL, static_cast<unsigned long>(start), start + n);
}

void FindDialog::replace_all() {
  EditorChild* e = editorToChange(QStringLiteral("Replace All failed"));
  if (!e) return;
  if (state_.all_documents) {
    // Replace All works only on the current document, so the switch is turned off in both state_
    // and the dialog before the warning.
    state_.all_documents = false;
    current_doc_->setChecked(true);
    env_.dialogs->warning(QStringLiteral("'Replace All' affects only current active document"));
  }
  if (state_.find_text.empty()) {
    env_.status(QStringLiteral("No text to match"));
    return;
  }
  state_.history_push_find(state_.find_text);
  state_.history_push_replace(state_.replace_text);
  fill();
  // The component tells the window system of every change it makes, at a
  // cost that grows with the change's position: its search finds the
  // matches, the new text is made in one pass here and goes in as one
  // change, from the first match to the end of the last, one step to undo.
  // The caret, the selection and the markers of the lines stay with their
  // text.
  send(e, S::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(search_flags(state_)));
  const size_t find_length = state_.find_text.size(), replace_length = state_.replace_text.size();
  const long length = send(e, S::SCI_GETLENGTH);
  std::vector<size_t> matches;
  // Each search resumes at the end of the last match, so matches never overlap: "aa" in "aaaa"
  // gives 0 and 2. The loop ends when the search returns -1.
  for (long at = 0; (at = search_target(e, at, length, state_.find_text)) >= 0; at += static_cast<long>(find_length))
    matches.push_back(static_cast<size_t>(at));
  if (matches.empty()) return;
  // Points at the component's own text, valid only until the document changes; span and middle are
  // therefore built before replace_range.
  const std::string_view text(
      reinterpret_cast<const char*>(e->component()->SendScintilla(S::SCI_GETCHARACTERPOINTER)),
      static_cast<size_t>(length));
  // Maps a position from before the replacements to after them. With matches {2,10}, find length 3
  // and replace length 5, position 14 becomes 18 and position 3, inside the first match, becomes
  // 2.
  auto moved = [&](long position) {
    return static_cast<long>(
        position_after_replacing(static_cast<size_t>(position), matches, find_length, replace_length));
  };
  // Anchor and caret are mapped before the change, so the selection stays with its text.
  const long anchor = moved(send(e, S::SCI_GETANCHOR)), caret = moved(send(e, S::SCI_GETCURRENTPOS));
  // Only the first match through the end of the last is replaced; the text outside stays as it is.
  const long from = static_cast<long>(matches.front());
  const long to = static_cast<long>(matches.back() + find_length);
  const long first_line = send(e, S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(from));
  std::vector<std::pair<long, long>> marks;  // (position of the line's start afterwards, markers)
  // MARKERNEXT with mask -1 finds the next line holding any marker. Collection stops at the first
  // such line starting past `to`, since later lines lie outside the replaced span.
  for (long line = send(e, S::SCI_MARKERNEXT, static_cast<unsigned long>(first_line), -1L);
       line >= 0 && send(e, S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) <= to;
       line = send(e, S::SCI_MARKERNEXT, static_cast<unsigned long>(line + 1), -1L))
    marks.emplace_back(moved(send(e, S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))),
                       send(e, S::SCI_MARKERGET, static_cast<unsigned long>(line)));
  const std::string_view span = text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
  // replaced_text expects positions relative to the span, so each match is shifted by from.
  for (size_t& m : matches) m -= static_cast<size_t>(from);
  const std::string middle = replaced_text(span, matches, find_length, state_.replace_text);
  // Grouping the replacement makes it a single undo step.
  send(e, S::SCI_BEGINUNDOACTION);
  replace_range(e, from, to, middle);
  send(e, S::SCI_ENDUNDOACTION);
  // The lines of the changed span lost their markers to its first line.
  if (!marks.empty()) {
    auto line_of = [e](long position) {
      return static_cast<unsigned long>(send(e, S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
    };
    // Markers are cleared from the first line through the last line of the new text, then each
    // saved set goes back on the line holding its mapped position.
    const unsigned long last_line = line_of(from + static_cast<long>(middle.size()));
    for (auto line = static_cast<unsigned long>(first_line); line <= last_line; ++line)
      send(e, S::SCI_MARKERDELETE, line, -1L);
    for (const auto& [at, set] : marks) send(e, S::SCI_MARKERADDSET, line_of(at), set);
  }
  // Caret and anchor are set one at a time, restoring both ends of the selection and its
  // direction.
  send(e, S::SCI_SETCURRENTPOS, static_cast<unsigned long>(caret));
  send(e, S::SCI_SETANCHOR, static_cast<unsigned long>(anchor));
}

}  // namespace zun::wb
