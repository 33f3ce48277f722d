// Started with --chart the program shows the chart straight away: no intro, no measuring, no
// verdict of its own. "Run FPS Test" measures as before, and the verdict's "Continue" leaves the
// chart running. It keeps its marks in a database of its own, made at start. The screen goes to
// e2e-screenshots/chart-start.png.

#include "platform/MessagePort.h"
#include "tests/e2e/ProgramDriver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>

namespace {

using velmara::test::WaitFor;

constexpr std::uint32_t kCommand = 0x0111;

bool VerdictShown() { return velmara::platform::FindWindow("TfrmMyResults"); }

TEST(ChartStart, StartsAsAChartAndKeepsRunningAfterTheTestsVerdict) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
  QDir().mkpath("e2e-screenshots");
  QDir("e2e-chart-start").removeRecursively();
  QProcessEnvironment environment = velmara::test::ProgramEnvironment();
  const QString database = velmara::test::UseOwnDatabase(environment, QDir::current().absoluteFilePath("e2e-chart-start"));
  QProcess program;
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(QDir::current().absoluteFilePath("velmara"), {"--chart"});
  ASSERT_TRUE(program.waitForStarted(10000));
  ASSERT_TRUE(WaitFor([] { return velmara::platform::FindWindow("TView3Dfrm"); }, 90000)) << "no main window";
  EXPECT_TRUE(QFile::exists(database)) << "the registry's database was not made at start";

  // Started as the graphics test, the verdict would be up within this time.
  EXPECT_FALSE(WaitFor(VerdictShown, 35000)) << "the graphics test ran by itself";
  const QImage screen = velmara::test::Screen();
  screen.save("e2e-screenshots/chart-start.png");
  EXPECT_GT(velmara::test::ColoursInCentre(screen), 50) << "no chart drawn";

  ASSERT_TRUE(velmara::test::PressControl("FPSTest1"));
  ASSERT_TRUE(WaitFor(VerdictShown, 60000)) << "Run FPS Test showed no verdict";
  ASSERT_TRUE(velmara::platform::PostMessage("TfrmMyResults", {kCommand, 1, 0})) << "Continue";
  ASSERT_TRUE(WaitFor([] { return !VerdictShown(); }, 10000));
  EXPECT_FALSE(WaitFor([&] { return program.state() == QProcess::NotRunning; }, 3000)) << "Continue ended the program";
  EXPECT_FALSE(velmara::test::ReportedState().isEmpty()) << "the chart no longer answers";

  ASSERT_TRUE(velmara::platform::PostMessage("TView3Dfrm", {0x0010, 0, 0})) << "close";
  ASSERT_TRUE(WaitFor([&] { return program.state() == QProcess::NotRunning; }, 30000)) << "closing hung";
  EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
