// The bearing tool in the running chart: armed by its button, a click on the terrain shows range
// and bearing from the boat that agree with the cursor read-out at that pixel; "Bearing From Net"
// is not offered without a net; a click on the shown text hides it. Screens go to
// e2e-screenshots/bearing-*.png.

#include "tests/e2e/ProgramDriver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {

using velmara::test::ClickInView;
using velmara::test::MouseInView;
using velmara::test::Pause;
using velmara::test::PressControl;
using velmara::test::ReportedState;
using velmara::test::StateNumber;
using velmara::test::StateWord;
using velmara::test::WaitFor;

struct Reading {
  double rangeNm = -1;
  double bearing = -1;
};

// "Range:_1,234.5_m|Bearing:_87" or "Range:_1.25_nm|Bearing:_87".
Reading ToolReading(const QString& word) {
  const QRegularExpressionMatch m = QRegularExpression(R"(Range:_([0-9,.]+)_(m|nm)\|Bearing:_(\d+))").match(word);
  if (!m.hasMatch()) return {};
  const double range = QString(m.captured(1)).remove(',').toDouble();
  return {m.captured(2) == "m" ? range / 1852.0 : range, m.captured(3).toDouble()};
}

// "Cursor:_Rng_0.54nm_Brg_087_Depth_…".
Reading CursorReading(const QString& word) {
  const QRegularExpressionMatch m = QRegularExpression(R"(Rng_([0-9.]+)nm_Brg_(\d+))").match(word);
  if (!m.hasMatch()) return {};
  return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

double AngleBetween(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

TEST(BearingTool, ReadsRangeAndBearingToAClickedPointAsTheCursorDoes) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
  QDir().mkpath("e2e-screenshots");
  const QString folder = QDir::current().absoluteFilePath("e2e-bearing");
  QDir(folder).removeRecursively();
  QProcessEnvironment environment = velmara::test::ProgramEnvironment();
  velmara::test::UseOwnDatabase(environment, folder);
  velmara::test::RunningChart chart(environment);
  ASSERT_TRUE(chart.Started()) << "no main window";

  QString state = ReportedState();
  const int w = static_cast<int>(StateNumber(state, "viewW")), h = static_cast<int>(StateNumber(state, "viewH"));
  ASSERT_GT(w, 300);
  EXPECT_EQ(StateWord(state, "bearing"), "-");
  // Without a net "Bearing From Net" is greyed: pressing it arms nothing.
  EXPECT_EQ(StateWord(state, "bearingNetItem"), "0");
  ASSERT_TRUE(PressControl("actBearingNet"));
  EXPECT_EQ(StateWord(ReportedState(), "bearingArmed"), "0");

  const int x = w * 68 / 100, y = h * 62 / 100;
  ASSERT_TRUE(PressControl("btnBearing"));
  EXPECT_EQ(StateWord(ReportedState(), "bearingArmed"), "1");
  ASSERT_TRUE(ClickInView(x, y));
  // The cursor read-out at the same pixel.
  ASSERT_TRUE(MouseInView(1, x, y, 0));
  ASSERT_TRUE(WaitFor([&] { return StateWord(state = ReportedState(), "bearing") != "-"; }, 10000)) << state.toStdString();
  Pause(1000);
  velmara::test::Screen().save("e2e-screenshots/bearing-placed.png");
  state = ReportedState();
  EXPECT_EQ(StateWord(state, "bearingArmed"), "0") << "one point an arming";
  const Reading tool = ToolReading(StateWord(state, "bearing"));
  const Reading cursor = CursorReading(StateWord(state, "mouse"));
  ASSERT_GE(tool.rangeNm, 0) << state.toStdString();
  ASSERT_GE(cursor.rangeNm, 0) << state.toStdString();
  EXPECT_GT(tool.rangeNm, 0.01);
  EXPECT_NEAR(tool.rangeNm, cursor.rangeNm, 0.01) << state.toStdString();
  EXPECT_LE(AngleBetween(tool.bearing, cursor.bearing), 1.0) << state.toStdString();

  // A click on the text (16 pixels right of and 45 above the point) hides the tool.
  ASSERT_TRUE(ClickInView(x + 16 + 12, y - 45 + 8));
  EXPECT_TRUE(WaitFor([&] { return StateWord(state = ReportedState(), "bearing") == "-"; }, 10000)) << state.toStdString();
}

}  // namespace
