// The frame's wiring: its menu bar, greying applied to the actions in the
// states the enabling rules name, routing of commands, and the Go To Line
// dialog's result reaching the active editor.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <Qsci/qsciscintillabase.h>

#include "gui_fixture.h"

using namespace zun::wb;
using namespace zun::wb::test;

namespace {

// Collects the text of each menu-bar action whose visible flag is set, so a menu the bar hides,
// such as the Debugger menu outside a session, is left out of the list.
QStringList visibleTitles(QMenuBar* bar) {
  QStringList out;
  for (QAction* a : bar->actions())
    if (a->isVisible()) out << a->text();
  return out;
}

}  // namespace

TEST_F(FrameTest, WbMenuBarAndGreyingWithoutAnyWindow) {
  EXPECT_EQ(frame->objectName(), "ZunFrame");
  EXPECT_EQ(visibleTitles(frame->menuBar()),
            (QStringList{"&File", "&Edit", "&Project", "&Build", "&Debug", "&Windows", "&Help"}));
  // Handlers are registered before updateMenus so that New and Open Workspace have something to
  // run; every item in the list below stays greyed with no workspace, editor, selection or search.
  for (int id : {cmd::new_workspace, cmd::open_workspace}) frame->registerCommand(id, [](qintptr) {});
  frame->updateMenus();
  EXPECT_TRUE(frame->action(cmd::new_workspace)->isEnabled());
  EXPECT_TRUE(frame->action(cmd::open_workspace)->isEnabled());
  EXPECT_TRUE(frame->action(43151)->isEnabled());
  for (int id : {cmd::close_workspace, cmd::save, cmd::save_as, cmd::save_all, cmd::close_file, cmd::cut,
                 cmd::goto_line_dialog, cmd::make, cmd::build, cmd::stop_search, cmd::recent_first, 43153})
    EXPECT_FALSE(frame->action(id)->isEnabled()) << id;
  // With no recent workspace the first recent slot reads "(Empty)" and is greyed.
  EXPECT_EQ(frame->action(cmd::recent_first)->text(), "(Empty)");
  EXPECT_EQ(frame->statusText()->text(), "Ready");
}

// Alt+D opens the Debug menu that the bar shows, outside a debugging
// session and in one, where N then chooses Next; the bar holds one menu
// of each letter whichever Debug menu it shows.
TEST_F(FrameTest, WbAltDOpensTheVisibleDebugMenuAndNChoosesNext) {
  // The provider reads this flag each time updateMenus runs, so flipping it and then calling
  // updateMenus switches the bar between the Debug and Debugger menus.
  bool debugging = false;
  frame->addStateProvider([&](WorkbenchState& st) {
    st.debugger_active = debugging;
    st.debugger_has_model = debugging;
  });
  int nexts = 0;
  frame->registerCommand(cmd::dbg_next, [&](qintptr) { ++nexts; });
  // Key clicks with Alt reach the menu bar only while the frame is the active window, so the test
  // waits for that first.
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  auto opened_by_alt_d = [&]() -> QWidget* {
    QTest::keyClick(frame.get(), Qt::Key_D, Qt::AltModifier);
    // Polls for the popup up to 50 times, 10 ms apart, which is about half a second.
    for (int i = 0; i < 50 && !QApplication::activePopupWidget(); ++i) QTest::qWait(10);
    return QApplication::activePopupWidget();
  };
  // Goes over all of the bar's actions, hidden ones included, so a count of one for Alt+D means
  // only one title carries &D at a time.
  auto mnemonics = [&] {
    QStringList keys;
    for (QAction* a : frame->menuBar()->actions())
      if (!QKeySequence::mnemonic(a->text()).isEmpty()) keys << QKeySequence::mnemonic(a->text()).toString();
    return keys;
  };
  for (bool session : {false, true}) {
    debugging = session;
    frame->updateMenus();
    EXPECT_EQ(mnemonics().count(QStringLiteral("Alt+D")), 1) << session;
    const MenuId shown = session ? MenuId::Debugger : MenuId::Debug;
    // Twice: keys shared by two items would take turns between them.
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(opened_by_alt_d(), frame->menu(shown)) << session;
      // On the second opening in a session the popup is left open, so the N key below reaches it.
      if (i == 1 && session) break;
      // The first Escape closes the popup and the second is sent to the bar, so the next Alt+D
      // starts again from the frame.
      if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
      QTest::keyClick(frame->menuBar(), Qt::Key_Escape);
    }
    if (!session) continue;
    // N picks Next in the Debugger menu: the registered handler counts one call and the menu
    // closes.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_N);
    QApplication::processEvents();
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
}

