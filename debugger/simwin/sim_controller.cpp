// The simulator's commands in the frame; see sim_controller.h.
#include "debugger/simwin/sim_controller.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSignalBlocker>

#include "debugger/simwin/sim_dialogs.h"
#include "workbench/frame/frame_window.h"

namespace zun::sim {

namespace {

// The open and save dialogs for target descriptors share this filter.
const QString descriptor_filter = QStringLiteral("Target Descriptor (*.m09sim)");

// The size is set in pixels, not points. The typewriter hint lets a monospace fallback be chosen
// if the named family is not installed.
QFont panel_font(int pixels) {
  QFont f(QStringLiteral("Liberation Mono"));
  f.setStyleHint(QFont::TypeWriter);
  f.setPixelSize(pixels);
  return f;
}

}  // namespace

// The frame's commands are bound to members here. The context is built before the state provider
// and the device window set, whose callbacks read context_ when they run later.
SimulatorController::SimulatorController(wb::FrameWindow* frame) : QObject(frame), frame_(frame) {
  using namespace wb;
  // The machine-level command's parameter goes through unchanged. The simulator-window command
  // always uses the frame's current load file.
  frame_->registerCommand(cmd::machine_level, [this](qintptr param) { machineLevel(param); });
  frame_->registerCommand(cmd::simulator_window, [this](qintptr) { showSimulator(frame_->loadFile()); });
  frame_->registerCommand(cmd::recreate_simulator, [this](qintptr) { recreate(); });
  frame_->registerCommand(cmd::edit_sim_config, [this](qintptr) { editConfiguration(); });
  frame_->registerCommand(cmd::select_sim_config, [this](qintptr) { selectConfiguration(); });
  frame_->registerCommand(cmd::clear_sim_config, [this](qintptr) { clearConfiguration(); });
  context_ = std::make_unique<SimulatorContext>(makeEnv());
  // The context forgets its window before the window's last words.
  frame_->addStateProvider([this](WorkbenchState& st) {
    if (context_ && context_->window()) st.simulator_exists = true;
  });
  // A device's window opens as a load attaches the device, beside the
  // window the user works in, which stays the active one: the area, which
  // activates every window it shows, gives the activation straight back,
  // and the active window never learns it was left. A terminal stays in
  // front all the same (the set raises it), so that what the program writes
  // shows; each goes where it hides the least of the active window.
  devices_ = std::make_unique<tovrel::DeviceWindowSet>(
      [this](QWidget* view, const QString& className) -> QWidget* {
        QMdiArea* mdi = frame_->mdiArea();
        QMdiSubWindow* active = mdi->activeSubWindow();
        QMdiSubWindow* sub = addChild(view, className);
        sub->adjustSize();
        frame_->placeChild(sub, QPoint(0, 0), true);
        // With no active window to hand back to, the new device window keeps the activation that
        // the area gave it.
        if (!active) return sub;
        const QSignalBlocker quiet(mdi);
        sub->show();
        mdi->setActiveSubWindow(active);
        return sub;
      },
      [this] { return context_->attached_handles(); }, frame_->fonts().text);
  // The simulator window hears of its activation only while it still exists and its own subwindow
  // is the one activated.
  connect(frame_->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    if (sub && sub == sub_ && window()) window_->activated();
  });
}

// goingAway is sent before anything is torn down, so listeners can still reach the controller. The
// device set goes before the context because its handle callback reads the context.
SimulatorController::~SimulatorController() {
  emit goingAway();
  // The window is a view of the context: it goes first.
  delete sub_.data();
  delete window_.data();
  devices_.reset();
  context_.reset();
}

// Either callback may be empty: the env lambdas built in makeEnv check them before calling.
void SimulatorController::setProjectDescriptorAccess(std::function<QString()> get,
                                                     std::function<void(const QString&)> set) {
  get_descriptor_ = std::move(get);
  set_descriptor_ = std::move(set);
}

// Every callback captures this, so the env must not outlive the controller. choose_load_file gives
// an empty string when the user cancels the selection.
SimulatorEnv SimulatorController::makeEnv() {
  SimulatorEnv env;
  env.panel_font = panel_font(12);
  env.small_font = panel_font(10);
  env.error = [this](const QString& text) { frame_->dialogs().error(text); };
  env.question = [this](const QString& text) { return frame_->dialogs().question(text); };
  env.message = [this](const QString& caption, const QString& text) {
    QMessageBox::information(frame_, caption, text);
  };
  env.choose_load_file = [this] { return frame_->selectLoadFile() ? frame_->loadFile() : QString(); };
  env.open_descriptor = [this] {
    // The dialog opens in config/zun09 beside the bin directory, the same place
    // load_default_target reads its default descriptor from.
    const QString dir = QDir::cleanPath(frame_->dirs().bin + QStringLiteral("/../config/zun09"));
    return QFileDialog::getOpenFileName(frame_, QStringLiteral("Select Target Description File"), dir,
                                        descriptor_filter);
  };
  env.save_descriptor = [this](const QString& dir) {
    return QFileDialog::getSaveFileName(frame_, QStringLiteral("Save Target Description File"), dir,
                                        descriptor_filter);
  };
  env.project_descriptor = [this] { return get_descriptor_ ? get_descriptor_() : QString(); };
  env.set_project_descriptor = [this](const QString& path) {
    if (set_descriptor_) set_descriptor_(path);
  };
  env.output = [this](std::string_view text) { frame_->outPrint(text); };
  env.state_changed = [this] { frame_->updateMenus(); };
  return env;
}

