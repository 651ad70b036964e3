// The editors' configuration and editing aids in real components: lexers by
// file kind, the assembler colouriser through the component, find and
// replace with their edge cases, automatic indentation, brace highlighting,
// the fold margin, and a large file.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <Qsci/qsciscintillabase.h>

#include <filesystem>

#include "colour_golden.h"
#include "gui_fixture.h"
#include "workbench/editor/asm_colour.h"
#include "workbench/editor/edit_aids.h"
#include "workbench/editor/find_replace.h"

using namespace zun::wb;
using namespace zun::wb::test;
using S = QsciScintillaBase;

namespace {

// Every query and command goes through the component's SendScintilla: the two numbers are the
// message's wParam and lParam, and the result comes back as a long.
long send(EditorChild* e, unsigned msg, unsigned long w = 0, long l = 0) { return e->component()->SendScintilla(msg, w, l); }

// The style byte of each position in the document, after styling runs from the start through to
// the end (0 to -1), so the bytes cover the whole text and not only what has been styled so far.
std::vector<uint8_t> styles_of(EditorChild* e) {
  send(e, S::SCI_COLOURISE, 0, -1);
  std::vector<uint8_t> out;
  for (long i = 0, n = send(e, S::SCI_GETLENGTH); i < n; ++i)
    out.push_back(static_cast<uint8_t>(send(e, S::SCI_GETSTYLEAT, static_cast<unsigned long>(i))));
  return out;
}

// A fixture over FrameTest's frame. Its helpers find the dialog's children by object name or by
// visible label, so a renamed child or a changed label shows up here as a null pointer or a
// recorded failure.
class EditingTest : public FrameTest {
 protected:
  // Opens the dialog through the find accelerator, as a user would. If the editors have no dialog
  // it records a failure and returns null, so each caller asserts on the result before using it.
  FindDialog* openFind() {
    frame->dispatch(cmd::find_accel);
    FindDialog* d = frame->editors()->findDialog();
    EXPECT_NE(d, nullptr);
    EXPECT_TRUE(d && d->isVisible());
    return d;
  }
  // Sets both combo boxes' edit text. The replacement defaults to empty, so a call that passes
  // only the find text also clears any earlier replacement. Latin-1 keeps each byte above 127 as
  // one character, which the \xE9 cases rely on.
  void setFind(FindDialog* d, const char* text, const char* replace = "") {
    d->findChild<QComboBox*>("find what")->setEditText(QString::fromLatin1(text));
    d->findChild<QComboBox*>("replace with")->setEditText(QString::fromLatin1(replace));
  }
  void click(FindDialog* d, const char* name) { d->findChild<QPushButton*>(name)->click(); }
  // Finds a check box or radio button by its label, written with the '&' of its mnemonic. With no
  // such label it records a failure and returns null.
  static QAbstractButton* button(FindDialog* d, const char* text) {
    for (auto* b : d->findChildren<QAbstractButton*>())
      if (b->text() == QString::fromLatin1(text)) return b;
    ADD_FAILURE() << "no button " << text;
    return nullptr;
  }
  void check(FindDialog* d, const char* text, bool on) { button(d, text)->setChecked(on); }
  QString status() const { return frame->statusText()->text(); }
  // The selection as a start and end pair, so it compares directly with std::make_pair in the
  // expectations.
  static std::pair<long, long> selection(EditorChild* e) {
    return {send(e, S::SCI_GETSELECTIONSTART), send(e, S::SCI_GETSELECTIONEND)};
  }
  EditorChild* active() const { return frame->editors()->activeEditor(); }
};

}  // namespace

