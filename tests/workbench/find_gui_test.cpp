// Find in Files in the workbench: the FINDINFILES dialog and its histories,
// a search with its hits in the output window and the jump to one, the stop
// command, and the searches that cannot start.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <Qsci/qsciscintillabase.h>

#include "../tools/tool_run.h"
#include "gui_fixture.h"
#include "workbench/build/find_controller.h"
#include "workbench/build/find_dialog.h"
#include "workbench/build/output_child.h"

using namespace zun::wb;
using namespace zun::wb::test;

namespace {

// Finished lines and the unterminated pending text are kept apart in the output, so the pending
// text is appended to make a last message without a line end show up in the checks too.
std::vector<std::string> output_lines(FrameWindow& frame) {
  std::vector<std::string> lines = frame.output()->text().lines();
  if (!frame.output()->text().pending().empty()) lines.push_back(frame.output()->text().pending());
  return lines;
}

class FindTest : public FrameTest {
 protected:
  // The controller is made after FrameTest::SetUp because it takes the frame as its parent. It
  // runs fgrep and grep from the staged program folder; WbSearchesThatCannotStart points it
  // elsewhere.
  void SetUp() override {
    FrameTest::SetUp();
    find = new FindInFilesController(frame.get());
    find->setProgramDir(QString::fromStdString(zun::test::stage_bin()));
  }
  // The dialog's answer: search `what` in `folder`.
  void answer(const std::string& what, const QString& folder, bool subfolders, bool regex = false) {
    // This stands in for the dialog: it fills the histories and returns true, as an accepted
    // dialog would. The values are captured by copy because the callback outlives this call.
    find->setAsk([=](FindSettings& s) {
      s.what.push(what);
      s.folder.push(folder.toStdString());
      s.subfolders = subfolders;
      s.regex = regex;
      return true;
    });
  }
  FindInFilesController* find = nullptr;
};

}  // namespace

