// The program as a skipper starts it: splash and graphics probe, the main window over the start
// terrain with the boat, a second start that only brings the first forward, and a clean close.
// Screenshots go to e2e-screenshots/ of the build folder.

#include "platform/MessagePort.h"
#include "tests/e2e/ProgramDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSet>

namespace {

using velmara::test::ColoursInCentre;
using velmara::test::Screen;
using velmara::test::WaitFor;

constexpr std::uint32_t kClose = 0x0010;

class Program : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
    environment_ = velmara::test::ProgramEnvironment();
    environment_.insert("QT_QPA_PLATFORM", "xcb");
    QDir().mkpath("e2e-screenshots");
  }
  void Start(QProcess& process) {
    process.setProcessEnvironment(environment_);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QDir::current().absoluteFilePath("velmara"), {});
    ASSERT_TRUE(process.waitForStarted(10000));
  }
  QProcessEnvironment environment_;
};

// Where the progress window stands: centred on the screen, a client area of 331 × 117 (no frame
// without a window manager). Grabbing only that much lets the test look often.
QRect ProgressWindowArea() {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  return {(screen.width() - 331) / 2, (screen.height() - 117) / 2, 331, 117};
}

QImage ProgressWindowPicture() {
  const QRect area = ProgressWindowArea();
  return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

// The progress window (dark grey) is there.
bool ProgressWindowShown(const QImage& window) {
  int grey = 0, all = 0;
  for (int y = 0; y < window.height(); y += 3)
    for (int x = 0; x < window.width(); x += 3, ++all)
      if (window.pixel(x, y) == qRgb(63, 63, 63)) ++grey;
  return grey * 3 > all;
}

// Its progress bar along the bottom is empty: the start-up stage leaves it at 0, while the end of
// a load ("Rendering...") fills it half.
bool ProgressBarEmpty(const QImage& window, QString* seen = nullptr) {
  const int row = window.height() - 12;
  int filled = 0;
  for (int x = 120; x < 170; ++x)
    if (qGray(window.pixel(x, row)) < 200) ++filled;
  if (seen) *seen = QString("row %1 filled %2").arg(row).arg(filled);
  return filled == 0;
}

TEST_F(Program, StartsShowsTheChartRefusesASecondInstanceAndClosesCleanly) {
  QProcess first;
  Start(first);
  // "Starting Velmara..please wait" stands in the progress window until the first load begins,
  // before the main window exists.
  bool startingShown = false;
  ASSERT_TRUE(WaitFor([] { return velmara::platform::FindWindow("TProgressFrm"); }, 60000)) << "no progress window";
  QElapsedTimer clock;
  clock.start();
  while (!startingShown && clock.elapsed() < 30000 && first.state() == QProcess::Running) {
    const QImage window = ProgressWindowPicture();
    if (ProgressWindowShown(window)) {
      startingShown = true;
      window.save("e2e-screenshots/velmara-starting.png");
      QString seen;
      EXPECT_TRUE(ProgressBarEmpty(window, &seen)) << "the first stage shown is not the start-up stage (see velmara-starting.png): "
                                                   << seen.toStdString();
    }
    QApplication::processEvents();
  }
  EXPECT_TRUE(startingShown) << "the progress window never showed the start-up stage";
  ASSERT_TRUE(WaitFor([] { return velmara::platform::FindWindow("TView3Dfrm"); }, 90000)) << "the main window never came";
  // Frames are drawn once the window is up; give the terrain a moment to be tessellated.
  WaitFor([] { return false; }, 4000);
  const QImage chart = Screen();
  chart.save("e2e-screenshots/velmara-start.png");
  EXPECT_GT(ColoursInCentre(chart), 200) << "the 3D view shows no terrain";

  QProcess second;
  Start(second);
  ASSERT_TRUE(second.waitForFinished(15000)) << "a second instance kept running";
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);

  ASSERT_TRUE(velmara::platform::PostMessage("TView3Dfrm", {kClose, 0, 0}));
  ASSERT_TRUE(WaitFor([&] { return first.state() == QProcess::NotRunning; }, 30000)) << "closing hung";
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0);
}

}  // namespace