TEST_F(EditingTest, WbFileKindsPickTheirLexer) {
  // Each name with the lexer its extension selects. SCLEX_CONTAINER means the styling is left to
  // the container, here the program's own assembler colouriser.
  const std::pair<const char*, int> kinds[] = {
      {"x.S09", S::SCLEX_CONTAINER}, {"x.txt", S::SCLEX_NULL}, {"x.h", S::SCLEX_CPP},
      {"x.lsc", S::SCLEX_CPP},       {"x.ads", S::SCLEX_ADA},
  };
  // Every kind gets the same assembler text, so only the extension decides the lexer.
  for (auto [name, lexer] : kinds) {
    put(name, "\tlda\t#1\n");
    EditorChild* e = frame->editors()->open(path(name));
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(send(e, S::SCI_GETLEXER), lexer) << name;
  }
  // Our colouriser styles the assembler file; a new name changes the look.
  EditorChild* txt = frame->editors()->findByPath(path("x.txt"));
  // Index 1 is the 'l' of "lda" after the leading tab. It is styled as a mnemonic in the assembler
  // file and stays at style 0 in plain text.
  EXPECT_EQ(styles_of(frame->editors()->findByPath(path("x.S09")))[1], asm_style::mnemonic);
  EXPECT_EQ(styles_of(txt)[1], 0);
  // The queued name answers the save dialog, so saveAs renames the text file to y.asm and must
  // move it to the container lexer.
  dialogs->file_names.push_back(path("y.asm"));
  ASSERT_TRUE(txt->saveAs());
  EXPECT_EQ(send(txt, S::SCI_GETLEXER), S::SCLEX_CONTAINER);
  EXPECT_EQ(styles_of(txt)[1], asm_style::mnemonic);
}

TEST_F(EditingTest, WbGoldenStylesThroughTheComponent) {
  // Each .s09 case has a .sty file beside it with its expected styles in golden form. Other
  // extensions are skipped, and value() throws if a .sty file cannot be read.
  for (const auto& entry : std::filesystem::directory_iterator(WB_COLOUR_CASES)) {
    if (entry.path().extension() != ".s09") continue;
    std::string name = entry.path().filename().string();
    std::string source = read_file_bytes(entry.path().string()).value();
    std::string expected = read_file_bytes(std::filesystem::path(entry.path()).replace_extension(".sty").string()).value();
    put(name.c_str(), source);
    EditorChild* e = frame->editors()->open(path(name.c_str()));
    ASSERT_NE(e, nullptr);
    std::vector<uint8_t> styles = styles_of(e);
    EXPECT_EQ(golden_styles(source, styles), expected) << name << golden_diff(source, expected, styles);
  }
  // Typing restyles from the start of the line: an opened string runs to
  // the line end, and the next line is as before.
  EditorChild* e = frame->editors()->findByPath(path("basics.s09"));
  ASSERT_NE(e, nullptr);
  styles_of(e);
  // Eight bytes into the second line, where an inserted quote opens a string.
  const long at = send(e, S::SCI_POSITIONFROMLINE, 1) + 8;
  send(e, S::SCI_INSERTTEXT, static_cast<unsigned long>(at), reinterpret_cast<long>("\""));
  std::string now = e->bytes();
  // After the edit, the component's styles must equal a full ColouriseAsmDoc run over the new text
  // from 0 with initial style 0. Restyling from the line start therefore gives the same result as
  // styling everything.
  EXPECT_EQ(styles_of(e), ColouriseAsmDoc(now, 0, now.size(), 0, asm_keywords()));
  // Three bytes past the quote is still inside the unterminated string, so it has string_eol
  // style.
  EXPECT_EQ(send(e, S::SCI_GETSTYLEAT, static_cast<unsigned long>(at + 3)), asm_style::string_eol);
}