TEST_F(FrameTest, WbFindDialogShowsAndStoresItsHistories) {
  FindSettings s;
  s.what.push("older");
  s.what.push("main");
  // Only the folder history is empty here, so it is the one seeded with "/start/here"; the "what"
  // history keeps its two entries.
  prepare_find_dialog(s, "/start/here");
  QString browsed = path("chosen");
  // The browse callback gets the folder field's text and returns the folder picked in its place.
  FindInFilesDialog dlg(s, frame.get(), [&](const QString& start) {
    EXPECT_EQ(start, "/start/here");
    return browsed;
  });
  dlg.show();
  EXPECT_EQ(dlg.objectName(), "FINDINFILES");
  EXPECT_EQ(dlg.windowTitle(), "Find in Files");
  auto* what = dlg.findChild<QComboBox*>("find what");
  auto* types = dlg.findChild<QComboBox*>("file types");
  auto* folder = dlg.findChild<QComboBox*>("folder");
  auto* find = dlg.findChild<QPushButton*>("Find");
  ASSERT_TRUE(what && types && folder && find);
  EXPECT_EQ(what->count(), 2);
  EXPECT_EQ(what->currentText(), "main");
  EXPECT_EQ(types->currentText(), "*.c;*.h;*.s09");
  EXPECT_EQ(folder->currentText(), "/start/here");

  what->lineEdit()->clear();
  EXPECT_FALSE(find->isEnabled());  // nothing to look for
  // Typing 70 characters leaves 63, the length the "what" history keeps.
  QTest::keyClicks(what->lineEdit(), QString(70, 'x'));
  EXPECT_EQ(what->currentText(), QString(63, 'x'));  // the field takes what the history keeps
  EXPECT_TRUE(find->isEnabled());
  types->lineEdit()->setText("*.c;*.h;*.s09;*.asm;*.lsc;*.txt;*.map");
  QTest::mouseClick(dlg.findChild<QPushButton*>("browse"), Qt::LeftButton);
  EXPECT_EQ(folder->currentText(), browsed);
  // The browsed folder goes into the settings as soon as it is picked, not when Find is pressed.
  EXPECT_EQ(s.folder.current(), browsed.toStdString());  // kept even if the dialog is cancelled
  dlg.findChild<QCheckBox*>("Match case")->setChecked(true);
  dlg.findChild<QCheckBox*>("Look in subfolders")->setChecked(true);
  QTest::mouseClick(find, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(s.what.current(), std::string(63, 'x'));
  EXPECT_EQ(s.what.at(1), "main");
  // The types history keeps 31 characters, so ";*.map" is dropped.
  EXPECT_EQ(s.types.current(), "*.c;*.h;*.s09;*.asm;*.lsc;*.txt");  // cut at 31
  EXPECT_TRUE(s.match_case && s.subfolders && !s.regex && !s.whole_words);

  // This dialog has no browse callback. Cancel writes nothing back, so regex stays false after
  // being ticked.
  FindInFilesDialog again(s, frame.get());
  again.show();
  again.findChild<QCheckBox*>("Regular expression")->setChecked(true);
  QTest::mouseClick(again.findChild<QPushButton*>("Cancel"), Qt::LeftButton);
  EXPECT_EQ(again.result(), QDialog::Rejected);
  EXPECT_FALSE(s.regex);
}

TEST_F(FindTest, WbHitsLandInTheOutputWindowAndADoubleClickOpensTheLine) {
  put("main.c", "");
  QDir(dir_.path()).mkpath("src/sub");
  QDir(dir_.path()).mkpath("src/.svn");
  put("src/main.c", "/* main */\nint x;\nint main(void) { return 0; }\n");
  put("src/sub/util.h", "void main_loop(void);\n");
  put("src/.svn/copy.c", "int main(void);\n");
  put("src/notes.txt", "main\n");
  answer("main", path("src"), true);
  frame->dispatch(cmd::find_in_files);
  const std::string src = path("src").toStdString();
  EXPECT_EQ(output_lines(*frame), (std::vector<std::string>{
                                      "Searching for 'main'",
                                      "\"" + src + "/main.c\" (1) /* main */",
                                      "\"" + src + "/main.c\" (3) int main(void) { return 0; }",
                                      "\"" + src + "/sub/util.h\" (1) void main_loop(void);",
                                      "Search finished, 3 occurance(s) found",
                                  }));
  EXPECT_EQ(frame->statusText()->text(), "Ready");
  EXPECT_FALSE(find->searching());

  const int row = 2;
  QTest::mouseDClick(frame->output()->viewport(), Qt::LeftButton, Qt::NoModifier,
                     QPoint(5, row * frame->fonts().row_height + frame->fonts().row_height / 2));
  EditorChild* e = frame->editors()->findByPath(path("src/main.c"));
  ASSERT_NE(e, nullptr);
  auto* s = e->component();
  EXPECT_EQ(s->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, s->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)),
            2);

  // A regular expression, and a text that a command line would have split.
  answer("ret(urn|ry) 0", path("src"), false, true);
  frame->dispatch(cmd::find_in_files);
  EXPECT_EQ(output_lines(*frame).back(), "Search finished, 1 occurance(s) found");
  put("src/quote.c", "say \"x\" -y\n");
  // The quotes and the "-y" belong to the searched text and must reach fgrep as one argument; a
  // flag parsed from them would change the hits.
  answer("\"x\" -y", path("src"), false);
  frame->dispatch(cmd::find_in_files);
  EXPECT_EQ(output_lines(*frame)[1], "\"" + src + "/quote.c\" (1) say \"x\" -y");
}

