/*
 * Sets up and runs the chart's main window. The constructor builds the scene, view, controls and
 * test run, connects the window's own handlers, then FormCreate sizes the window and, unless the
 * start-up status reports a graphics card problem, runs SceneSetUp, which opens the marks database
 * and makes the chart parts. The view release and the port come last, the port taking parts_ as
 * they stand, null when set-up was skipped. The first show runs FormShow, which quits on either
 * failure status; each frame passes through GLCadencer1Progress; closing runs FormClose and is
 * never refused.
 */
#include "app/sea3Dmain.h"

#include "app/shell/ErrorLog.h"
#include "app/shell/GraphicsProbe.h"
#include "app/shell/ProgramValues.h"
#include "app/view/SceneView.h"
#include "controls/KVTTransBtn.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSessionManager>
#include <QUrl>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace velmara {
namespace {

// The program's pictures, from data/pictures as RGBA.
std::shared_ptr<const scene::Image> Picture(const std::string& name) {
  // A missing or unreadable file gives null rather than an empty image.
  QImage image(QString::fromStdString(ProgramFile("data/pictures/" + name + ".png")));
  if (image.isNull()) return nullptr;
  image = image.convertToFormat(QImage::Format_RGBA8888);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(image.width()) * image.height() * 4);
  // Copies width × 4 bytes per row so the buffer is tightly packed whatever the QImage's line
  // stride; a 32 × 16 picture gives 2048 bytes.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(rgba.data() + static_cast<std::size_t>(y) * image.width() * 4, image.constScanLine(y), static_cast<std::size_t>(image.width()) * 4);
  return std::make_shared<const scene::Image>(image.width(), image.height(), std::move(rgba));
}

TImageList ToolImages(const char* file) {
  const QPixmap strip(QString::fromStdString(ProgramFile(std::string("data/pictures/") + file)));
  // A missing strip still gives an empty 32 × 32 list, so the buttons always get one.
  return strip.isNull() ? TImageList(QSize(32, 32)) : TImageList::FromStrip(strip, QSize(32, 32));
}

}  // namespace

TView3Dfrm::TViewRelease::~TViewRelease() {
  // The cadencer stops first so no frame runs while the view's GL objects are freed.
  view_.Cadencer().setEnabled(false);
  view_.SetRunning(false);
  view_.Release();
}

TView3Dfrm::TView3Dfrm(TStartOptions options)
    : options_(options), lightImages_(ToolImages("toolbar-light.png")), darkImages_(ToolImages("toolbar-dark.png")) {
  setObjectName("View3Dfrm");
  scene_ = std::make_unique<TMainScene>(Picture);
  // Parented to the window, so Qt deletes it, not the unique pointers.
  view_ = new TSceneView(scene_->Scene, this);
  controls_ = BuildMainControls(*this, *view_, lightImages_);
  // The flag is true when the window started without the chart.
  testRun_ = std::make_unique<TGraphicsTestRun>(*scene_, *view_, *this, !options_.Chart);
  ConnectHandlers();
  FormCreate();
  // Made after FormCreate; being declared after parts_, it is destroyed before the parts, the
  // database and the scene.
  viewRelease_ = std::make_unique<TViewRelease>(*view_);
  // Gets whatever parts_ holds now, which stays null when the scene set-up was skipped.
  port_ = std::make_unique<TWindowPort>(*this, *view_, controls_, *scene_, parts_.get(), options_.WindowPort);
}

TView3Dfrm::~TView3Dfrm() = default;