TEST_F(EditingTest, WbFindNextAndReplace) {
  // With Match case, "ab" is at 0 and 2 and again at 11, inside "ABab" (which starts at 9). The
  // "AB" at 9 is passed over.
  put("a.c", "abab foo\nABab\n");
  EditorChild* e = frame->editors()->open(path("a.c"));
  FindDialog* d = openFind();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "Find/Replace");
  setFind(d, "ab");
  check(d, "Match &case", true);
  click(d, "find next");
  EXPECT_EQ(selection(e), std::make_pair(0L, 2L));
  click(d, "find next");
  EXPECT_EQ(selection(e), std::make_pair(2L, 4L));
  click(d, "find next");
  EXPECT_EQ(selection(e), std::make_pair(11L, 13L));
  // A fourth search does not wrap: the selection stays at 11..13 and the status reports passing
  // the end.
  click(d, "find next");
  EXPECT_EQ(status(), "Passed end of document");
  // Up from the selection finds the match that ends right where it starts.
  send(e, S::SCI_SETSEL, 2, 4);
  check(d, "Search &up", true);
  click(d, "find next");
  EXPECT_EQ(selection(e), std::make_pair(0L, 2L));
  click(d, "find next");
  EXPECT_EQ(status(), "At beginning of document");
  EXPECT_EQ(selection(e), std::make_pair(0L, 2L));

  // Replace takes any selection; Replace All is one step to undo.
  send(e, S::SCI_SETSEL, 5, 8);
  setFind(d, "ab", "XY");
  click(d, "replace");
  EXPECT_EQ(e->bytes(), "abab XY\nABab\n");
  EXPECT_EQ(selection(e), std::make_pair(5L, 7L));
  check(d, "Match &case", false);
  setFind(d, "ab", "<>");
  // With case ignored, every "ab" and "AB" becomes "<>", and the single undo below restores the
  // whole text.
  click(d, "replace all");
  EXPECT_EQ(e->bytes(), "<><> XY\n<><>\n");
  send(e, S::SCI_UNDO);
  EXPECT_EQ(e->bytes(), "abab XY\nABab\n");
  // An empty find text changes nothing and only sets the status.
  setFind(d, "", "zz");
  click(d, "replace all");
  EXPECT_EQ(status(), "No text to match");
  EXPECT_EQ(e->bytes(), "abab XY\nABab\n");
  // The scope of all documents is given up, with a warning, for Replace All.
  setFind(d, "XY", "xy");
  // Replace All over all open documents falls back to the current one: one warning, the scope
  // button switched back, and only the active text changed.
  check(d, "All &open documents", true);
  click(d, "replace all");
  EXPECT_EQ(dialogs->warnings, std::vector<QString>{"'Replace All' affects only current active document"});
  EXPECT_TRUE(button(d, "Current &document")->isChecked());
  EXPECT_EQ(e->bytes(), "abab xy\nABab\n");
  // Both histories are newest first and keep a repeated text once. The run with an empty find text
  // left "zz" in neither list.
  EXPECT_EQ(d->state().find_history.entries(), (std::vector<std::string>{"XY", "ab"}));
  EXPECT_EQ(d->state().replace_history.entries(), (std::vector<std::string>{"xy", "<>", "XY"}));

  // A read-only file cannot take the replacements, and says so.
  put("ro.c", "aaa\n");
  // The access stub marks ro.c read-only before it opens. Opening it makes it active, so Replace
  // All targets it.
  access->read_only.insert(path("ro.c"));
  EditorChild* ro = frame->editors()->open(path("ro.c"));
  setFind(d, "a", "");
  click(d, "replace all");
  EXPECT_EQ(status(), "Replace All failed");
  EXPECT_EQ(ro->bytes(), "aaa\n");
}

