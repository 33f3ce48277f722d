// The main window on the screen it is started on (the test runs on an 800 × 600 and on a
// 1920 × 1080 screen): on the small one the controls shrink to 78 % and the status texts take the
// small font, so that the window fits; on the large one they keep their design; the heads-up menu
// takes its large layout on both. The screen goes to e2e-screenshots/screen-<w>x<h>.png.

#include "platform/MessagePort.h"
#include "tests/e2e/ProgramDriver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

namespace {

using velmara::test::StateNumber;
using velmara::test::WaitFor;

TEST(ScreenLayout, TheWindowFitsTheScreenItStartsOn) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
  const QSize screen = QGuiApplication::primaryScreen()->size();
  const bool small = screen.width() <= 800;
  QDir().mkpath("e2e-screenshots");
  QProcess program;
  program.setProcessEnvironment(velmara::test::ProgramEnvironment());
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(QDir::current().absoluteFilePath("velmara"), {"--chart"});
  ASSERT_TRUE(program.waitForStarted(10000));
  ASSERT_TRUE(WaitFor([] { return velmara::platform::FindWindow("TView3Dfrm"); }, 90000)) << "no main window";
  velmara::test::Pause(8000);  // the first frames drawn

  velmara::test::Screen().save(QString("e2e-screenshots/screen-%1x%2.png").arg(screen.width()).arg(screen.height()));
  const QString state = velmara::test::ReportedState();
  ASSERT_FALSE(state.isEmpty());
  SCOPED_TRACE(state.toStdString());
  EXPECT_EQ(StateNumber(state, "toolbarW"), small ? 117 : 150) << "the palette tool bar, 150 pixels as designed";
  EXPECT_EQ(StateNumber(state, "statusFont"), small ? 10 : -1) << "the status texts' font height";
  EXPECT_EQ(StateNumber(state, "hudLarge"), 1);
  EXPECT_LE(StateNumber(state, "toolbarW") + StateNumber(state, "viewW"), screen.width()) << "the window is wider than the screen";
  EXPECT_GT(StateNumber(state, "viewH"), screen.height() / 2) << "the view has too little of the screen";

  ASSERT_TRUE(velmara::platform::PostMessage("TView3Dfrm", {0x0010, 0, 0})) << "close";
  ASSERT_TRUE(WaitFor([&] { return program.state() == QProcess::NotRunning; }, 30000)) << "closing hung";
  EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