TEST_F(FrameTest, WbEditorEnablesItsItemsAndCaptionFollowsModifiedState) {
  put("main.c", "int x;\n");
  EditorChild* e = frame->editors()->open(path("main.c"));
  ASSERT_NE(e, nullptr);
  frame->updateMenus();
  EXPECT_TRUE(frame->action(cmd::save_as)->isEnabled());
  EXPECT_TRUE(frame->action(cmd::close_file)->isEnabled());
  EXPECT_TRUE(frame->action(cmd::save_all)->isEnabled());
  // Save stays greyed until the text is modified, and Cut stays greyed until there is a selection.
  EXPECT_FALSE(frame->action(cmd::save)->isEnabled());
  EXPECT_FALSE(frame->action(cmd::cut)->isEnabled());
  EXPECT_FALSE(frame->action(cmd::make)->isEnabled());  // no project
  // The caption is the project part, then the program's name, then the active file in brackets.
  EXPECT_EQ(frame->windowTitle(), "No Project - KVT ZUN09 - for KY09 (MC6809) - [main.c]");

  e->component()->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
  // Adding a character marks the document modified, which enables Save and adds " *" to the file's
  // name in the caption.
  e->component()->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1UL, "y");
  frame->updateMenus();
  EXPECT_TRUE(frame->action(cmd::save)->isEnabled());
  EXPECT_EQ(frame->windowTitle(), "No Project - KVT ZUN09 - for KY09 (MC6809) - [main.c *]");
  // Select All is sent through the dispatcher, and the selection it makes is what enables Cut.
  frame->dispatch(cmd::select_all);
  frame->updateMenus();
  EXPECT_TRUE(frame->action(cmd::cut)->isEnabled());
  // Saving clears the modified flag, and the caption loses its star.
  frame->action(cmd::save)->trigger();
  EXPECT_FALSE(e->modified());
  EXPECT_EQ(frame->windowTitle(), "No Project - KVT ZUN09 - for KY09 (MC6809) - [main.c]");
}

TEST_F(FrameTest, WbGreyedCommandsAreRefusedAndGoToLineReachesTheEditor) {
  put("a.s09", "one\ntwo\nthree\nfour\n");
  EditorChild* e = frame->editors()->open(path("a.s09"));
  ASSERT_NE(e, nullptr);
  // Returns the caret's zero-based line, read from its position in the Scintilla component.
  auto line = [e] {
    auto* s = e->component();
    return s->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                            s->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
  };
  dialogs->line = 3;
  frame->dispatch(cmd::goto_line_dialog);
  EXPECT_EQ(line(), 2);
  dialogs->line = 0;  // nothing usable typed: no move
  frame->dispatch(cmd::goto_line_dialog);
  EXPECT_EQ(line(), 2);
  // Save is greyed while the text is unmodified; the dispatcher refuses it.
  put("a.s09", "changed on disk\n");
  frame->dispatch(cmd::save);
  // The file still holds the text written on disk, which shows the save never ran.
  EXPECT_EQ(file("a.s09"), "changed on disk\n");
}