void TView3Dfrm::ConnectHandlers() {
  auto onClick = [this](const char* name, auto handler) {
    // Missing controls are skipped silently; links_ as the context drops every connection when the
    // window goes, before the other members.
    if (auto* button = controls_.Get<TKVTTransparentButton>(name)) connect(button, &TKVTTransparentButton::OnClick, &links_, handler);
  };
  auto onAction = [this](const char* name, auto handler) {
    if (QAction* action = controls_.Action(name)) connect(action, &QAction::triggered, &links_, handler);
  };
  onClick("btnStart", [this] { btnStartClick(); });
  onAction("Exit1", [this] { close(); });
  onAction("Help2", [this] { Help2Click(); });
  onAction("About1", [this] { About1Click(); });
  onAction("mnuViewErrorLog", [this] { mnuViewErrorLogClick(); });
  onAction("mnuOnScreenKeyboard", [this] { mnuOnScreenKeyboardClick(); });
  onAction("actBoatPainter", [this] {
    if (parts_) parts_->Boat->OpenBoatEditor();
  });
  onAction("mnuBackup", [this] {
    if (database_) database_->Backup();
  });
  onAction("mnuRestore", [this] {
    if (database_) database_->Restore();
  });
  onAction("ValidateDatabase1", [this] {
    if (database_) database_->Validate();
  });
  // The menu item and the start button share one toggle.
  onAction("mnuDisplayPaletteToolbar", [this] { btnStartClick(); });
  onClick("Button1", [this] { testRun_->Button1Click(); });
  onAction("FPSTest1", [this] { testRun_->FPSTest1Click(); });
  onAction("mnuToggleFPS", [this] { testRun_->ToggleFPS(); });
  for (const char* name : {"Button1"})
    if (QWidget* w = controls_.Widgets[name]) w->setEnabled(true);
  for (const char* name : {"FPSTest1", "mnuToggleFPS"})
    if (QAction* item = controls_.Action(name)) item->setEnabled(true);
  // A session that ends takes the program with it at once; no close handler runs.
  connect(qApp, &QGuiApplication::commitDataRequest, &links_, [](QSessionManager&) { std::_Exit(0); });
}

void TView3Dfrm::FormCreate() {
  TProgramValues& program = Program();
  controls_.pnlLeftToolbar->hide();
  // The texture-unit note shows only when there is one and no start-up status is set.
  if (const std::string note = TextureUnitNote(program.TextureUnitCount); !note.empty() && program.StartupStatus.empty())
    messages_.Show(note);
  // The work area (the window-placement value is 0), one pixel less high.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Placement 2 gives 800 × 600 and 3 gives 1024 × 768 at the origin; otherwise a work area of
    // 1920 × 1040 gives a 1920 × 1039 window.
    if (program.WindowPlacement == 2) {
      setGeometry(0, 0, 800, 600);
    } else if (program.WindowPlacement == 3) {
      setGeometry(0, 0, 1024, 768);
    } else {
      setGeometry(area.x(), area.y(), area.width(), area.height() - 1);
    }
  }
  // On the graphics card problem the chart is never built: parts_ and database_ stay null and the
  // tools, view and system menu are shut off.
  if (program.StartupStatus != "GRAPHICCARDPROBLEM") {
    SceneSetUp();
  } else {
    controls_.pnlTools->hide();
    view_->hide();
    controls_.pnlLeftToolbar->hide();
    if (auto* system = menuBar()->findChild<QMenu*>("mnuSystem")) system->menuAction()->setEnabled(false);
  }
  if (program.StartupStatus != "MISSINGDB") {
    // Made for every status but the missing database, the graphics card problem included.
    screenLayout_ = std::make_unique<TScreenLayout>(*this, controls_, *scene_->hudDisplayInfo);
    screenLayout_->FitControls();
  }
  TErrorLog(TErrorLog::FileFor(program.ProgramDir)).EnsureGraphicsLine(program.RendererInfo);
  caption_ = options_.Chart ? "Velmara 3D" : "Velmara Graphics Test";
  setWindowTitle(caption_);
}

void TView3Dfrm::SceneSetUp() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The camera resolution is applied before the view is first shown.
  scene_->ApplyCameraResolution(Program().CamRes());
  controls_.pnlTools->show();
  view_->show();
  controls_.pnlLeftToolbar->show();
  // Opened before the parts are made, since they hold a reference to it.
  database_ = std::make_unique<TMarkDatabase>(StoredDatabaseSettings(), messages_, *this);
  database_->Open();
  for (const char* name : {"mnuBackup", "mnuRestore", "ValidateDatabase1"})
    if (QAction* item = controls_.Action(name)) item->setEnabled(true);
  parts_ = std::make_unique<TChartParts>(
      TChartWindow{*scene_, *view_, controls_, *this, lightImages_, darkImages_, testRun_->Test(), messages_, *database_});
  testRun_->UseCameras(*parts_->Cameras);
  // The frame callback is set before the cadencer is enabled, so no frame runs without it.
  view_->Cadencer().setProgress([this](double deltaTime, double newTime) { GLCadencer1Progress(deltaTime, newTime); });
  view_->Cadencer().setEnabled(true);
  view_->Viewer().setCamera(scene_->SkyCamera);
  QApplication::restoreOverrideCursor();
}

void TView3Dfrm::keyPressEvent(QKeyEvent* event) {
  // With the chart built, the boat sees every key first; only first presses of F11 and F12, not
  // repeats, are recorded as held.
  if (parts_) parts_->Boat->KeyPressed(*event);
  if ((event->key() == Qt::Key_F11 || event->key() == Qt::Key_F12) && !event->isAutoRepeat()) view_->SetKeyDown(event->key(), true);
  QMainWindow::keyPressEvent(event);
}

