// "Trawl Information" and "Cursor Information" through their labels: each setter rewrites its
// label, the offset slides the net picture, the window gives the keyboard back after a second.

#include "app/forms/NetInfoFrm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace velmara {
namespace {

// Gives "missing" plus the name for an absent label, so the comparison fails naming it instead of
// reading through a null pointer.
QString Text(const QWidget& window, const char* name) {
  const auto* label = window.findChild<QLabel*>(name);
  return label ? label->text() : QString("missing ") + name;
}

TEST(NetInfoFrm, SettersWriteTheirLabelsAndTheOffsetSlidesTheNet) {
  int focusReturned = 0;
  // The callback is how the window gives the keyboard back; counting its calls lets the end of the
  // test wait for it.
  TfrmNetInfo window([&] { ++focusReturned; });
  window.show();
  EXPECT_EQ(window.windowTitle(), "Trawl Information");
  window.SetRange(1852);
  window.SetBearing(300);
  window.SetNetDepth(81.25);
  window.SetLatitude(-(41 + 13.0 / 60));
  window.SetLongitude(174.5);
  window.SetModelDepth(84);
  window.SetSensorDepth(0);
  window.SetNetHeading(90);
  window.RecomputeOffset();
  // 1852 m shows as 1.000 nm. Bearing 300 against a net heading of 90 is 30 degrees off astern
  // (270), and 1852 × sin 30 gives the 926 lateral metres.
  EXPECT_EQ(Text(window, "lblRange"), "1.000");
  EXPECT_EQ(Text(window, "lblBearing"), "300.0");
  EXPECT_EQ(Text(window, "lblDepth"), "81.3");
  EXPECT_EQ(Text(window, "lblLat"), "41 13.00 S");
  EXPECT_EQ(Text(window, "lblLong"), "174 30.00 E");
  EXPECT_EQ(Text(window, "lblModelDepth"), "84");
  // A sensor depth of 0 shows as N/A.
  EXPECT_EQ(Text(window, "lblSensorDepth"), "N/A");
  EXPECT_EQ(Text(window, "lblDegrees"), "30.0");
  EXPECT_EQ(Text(window, "lblMeters"), "926");
  const QLabel* net = window.findChild<QLabel*>("imgNet");
  const int left = window.InitialNetLeft();
  // The picture slides (left − 4) / 30 pixels per degree off astern, so 30 degrees takes it to
  // about x = 4.
  EXPECT_EQ(net->x(), left - static_cast<int>((left - 4) / 30.0 * 30));
  window.SetBearing(270);
  window.RecomputeOffset();
  EXPECT_EQ(net->x(), left) << "straight behind: the net picture back in its place";
  EXPECT_EQ(Text(window, "lblMeters"), "0");

  window.SetColours(true);
  EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0x3F, 0x3F, 0x3F));
  EXPECT_EQ(net->palette().color(QPalette::WindowText), QColor(Qt::white));
  window.SetColours(false);
  EXPECT_EQ(net->palette().color(QPalette::WindowText), QColor(Qt::black));

  EXPECT_EQ(focusReturned, 0);
  // Waits past the one-second timer.
  QTest::qWait(1200);
  EXPECT_EQ(focusReturned, 1);
}

TEST(NetInfoFrm, CursorInformation) {
  TfrmMouseInfo window;
  EXPECT_EQ(window.windowTitle(), "Cursor Information");
  window.SetBearing(7.4);
  window.SetDepth(45.6, TDepthUnit::Feet);
  window.SetRange(1.234);
  window.SetPosition(-41.5, 174.25);
  // The bearing is zero-padded to three digits and followed by º. The depth is rounded from 45.6
  // to 046 and given its unit label, and the range is shown to two decimals.
  EXPECT_EQ(Text(window, "lblbearing"), QString::fromUtf8("007\u00ba"));
  EXPECT_EQ(Text(window, "lblDepth"), "046ft");
  EXPECT_EQ(Text(window, "lblRange"), "1.23nm");
  EXPECT_FALSE(Text(window, "lblLat").isEmpty());
  EXPECT_TRUE(Text(window, "lblLat").endsWith("S"));
}

}  // namespace
}  // namespace velmara
