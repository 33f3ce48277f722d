// velmara: the 3D sea-bed chart. Starts as a graphics test (see the help page), or with --chart
// straight into the chart (see app/shell/StartOptions.h).

#include "app/forms/CardWarningDlg.h"
#include "app/forms/SplashFrm.h"
#include "app/sea3Dmain.h"
#include "app/shell/ProgramValues.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/StartOptions.h"
#include "app/shell/VelmaraApplication.h"
#include "app/view/SceneView.h"
#include "marks/SharedEngine.h"
#include "platform/MessagePort.h"
#include "terrain/ProgressFrm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

namespace {

int Run(int argc, char** argv) {
  using namespace velmara;
  TSceneView::PrepareProcess();
  const TStartOptions options = ParseStartOptions(argc, argv, std::getenv("VELMARA_WINDOW_PORT"));
  TVelmaraApplication application(argc, argv);
  QCoreApplication::setApplicationVersion(VELMARA_VERSION);
  // Numbers are written and read with "." whatever the user's locale says.
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale::c());

  TSingleInstance instance(QCoreApplication::applicationFilePath());
  if (!instance.IsFirst()) return 0;

  TProgramValues& program = Program();
  program.Initialise(QCoreApplication::applicationDirPath().toStdString());
  // The logging program stores its soundings in the chart's database while the chart runs.
  if (std::string error; ShareEmbeddedDatabases(error).empty())
    std::fprintf(stderr, "velmara: the database engine runs unshared: %s\n", error.c_str());

  auto splash = std::make_unique<TSplashFrm>(program.GridSize);
  const std::optional<TGraphicsProbe> probe = splash->ShowAndProbe();
  if (probe) {
    program.TextureUnitCount = probe->TextureUnitCount;
    program.RendererInfo = probe->RendererInfo;
  }
  if (!probe || probe->NeedsWarning()) {
    QApplication::beep();
    TdlgCardWarning warning(QString::fromStdString(program.RendererInfo), program.TextureUnitCount);
    if (warning.exec() != QDialog::Accepted) program.StartupStatus = "GRAPHICCARDPROBLEM";
  }
  splash->SetMode("Velmara Graphics Test");
  auto progress = std::make_unique<TProgressFrm>();
  progress->setWindowTitle("Progress");
  platform::SendMessage(TProgressFrm::PortName, {StatusWindowMessage, -10, 0});
  // The stage is on the screen before the main window's set-up keeps the event loop busy: a window
  // just shown paints only once the display has exposed it.
  QElapsedTimer exposing;
  exposing.start();
  while (progress->isVisible() && !(progress->windowHandle() && progress->windowHandle()->isExposed()) && exposing.elapsed() < 2000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  progress->repaint();
  QCoreApplication::processEvents();

  splash->SetProgress(55);
  auto window = std::make_unique<TView3Dfrm>(options);
  splash->SetProgress(80);
  splash.reset();
  instance.OnRaiseRequest = [&window] {
    if (window->isMinimized()) window->showNormal();
    window->raise();
    window->activateWindow();
  };
  window->show();
  const int result = application.exec();
  window.reset();
  progress.reset();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    velmara::TVelmaraApplication::LogUncaught(error.what(), "program entry");
    std::fprintf(stderr, "velmara: %s\n", error.what());
    return 1;
  }
}