void TView3Dfrm::changeEvent(QEvent* event) {
  // A key let go while another window was active never comes back as a release.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && view_)
    for (int key : {Qt::Key_F11, Qt::Key_F12}) view_->SetKeyDown(key, false);
  QMainWindow::changeEvent(event);
}

void TView3Dfrm::keyReleaseEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_F11 || event->key() == Qt::Key_F12) && !event->isAutoRepeat()) view_->SetKeyDown(event->key(), false);
  QMainWindow::keyReleaseEvent(event);
}

void TView3Dfrm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Runs FormShow only on the first show, not after a restore.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TView3Dfrm::FormShow() {
  const std::string& status = Program().StartupStatus;
  if (status == "GRAPHICCARDPROBLEM" || status == "MISSINGDB") {
    view_->Cadencer().setEnabled(false);
    // Queued, so the quit runs from the event loop after this show event returns.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return;
  }
  if (!isMinimized()) view_->setFocus();
  if (auto* plotter = controls_.Get<TKVTTransparentButton>("btnPlotter")) plotter->SetAllImages(&lightImages_, 18);
  if (screenLayout_) screenLayout_->Shown();
  // The sky camera a little round from straight behind, and the palette tool bar shown.
  scene_->SkyCamera->moveAroundTarget(0.0f, 40.0f);
  // Hidden here so that the toggle below shows it, ticking the menu item and setting the button's
  // tip to match.
  controls_.pnlLeftToolbar->hide();
  btnStartClick();
  if (parts_) parts_->Shown();
  // Started as the graphics test, the intro text fades and the test follows.
  if (!options_.Chart) testRun_->ShowIntro();
}

void TView3Dfrm::btnStartClick() {
  auto* button = controls_.Get<TKVTTransparentButton>("btnStart");
  QAction* item = controls_.Action("mnuDisplayPaletteToolbar");
  // Each call flips the palette tool bar: hidden becomes shown and shown becomes hidden.
  const bool show = controls_.pnlLeftToolbar->isHidden();
  controls_.pnlLeftToolbar->setVisible(show);
  if (item) item->setChecked(show);
  if (button) button->setToolTip(show ? "Hide Palette toolbar" : "Show Palette toolbar");
}

void TView3Dfrm::GLCadencer1Progress(double deltaTime, double) {
  // Nothing at all while the terrain loads or a resolution change or range apply runs.
  if (!parts_ || parts_->Frames->Suspended()) return;
  // Same order each frame: the palette, then the test run, then the frames' progress, all with the
  // same delta.
  parts_->Palette->AfterFrame();
  testRun_->Frame(deltaTime);
  parts_->Frames->Progress(deltaTime);
}

void TView3Dfrm::closeEvent(QCloseEvent* event) {
  FormClose();
  // The close is always accepted, even when FormClose reported an error.
  event->accept();
}

void TView3Dfrm::FormClose() {
  // A throw skips the remaining stop steps and is shown as a message instead of leaving the
  // handler.
  try {
    testRun_->Stop();
    // The running tracks are saved or not as the skipper answers, before the net comes in.
    if (parts_) parts_->Tracks->FormClose();
    if (parts_) parts_->Stop();
    view_->Cadencer().setEnabled(false);
  } catch (const std::exception& error) {
    messages_.Show(QString::fromUtf8(error.what()));
  }
}

void TView3Dfrm::Help2Click() {
  const std::string own = ProgramFile("VelmaraHelp.html");
  // A help page in the program folder takes precedence over the one under data/help.
  const std::string help = std::filesystem::exists(own) ? own : ProgramFile("data/help/VelmaraHelp.html");
  messages_.OpenFile(help);
}

void TView3Dfrm::About1Click() {
  QMessageBox::about(this, "About", caption_ + "\nVelmara 3D sea-bed chart\nVersion " + QCoreApplication::applicationVersion());
}

void TView3Dfrm::mnuViewErrorLogClick() {
  const TErrorLog log(TErrorLog::FileFor(Program().ProgramDir));
  // No log file means nothing was reported, so a message stands in for opening the file.
  if (!log.Exists()) {
    messages_.Show(QString("No errors reported."));
    return;
  }
  messages_.OpenFile(log.File().string());
}

// Starts the external keyboard program detached; a failed start is ignored.
void TView3Dfrm::mnuOnScreenKeyboardClick() { QProcess::startDetached("onboard", {}); }

}  // namespace velmara