// The status bar's caret position is the active editor's: it changes with
// the editor and goes with the last one, however that one closes.
TEST_F(FrameTest, WbTheCaretPositionGoesWithTheLastEditor) {
  // Returns the text of the status-bar label that starts with "Ln ", or an empty string if no such
  // label has that text.
  const auto position = [this] {
    QString shown;
    for (QLabel* label : frame->statusBar()->findChildren<QLabel*>())
      if (label->text().startsWith("Ln ")) shown = label->text();
    return shown;
  };
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\n";
  put("a.c", text);
  put("b.c", "x\n");
  EditorChild* a = frame->editors()->open(path("a.c"));
  ASSERT_NE(a, nullptr);
  dialogs->line = 25;
  frame->dispatch(cmd::goto_line_dialog);
  // Go To Line leaves the caret at column 1, and one step right makes Col 2; processEvents lets
  // the status bar catch up.
  a->component()->SendScintilla(QsciScintillaBase::SCI_CHARRIGHT);
  QApplication::processEvents();
  EXPECT_EQ(position(), "Ln 25 Col 2");
  // Another editor shows its own place, and the first one's on its return.
  ASSERT_NE(frame->editors()->open(path("b.c")), nullptr);
  // This closes b.c, making a.c active again, and the label shows a.c's position once more.
  frame->dispatch(cmd::close_file);
  QApplication::processEvents();
  EXPECT_EQ(position(), "Ln 25 Col 2");
  frame->dispatch(cmd::close_file);
  QApplication::processEvents();
  EXPECT_EQ(editorCount(), 0);
  // With no editor left, the label's text is empty.
  EXPECT_EQ(position(), "");
  // Close All, with the output window still open behind.
  frame->outOpenClear();
  ASSERT_NE(frame->editors()->open(path("a.c")), nullptr);
  ASSERT_NE(frame->editors()->open(path("b.c")), nullptr);
  // The newly opened b.c is active, with its caret at the start.
  EXPECT_EQ(position(), "Ln 1 Col 1");
  frame->dispatch(cmd::close_all);
  QApplication::processEvents();
  EXPECT_EQ(position(), "");
}

TEST_F(FrameTest, WbOutputWindowIsCreatedOnceAndClosedByItsCommand) {
  frame->outOpenClear();
  ASSERT_NE(frame->output(), nullptr);
  EXPECT_EQ(frame->output()->parentWidget()->objectName(), "ZunOutputChild");
  frame->outPrint("hello\n");
  // A second open reuses the one window and clears it: there is still one child, and the text has
  // no last index.
  frame->outOpenClear();
  EXPECT_EQ(childCount(), 1);
  EXPECT_EQ(frame->output()->text().last_index(), -1);
  frame->dispatch(cmd::close_output);
  QApplication::processEvents();
  // The window is gone only after the queued events have run.
  EXPECT_EQ(frame->output(), nullptr);
  frame->outPrint("nowhere\n");  // silent without a window
  frame->outOpenClear();
  EXPECT_NE(frame->output(), nullptr);
}

TEST_F(FrameTest, WbCommandLineRefusesOtherFileTypes) {
  // A .c file given on the command line is refused with exactly one error dialog.
  frame->startUp(path("main.c"));
  ASSERT_EQ(dialogs->errors.size(), 1u);
  EXPECT_EQ(dialogs->errors[0], "Don't recognise this file type...");
}

TEST_F(FrameTest, WbOpenTerminalListsThePortsFound) {
  // The probe says which port indices exist; index n is listed as COM n+1 with data 41001+n, so
  // indices 0 and 2 give COM&1 = 41001 and COM&3 = 41003.
  frame->setPortProbe([](int n) { return n == 0 || n == 2; });
  QMenu* ports = frame->menu(MenuId::OpenTerminal);
  // Emitting aboutToShow rebuilds the list the same way opening the menu would.
  emit ports->aboutToShow();
  QStringList texts;
  for (QAction* a : ports->actions()) texts << a->text() + "=" + QString::number(a->data().toInt());
  EXPECT_EQ(texts, (QStringList{"COM&1=41001", "COM&3=41003"}));
  frame->setPortProbe([](int n) { return n == 1; });
  emit ports->aboutToShow();
  // The rebuild replaces the earlier items rather than adding to them.
  ASSERT_EQ(ports->actions().size(), 1);
  EXPECT_EQ(ports->actions()[0]->text(), "COM&2");
}