TEST_F(EditingTest, WbFindAcrossAllOpenDocuments) {
  // 1.c is opened a second time so that it becomes the active editor again. The search starts
  // there, finds no x, and moves on to 2.c.
  put("0.c", "x0 x0\n");
  put("1.c", "none\n");
  put("2.c", "x2 x2\n");
  EditorChild* e0 = frame->editors()->open(path("0.c"));
  frame->editors()->open(path("1.c"));
  EditorChild* e2 = frame->editors()->open(path("2.c"));
  EditorChild* e1 = frame->editors()->open(path("1.c"));
  ASSERT_EQ(active(), e1);
  FindDialog* d = openFind();
  ASSERT_NE(d, nullptr);
  setFind(d, "x");
  check(d, "All &open documents", true);
  click(d, "find next");
  EXPECT_EQ(active(), e2);
  EXPECT_EQ(selection(e2), std::make_pair(0L, 1L));
  click(d, "find next");
  EXPECT_EQ(selection(e2), std::make_pair(3L, 4L));
  click(d, "find next");  // the round passes the end of the list to the first
  EXPECT_EQ(active(), e0);
  EXPECT_EQ(selection(e0), std::make_pair(0L, 1L));
  click(d, "find next");
  EXPECT_EQ(selection(e0), std::make_pair(3L, 4L));
  click(d, "find next");  // and ends where it began
  EXPECT_EQ(active(), e1);
  EXPECT_EQ(status(), "Passed end of document");
  // Upward, each next document is searched from its end.
  check(d, "Search &up", true);
  click(d, "find next");
  EXPECT_EQ(active(), e2);
  EXPECT_EQ(selection(e2), std::make_pair(3L, 4L));
}

TEST_F(EditingTest, WbEnterIndentsLikeTheLineAbove) {
  // a.c ends in an empty line below an indented one; b.c uses CRLF line ends and a tab.
  put("a.c", "    int x;\n\n");
  put("b.c", "\tif (a)\r\n");
  for (const char* name : {"a.c", "b.c"}) {
    EditorChild* e = frame->editors()->open(path(name));
    // The caret goes to the very end of the text before Return is pressed.
    send(e, S::SCI_GOTOPOS, static_cast<unsigned long>(send(e, S::SCI_GETLENGTH)));
    QTest::keyClick(e->component(), Qt::Key_Return);
  }
  EditorChild* a = frame->editors()->findByPath(path("a.c"));
  EditorChild* b = frame->editors()->findByPath(path("b.c"));
  EXPECT_EQ(a->bytes(), "    int x;\n\n\n    ");  // the empty line is passed over
  EXPECT_EQ(send(a, S::SCI_GETCURRENTPOS), send(a, S::SCI_GETLENGTH));
  // The new line takes the document's CRLF ending and the tab indentation of "\tif (a)".
  EXPECT_EQ(b->bytes(), "\tif (a)\r\n\r\n\t");
  EXPECT_EQ(send(b, S::SCI_GETCURRENTPOS), send(b, S::SCI_GETLENGTH));
}

