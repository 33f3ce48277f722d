// The cameras of a running program driven from outside: the roam camera flies where the mouse
// sends it (the picture changes and the camera comes down, as it looks down), the graphics test
// takes the chart out of roam mode with the sky camera current, and a map update from the
// map-view tools moves and turns the boat. Screenshots go to e2e-screenshots/.

#include "app/view/ControlCommands.h"
#include "platform/MessagePort.h"
#include "tests/e2e/ProgramDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <cmath>
#include <cstdlib>

namespace {

using velmara::test::Pause;
using velmara::test::StateNumber;

QString State() { return velmara::test::ReportedState(); }

// Mean difference of grey levels between two pictures of the view (the screen's right part).
double Difference(const QImage& a, const QImage& b) {
  const QRect view(360, 200, 800, 700);
  double sum = 0;
  int n = 0;
  for (int y = view.top(); y < view.bottom(); y += 4)
    for (int x = view.left(); x < view.right(); x += 4, ++n) sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
  return sum / n;
}

TEST(RoamFlight, TheMouseFliesTheRoamCameraAndTheTestEndsRoaming) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
  QFile::remove("velmara.portlog");
  QDir().mkpath("e2e-screenshots");
  QProcess program;
  program.setProcessEnvironment(velmara::test::ProgramEnvironment());
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(QDir::current().absoluteFilePath("velmara"), {});
  ASSERT_TRUE(program.waitForStarted(10000));
  ASSERT_TRUE(velmara::test::WaitFor([] { return velmara::platform::FindWindow("TView3Dfrm"); }, 90000)) << "no main window";
  Pause(2000);

  // Roam on: the roam camera is current; the mouse turns it once towards the pointer, then the
  // pointer stays in the middle of the view and the picture holds still.
  ASSERT_TRUE(velmara::test::PressControl("RoamCamera1"));
  Pause(1500);
  const QString roaming = State();
  EXPECT_TRUE(roaming.contains("camera=0 roam=1")) << roaming.toStdString();
  const QImage before = velmara::test::Screen();
  before.save("e2e-screenshots/roam-before.png");
  ASSERT_TRUE(velmara::test::HoldMouseButton(Qt::LeftButton, 1500));
  Pause(300);
  const QImage after = velmara::test::Screen();
  after.save("e2e-screenshots/roam-after.png");
  const QString flown = State();
  EXPECT_GT(Difference(before, after), 3.0) << "the picture did not change while flying";
  EXPECT_LT(StateNumber(flown, "roamHeight"), -0.5) << "looking down, the camera comes down: " << flown.toStdString();
  EXPECT_TRUE(flown.contains("roam=1")) << "the left button flies, it does not end roaming";

  // The graphics test leaves roam mode and circles the boat with the sky camera.
  ASSERT_TRUE(velmara::test::PressControl("FPSTest1"));
  Pause(1500);
  const QString testing = State();
  EXPECT_TRUE(testing.contains("camera=2 roam=0")) << testing.toStdString();

  // A map update moves the boat to the position and turns it to the heading.
  ASSERT_TRUE(velmara::platform::PostMessage(
      "TView3Dfrm", {velmara::MapUpdateMessage, static_cast<std::int64_t>(std::llround(-41.225 * 1e6)), velmara::MapUpdateLParam(174.33, 90.0)}));
  Pause(3000);
  const QString moved = State();
  EXPECT_NEAR(StateNumber(moved, "lat"), -41.225, 0.002) << moved.toStdString();
  EXPECT_NEAR(StateNumber(moved, "lon"), 174.33, 0.002) << moved.toStdString();
  EXPECT_NEAR(StateNumber(moved, "heading"), 90.0, 0.5) << moved.toStdString();
  velmara::test::Screen().save("e2e-screenshots/map-update.png");

  ASSERT_TRUE(velmara::platform::PostMessage("TView3Dfrm", {0x0010, 0, 0}));
  ASSERT_TRUE(velmara::test::WaitFor([&] { return program.state() == QProcess::NotRunning; }, 30000)) << "closing hung";
  EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