// The closing count is the number of hit lines shown, however many one
// file holds (a program's exit status stops at 254), on files of megabytes.
TEST_F(FindTest, WbTheTotalCountsEveryHitShownInLargeFiles) {
  QDir(dir_.path()).mkpath("big");
  std::string two_mb, some;
  for (int i = 0; two_mb.size() < 2 * 1024 * 1024; ++i)
    two_mb += i % 3 ? "\tldd\t#" + std::to_string(i) + "\n" : "\tjsr\tcounter\t; counter " + std::to_string(i) + "\n";
  for (int i = 0; i < 300; ++i) some += "counter\n";
  put("big/a.s09", two_mb);
  put("big/b.c", some);
  put("big/c.h", "no hit\n");
  answer("counter", path("big"), false);
  QElapsedTimer t;
  t.start();
  frame->dispatch(cmd::find_in_files);
  std::printf("Find in Files over %zu bytes: %lld ms\n", two_mb.size() + some.size(),
              static_cast<long long>(t.elapsed()));
  const std::vector<std::string> lines = output_lines(*frame);
  ASSERT_GT(lines.size(), 2u);
  // The two lines that are not hits are the "Searching for" header and the closing line. Each jsr
  // line names "counter" twice but counts once, and more than 508 hits proves the total is not
  // built from exit codes capped at 254.
  const size_t hits = lines.size() - 2;
  EXPECT_GT(hits, 254u * 2);
  EXPECT_EQ(lines.back(), "Search finished, " + std::to_string(hits) + " occurance(s) found");
}

TEST_F(FindTest, WbStopSearchEndsTheSearchAndTheMenusFollow) {
  QDir(dir_.path()).mkpath("many");
  for (int i = 0; i < 30; ++i) put(QStringLiteral("many/f%1.c").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(), "hit\n");
  answer("hit", path("many"), false);
  bool find_greyed = false, stop_enabled = false;
  // With a zero delay this runs from the event loop while dispatch is still inside the search. It
  // records the menu states, tries a close that must be refused with a warning, then stops the
  // search.
  QTimer::singleShot(0, frame.get(), [&] {
    frame->updateMenus();
    find_greyed = !frame->action(cmd::find_in_files)->isEnabled();
    stop_enabled = frame->action(cmd::stop_search)->isEnabled();
    frame->close();  // said, and refused while the search runs
    frame->action(cmd::stop_search)->trigger();
  });
  frame->dispatch(cmd::find_in_files);
  EXPECT_TRUE(find_greyed);
  EXPECT_TRUE(stop_enabled);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(dialogs->warnings, std::vector<QString>{"A search is running: Edit > Stop search ends it"});
  std::vector<std::string> lines = output_lines(*frame);
  EXPECT_EQ(lines.back(), "Search cancelled");
  // Fewer than 30 lines shows the stop arrived before every file had been searched.
  EXPECT_LT(lines.size(), 30u);
  EXPECT_TRUE(frame->action(cmd::find_in_files)->isEnabled());
  EXPECT_FALSE(frame->action(cmd::stop_search)->isEnabled());
}

TEST_F(FindTest, WbSearchesThatCannotStart) {
  put("a.c", "x\n");
  // With no fgrep in this folder the program cannot start, and the search ends with the "could not
  // be run" line.
  find->setProgramDir(path("no-programs-here"));
  answer("x", dir_.path(), false);
  frame->dispatch(cmd::find_in_files);
  std::vector<std::string> lines = output_lines(*frame);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), "Search stopped, fgrep could not be run");
  EXPECT_EQ(frame->statusText()->text(), "Ready");

  // A missing folder and an expression that does not compile each end in an error dialog instead
  // of a search. The second error quotes the bad text "(x".
  answer("x", path("missing"), false);
  frame->dispatch(cmd::find_in_files);
  answer("(x", dir_.path(), false, true);
  frame->dispatch(cmd::find_in_files);
  ASSERT_EQ(dialogs->errors.size(), 2u);
  EXPECT_EQ(dialogs->errors[0], "Can't set current directory");
  EXPECT_NE(dialogs->errors[1].indexOf("(x"), -1);

  // The ask callback returns false, so the output keeps "kept" as its last line.
  find->setAsk([](FindSettings&) { return false; });  // the dialog cancelled: nothing happens
  frame->outPrint("kept\n");
  frame->dispatch(cmd::find_in_files);
  EXPECT_EQ(output_lines(*frame).back(), "kept");
}

// fontconfig keeps caches for the life of the process and never frees them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