TEST_F(FrameTest, WbRecentWorkspacesMenu) {
  frame->registerCommand(cmd::recent_first, [](qintptr) {});
  frame->updateMenus();
  EXPECT_EQ(frame->action(cmd::recent_first)->text(), "(Empty)");
  EXPECT_FALSE(frame->action(cmd::recent_first)->isEnabled());
  frame->pushRecent(path("one.w09"));
  frame->pushRecent(path("two.w09"));
  frame->updateMenus();
  // Newest first: the last workspace pushed takes slot 1 at recent_first, and the one before it
  // takes recent_first + 1.
  EXPECT_EQ(frame->action(cmd::recent_first)->text(), "1: " + path("two.w09"));
  EXPECT_EQ(frame->action(cmd::recent_first + 1)->text(), "2: " + path("one.w09"));
  EXPECT_TRUE(frame->action(cmd::recent_first)->isEnabled());
}

TEST_F(FrameTest, WbLoadFileIsChosenOnce) {
  // The scripted file dialog answers app.s19 first, then an empty string, which counts as Cancel.
  dialogs->file_names = {path("app.s19"), QString()};
  EXPECT_TRUE(frame->selectLoadFile());
  EXPECT_EQ(frame->loadFile(), path("app.s19"));
  EXPECT_FALSE(frame->selectLoadFile());  // cancelled: the old choice stays
  EXPECT_EQ(frame->loadFile(), path("app.s19"));
}

namespace {

// A child window that records the commands routed to it.
class RecordingChild : public QWidget, public MdiChild {
 public:
  std::vector<std::pair<int, QString>> got;
  bool command(int id, qintptr param) override {
    // Only for load_into_child does the parameter point to a QString holding the chosen path; for
    // any other command an empty string is recorded.
    got.emplace_back(id, id == cmd::load_into_child ? *reinterpret_cast<const QString*>(param) : QString());
    return true;
  }
  bool queryClose() override { return true; }
  void describe(WorkbenchState&) const override {}
};

}  // namespace

TEST_F(FrameTest, WbDispatcherRoutesInOrder) {
  std::vector<std::pair<int, qintptr>> handled;
  // Each handler records its own id together with the parameter the dispatcher passed it.
  for (int id : {cmd::open_terminal, cmd::build, cmd::recent_first})
    frame->registerCommand(id, [&handled, id](qintptr p) { handled.emplace_back(id, p); });
  bool project = false;
  frame->addStateProvider([&project](WorkbenchState& s) { s.project_open = project; });

  // 41003 is the port item for index 2, as the Open Terminal test shows, so it reaches
  // open_terminal with parameter 2.
  frame->dispatch(41003);  // a port item opens the terminal for index 2
  frame->dispatch(cmd::build);  // greyed without a project: refused
  project = true;
  frame->dispatch(cmd::build);
  frame->dispatch(cmd::recent_first + 1);  // an empty slot does nothing
  frame->pushRecent(path("w.w09"));
  // The first slot now holds a workspace, so its handler runs with parameter 0.
  frame->dispatch(cmd::recent_first);
  EXPECT_EQ(handled, (std::vector<std::pair<int, qintptr>>{
                         {cmd::open_terminal, 2}, {cmd::build, 0}, {cmd::recent_first, 0}}));

  auto* child = new RecordingChild;
  frame->mdiArea()->addSubWindow(child)->show();
  // The child is made active so that commands the frame does not handle are routed to it.
  frame->mdiArea()->setActiveSubWindow(frame->mdiArea()->subWindowList().last());
  frame->dispatch(cmd::dbg_run_no_breaks);  // not the frame's: the active child's
  dialogs->file_names = {path("app.s19"), QString()};
  // The first dialog answer, app.s19, is sent to the child as the command's parameter.
  frame->dispatch(cmd::load_into_child);
  frame->dispatch(cmd::load_into_child);  // cancelled: nothing sent
  // Reload uses the remembered load file without asking again, and it reaches the child as
  // load_into_child with the same path.
  frame->dispatch(cmd::reload_load_file);
  EXPECT_EQ(child->got, (std::vector<std::pair<int, QString>>{{cmd::dbg_run_no_breaks, QString()},
                                                              {cmd::load_into_child, path("app.s19")},
                                                              {cmd::load_into_child, path("app.s19")}}));
}

// fontconfig keeps caches for the life of the process and never frees them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