TEST_F(EditingTest, WbBracesAreHighlightedWithOrWithoutPartner) {
  // '(' is at 1, '[' at 3, ']' at 5, ')' at 6, the second '(' at 8, and the comment runs from 10
  // to 16 with its ')' at 13.
  put("a.c", "f(a[1]) ( /* ) */\n");
  EditorChild* e = frame->editors()->open(path("a.c"));
  styles_of(e);
  // Moves the caret and recomputes the highlight directly, without waiting for an update
  // notification.
  auto caret_at = [&](long pos) {
    send(e, S::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    e->aids()->brace_update();
  };
  caret_at(7);  // behind ')'
  EXPECT_EQ(e->aids()->bracePosition(), 6);
  EXPECT_EQ(e->aids()->braceMatch(), 1);
  caret_at(3);  // behind 'a', at '['
  EXPECT_EQ(e->aids()->bracePosition(), 3);
  EXPECT_EQ(e->aids()->braceMatch(), 5);
  // The ')' at 13 has comment style, so the '(' at 8 reports no partner (-1) while still being
  // highlighted.
  caret_at(9);  // an open bracket whose partner is only in a comment
  EXPECT_EQ(e->aids()->bracePosition(), 8);
  EXPECT_EQ(e->aids()->braceMatch(), -1);
  // Position 14 follows the ')' at 13, which lies inside the comment, so no brace is taken at all.
  caret_at(14);  // inside the comment
  EXPECT_EQ(e->aids()->bracePosition(), -1);
}

TEST_F(EditingTest, WbFoldMarginClickCollapsesACBlock) {
  put("a.c", "int f(void)\n{\n    return 1;\n}\nint g;\n");
  EditorChild* e = frame->editors()->open(path("a.c"));
  styles_of(e);
  // Lets the component lay out its margins before they are measured.
  QApplication::processEvents();
  ASSERT_TRUE(send(e, S::SCI_GETFOLDLEVEL, 1) & S::SC_FOLDLEVELHEADERFLAG);
  const int x = static_cast<int>(send(e, S::SCI_GETMARGINWIDTHN, 0) + send(e, S::SCI_GETMARGINWIDTHN, 1) + 6);
  const int y = static_cast<int>(send(e, S::SCI_POINTYFROMPOSITION, 0, send(e, S::SCI_POSITIONFROMLINE, 1)) +
                                 send(e, S::SCI_TEXTHEIGHT, 1) / 2);
  QTest::mouseClick(e->component()->viewport(), Qt::LeftButton, {}, QPoint(x, y));
  EXPECT_EQ(send(e, S::SCI_GETLINEVISIBLE, 2), 0);
  EXPECT_EQ(send(e, S::SCI_GETFOLDEXPANDED, 1), 0);
  // The block's brace goes: the header is gone, and its lines show again.
  send(e, S::SCI_DELETERANGE, static_cast<unsigned long>(send(e, S::SCI_POSITIONFROMLINE, 1)), 1);
  styles_of(e);
  EXPECT_FALSE(send(e, S::SCI_GETFOLDLEVEL, 1) & S::SC_FOLDLEVELHEADERFLAG);
  EXPECT_EQ(send(e, S::SCI_GETLINEVISIBLE, 2), 1);
}

TEST_F(EditingTest, WbFiveMegabyteCFileStaysResponsive) {
  // The same one-line function, repeated until the text reaches 5 MiB, about fifty thousand lines.
  std::string text;
  while (text.size() < 5 * 1024 * 1024)
    text += "static int count_bits(unsigned char v) { int n = 0; while (v) { n += v & 1; v >>= 1; } return n; }\n";
  put("big.c", text);
  QElapsedTimer t;
  // The ten-second limit covers opening, the first layout, typing in the middle of the text, and
  // Return.
  t.start();
  EditorChild* e = frame->editors()->open(path("big.c"));
  ASSERT_NE(e, nullptr);
  QApplication::processEvents();
  send(e, S::SCI_GOTOPOS, static_cast<unsigned long>(send(e, S::SCI_GETLENGTH) / 2));
  QTest::keyClicks(e->component(), "x;");
  QTest::keyClick(e->component(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_LT(t.elapsed(), 10000);
}

// Replace All on a large file is one pass over the text, one step to undo;
// the markers and the caret's line stay where they were.
TEST_F(EditingTest, WbReplaceAllOnTwoMegabytesIsOnePass) {
  std::string text, want;
  // Lines are added until the text reaches 2 MiB. want holds each line with "Counter" and
  // "COUNTER" replaced, since case is ignored, while "counter_N" stays, because with whole word
  // the underscore makes it part of a longer word.
  for (int i = 0; text.size() < 2 * 1024 * 1024; ++i) {
    text += "\tldd\tcounter_" + std::to_string(i) + "\t; Counter of the loop, COUNTER\n";
    want += "\tldd\tcounter_" + std::to_string(i) + "\t; tally of the loop, tally\n";
  }
  put("big.s09", text);
  EditorChild* e = frame->editors()->open(path("big.s09"));
  ASSERT_NE(e, nullptr);
  const long lines = send(e, S::SCI_GETLINECOUNT);
  // A marker halfway down and the caret three lines from the end, to check that both stay on their
  // lines. The line count includes the empty line after the final newline, hence lines - 1 in the
  // printout.
  send(e, S::SCI_MARKERADD, static_cast<unsigned long>(lines / 2), EditorChild::message_marker);
  send(e, S::SCI_GOTOLINE, static_cast<unsigned long>(lines - 3));
  FindDialog* d = openFind();
  ASSERT_NE(d, nullptr);
  setFind(d, "counter", "tally");
  check(d, "Match &whole word", true);
  QElapsedTimer t;
  t.start();
  click(d, "replace all");
  const qint64 ms = t.elapsed();
  std::printf("Replace All of %ld lines, %zu bytes: %lld ms\n", lines - 1, text.size(), static_cast<long long>(ms));
  EXPECT_EQ(e->bytes(), want);
  EXPECT_LT(ms, 5000);
  EXPECT_EQ(send(e, S::SCI_MARKERNEXT, 0, 1L << EditorChild::message_marker), lines / 2);
  EXPECT_EQ(send(e, S::SCI_LINEFROMPOSITION, static_cast<unsigned long>(send(e, S::SCI_GETCURRENTPOS))), lines - 3);
  send(e, S::SCI_UNDO);
  EXPECT_EQ(e->bytes(), text);
  // After one undo nothing is left to undo, so Replace All was a single undo step.
  EXPECT_FALSE(send(e, S::SCI_CANUNDO));
}

// Replace All replaces what the component's search finds, match by match,
// with each switch, in words, punctuation, blanks, line ends and bytes
// above 127; a whole word that begins with a blank is found at the start.
TEST_F(EditingTest, WbReplaceAllReplacesWhatTheComponentFinds) {
  // The literal is split so that each hex escape ends where intended; written as "\xE9ab", the
  // escape would also read "ab" as hex digits.
  const std::string text = " ab.Ab ab_ab aB.ab ab+=ab+ +ab \xE9" "ab ab\xC9 AB\r\nab\tab\x01" "ab aab abab\n+ ++ +";
  put("w.c", text);
  EditorChild* e = frame->editors()->open(path("w.c"));
  ASSERT_NE(e, nullptr);
  FindDialog* d = openFind();
  ASSERT_NE(d, nullptr);
  // Each find text under all four flag combinations: bit 0 is match case, bit 1 is whole word.
  for (const char* find : {"ab", "AB", "+", "++", " ab", "ab ", "b", "\xE9", "\xC9" " "})
    for (int flags = 0; flags < 4; ++flags) {
      const bool match_case = flags & 1, whole_word = flags & 2;
      send(e, S::SCI_SETSEARCHFLAGS,
           (match_case ? S::SCFIND_MATCHCASE : 0) | (whole_word ? S::SCFIND_WHOLEWORD : 0));
      const std::string f = find;
      std::vector<size_t> component;
      // The component's own matches, each search starting at the end of the previous match, so
      // matches never overlap.
      for (long pos = 0, end = send(e, S::SCI_GETLENGTH);;) {
        send(e, S::SCI_SETTARGETSTART, static_cast<unsigned long>(pos));
        send(e, S::SCI_SETTARGETEND, static_cast<unsigned long>(end));
        const long at = e->component()->SendScintilla(S::SCI_SEARCHINTARGET, f.size(), f.c_str());
        if (at < 0) break;
        component.push_back(static_cast<size_t>(at));
        pos = at + static_cast<long>(f.size());
      }
      std::string want = text;
      // Replacing from the last match backwards keeps the earlier offsets valid while "#" changes
      // the text's length.
      for (auto at = component.rbegin(); at != component.rend(); ++at) want.replace(*at, f.size(), "#");
      setFind(d, find, "#");
      check(d, "Match &case", match_case);
      check(d, "Match &whole word", whole_word);
      click(d, "replace all");
      EXPECT_EQ(e->bytes(), want) << find << " " << flags;
      // Undo after each run, with the result asserted, so every combination starts from the same
      // bytes.
      send(e, S::SCI_UNDO);
      ASSERT_EQ(e->bytes(), text);
    }
}
