// The search runs on the GUI thread: between two files the queued events are
// taken, so the Stop search item of the Edit menu reaches the search; while
// it runs, only the menus take user input and the frame does not close.
#include "workbench/build/find_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>

#include "workbench/build/find_dialog.h"
#include "workbench/build/tool_runner.h"
#include "workbench/frame/frame_window.h"

namespace zun::wb {

// Wires both commands to the frame, reports a running search through the state provider, and
// watches the frame's close events; ask_ opens the modal dialog until setAsk replaces it.
FindInFilesController::FindInFilesController(FrameWindow* frame) : QObject(frame), frame_(frame) {
  frame->registerCommand(cmd::find_in_files, [this](qintptr) { findInFiles(); });
  frame->registerCommand(cmd::stop_search, [this](qintptr) { stop(); });
  frame->addStateProvider([this](WorkbenchState& st) {
    if (!search_) return;
    st.find_running = true;
    st.tool_running = true;  // nothing else may start a program meanwhile
  });
  frame->installEventFilter(this);
  ask_ = [this](FindSettings& settings) {
    FindInFilesDialog dialog(settings, frame_);
    return dialog.exec() == QDialog::Accepted;
  };
}

bool FindInFilesController::eventFilter(QObject* watched, QEvent* event) {
  // The search holds the GUI thread between files, so closing the frame now would end it mid-walk;
  // the close is refused instead.
  if (search_ && watched == frame_ && event->type() == QEvent::Close) {
    event->ignore();
    frame_->dialogs().warning(QStringLiteral("A search is running: Edit > Stop search ends it"));
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void FindInFilesController::findInFiles() {
  if (search_) return;
  const QString cwd = QDir::currentPath();
  if (cwd.isEmpty()) {
    frame_->dialogs().error(QStringLiteral("Can't obtain current directory"));
    return;
  }
  prepare_find_dialog(settings_, cwd.toStdString());
  if (!ask_(settings_)) return;

  // Captured by reference, like the search itself, so nothing here may outlive this call.
  bool opened = false;  // the output window is cleared when the search starts
  FileSearch search({[this, &opened](std::string_view text) {
                       if (!opened) frame_->outOpenClear();
                       opened = true;
                       frame_->outPrint(text);
                     },
                     [] { QCoreApplication::processEvents(); },
                     [this](const GrepCommand& c, const std::function<void(std::string_view)>& out) {
                       return runGrep(c, out);
                     }});
  FileSearch::Outcome outcome;
  {
    MenusOnlyInput menus_only;
    // search_ points at the stack object only inside this block, so stop() and eventFilter see it
    // just while run() is on the stack.
    search_ = &search;
    // Refreshing now lets the state provider enable Stop search before the first file.
    frame_->updateMenus();
    outcome = search.run(settings_, cwd.toStdString());
    search_ = nullptr;
  }
  // Runs after menus_only has ended, so the menus are rebuilt with input restored and search_
  // null.
  frame_->updateMenus();
  // Finished, Cancelled and Stopped have already printed their line to the output window; only the
  // two outcomes that searched nothing need a dialog.
  if (outcome == FileSearch::Outcome::NoFolder)
    frame_->dialogs().error(QStringLiteral("Can't set current directory"));
  else if (outcome == FileSearch::Outcome::BadExpression)
    frame_->dialogs().error(QString::fromStdString(search.error()));
}

void FindInFilesController::stop() {
  if (!search_) return;
  // cancel() only takes effect before the next file, so the program already running is ended
  // through the runner as well.
  search_->cancel();
  frame_->toolRunner()->stop();
}

int FindInFilesController::runGrep(const GrepCommand& command, const std::function<void(std::string_view)>& out) {
  QStringList args;
  for (const std::string& a : command.args) args << QString::fromStdString(a);
  // Tests set program_dir_ to run staged programs; otherwise the frame's bin directory is used.
  const QString dir = program_dir_.isEmpty() ? frame_->dirs().bin : program_dir_;
  ToolRunner* runner = frame_->toolRunner();
  // out sees the output only for this one run; watch is reset afterwards so later tools do not
  // feed the search's counter.
  runner->watch = out;
  const int rc = runner->runProgram(dir, QString::fromStdString(command.program), args,
                                    QStringLiteral("Find in Files..."));
  runner->watch = nullptr;
  return rc;
}

}  // namespace zun::wb