// The subwindow's object name is the given class name, and the frame filters its events.
QMdiSubWindow* SimulatorController::addChild(QWidget* widget, const QString& className) {
  QMdiSubWindow* sub = frame_->mdiArea()->addSubWindow(widget);
  sub->setObjectName(className);
  // Closing goes through the frame, like every child's.
  sub->installEventFilter(frame_);
  return sub;
}

// The directories are known once the frame has started up.
void SimulatorController::useFrameDirectories() {
  SimulatorContext& sim = *context_;
  if (!frame_->dirs().bin.isEmpty()) {
    sim.engine.bin_dir = frame_->dirs().bin.toStdString();
    sim.env.bin_dir = frame_->dirs().bin;
  }
  sim.env.project_dir = QDir::currentPath();
}

// The window is created only once. Later calls just replace the engine's load file when a
// non-empty one is given. Either way a SIM_LOAD command, a device sync and the simulator's
// activation follow. Returns nullptr if creation fails.
SimulatorWindow* SimulatorController::showSimulator(const QString& load_file) {
  SimulatorContext& sim = *context_;
  useFrameDirectories();
  if (!window()) {
    SimulatorWindow* w = SimulatorWindow::create(sim, CPU_KIND_MC6809, load_file);
    if (!w) return nullptr;
    window_ = w;
    sub_ = addChild(w, QString::fromLatin1(SimulatorWindow::class_name));
    sub_->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    sub_->adjustSize();
    // The maximum size is fixed to the natural size, so the window cannot be enlarged.
    sub_->setMaximumSize(sub_->size());
    // Centred over the area, unless that covers another window.
    const QSize area = frame_->mdiArea()->viewport()->size();
    // For example, an 800x600 area and a 400x300 window give the point (200, 150).
    frame_->placeChild(sub_, QPoint((area.width() - sub_->width()) / 2, (area.height() - sub_->height()) / 2));
    // When the window is destroyed, the device set is synced again so the device windows follow
    // it.
    connect(w, &QObject::destroyed, this, [this] {
      if (devices_) devices_->sync();
    });
    sub_->show();
  } else if (!load_file.isEmpty()) {
    sim.engine.load_file = load_file.toStdString();
  }
  window_->command(SIM_LOAD, 0);
  devices_->sync();  // the default target's devices
  frame_->mdiArea()->setActiveSubWindow(sub_);
  frame_->updateMenus();
  return window_;
}

void SimulatorController::closeSimulator() {
  if (window()) frame_->closeChild(sub_);
}

// A parameter of 0 asks for a load file first, and a cancelled selection stops here.
void SimulatorController::machineLevel(qintptr param) {
  if (param == 0 && !frame_->selectLoadFile()) return;
  showSimulator(frame_->loadFile());
}

// Both pointers are cleared before the dispatch, so showSimulator sees no window and builds a new
// one.
void SimulatorController::recreate() {
  if (sub_) frame_->closeChild(sub_);
  window_ = nullptr;
  sub_ = nullptr;
  frame_->dispatch(wb::cmd::simulator_window);
}

// The dialog may change the board, so the panels and the device windows are refreshed after it
// closes.
void SimulatorController::editConfiguration() {
  SimulatorContext& sim = *context_;
  useFrameDirectories();
  TargetSetupDialog dialog(sim, frame_);
  run_dialog(sim.env, dialog);
  if (window()) window_->refreshPanels();
  devices_->sync();
}

// A cancelled dialog or a failed load leaves both the board and the project descriptor as they
// were. On success the project records the path as the board stores it, and save_all writes the
// project.
void SimulatorController::selectConfiguration() {
  SimulatorContext& sim = *context_;
  const QString path = sim.env.open_descriptor ? sim.env.open_descriptor() : QString();
  if (path.isEmpty()) return;
  DescriptorResult r = sim.board.descriptor_load(path.toStdString());
  if (!r.ok) {
    frame_->dialogs().error(QString::fromStdString(r.message));
    return;
  }
  if (set_descriptor_) set_descriptor_(QString::fromStdString(sim.board.descriptor_path));
  if (window()) window_->refreshPanels();
  devices_->sync();
  frame_->dispatch(wb::cmd::save_all);
}

// Empties both the board's descriptor and the project's, then dispatches save_all so the project
// file no longer names one.
void SimulatorController::clearConfiguration() {
  context_->board.sim_set_descriptor("");
  if (set_descriptor_) set_descriptor_(QString());
  if (window()) window_->refreshPanels();
  frame_->dispatch(wb::cmd::save_all);
}

}  // namespace zun::sim
