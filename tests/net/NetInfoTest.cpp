/*
 * Checks the texts shown in the trawl and cursor windows, and the net's sideways offset from the
 * line astern of the boat. Ranges in metres are shown as nautical miles of 1852 metres. Positions
 * are shown as degrees, minutes and hemisphere.
 */
#include "net/NetInfo.h"

#include <gtest/gtest.h>

namespace velmara {
namespace {

TEST(NetInfo, TrawlWindowTexts) {
  EXPECT_EQ(NetRangeText(1852), "1.000");
  // 926.926 / 1852 is 0.5005, shown as 0.501.
  EXPECT_EQ(NetRangeText(926.926), "0.501");
  EXPECT_EQ(NetBearingText(270.04), "270.0");
  EXPECT_EQ(NetDepthText(81.25), "81.3");
  // A whole depth is shown without decimals.
  EXPECT_EQ(NetDepthText(81), "81");
  const struct {
    const char* name;
    double value;
    bool longitude;
    const char* text;
  } positions[] = {
      {"41 13 south", -(41 + 13.0 / 60), false, "41 13.00 S"},
      {"exactly 0 is south", 0, false, "0 00.00 S"},
      {"north", 57.5, false, "57 30.00 N"},
      {"minutes that round to 60 carry", 12.99999, false, "13 00.00 N"},
      {"east", 174.32416666, true, "174 19.45 E"},
      {"west", -3.05, true, "3 03.00 W"},
      {"exactly 0 is west", 0, true, "0 00.00 W"},
  };
  // Minutes have two decimals. A value that rounds to 60.00 carries into the degrees, as 12.99999
  // shows.
  for (const auto& p : positions) EXPECT_EQ(p.longitude ? NetLongitudeText(p.value) : NetLatitudeText(p.value), p.text) << p.name;
  EXPECT_EQ(NetSensorDepthText(0), "N/A");
  EXPECT_EQ(NetSensorDepthText(87), "87");
}

TEST(NetInfo, OffsetFromTheTowingCourse) {
  const struct {
    const char* name;
    double bearing, range, heading;
    double degrees, metres;
    int left;
    const char* degreesText;
    const char* metresText;
  } cases[] = {
      {"straight behind an eastbound boat", 270, 1000, 90, 0, 0, 100, "0.0", "0"},
      {"30 degrees off: half the range", 300, 1000, 90, 30, 500, 4, "30.0", "500"},
      {"30 degrees the other way", 240, 1000, 90, -30, -500, 196, "30.0", "500"},
      {"heading past 180", 60, 2000, 240, 0, 0, 100, "0.0", "0"},
      {"heading past 180, 15 off", 75, 2000, 240, 15, 2000 * 0.25881904510252074, 52, "15.0", "518"},
  };
  for (const auto& c : cases) {
    // Degrees is the bearing minus the stern direction (heading plus 180, wrapped), and Metres is
    // range times its sine: 300 − 270 = 30 gives 500. PictureLeft starts at 100 and moves 3.2 per
    // degree, so 30 gives 4 and −30 gives 196. The texts drop the sign.
    const TNetOffset offset = NetOffset(c.bearing, c.range, c.heading, 100);
    EXPECT_NEAR(offset.Degrees, c.degrees, 1e-9) << c.name;
    EXPECT_NEAR(offset.Metres, c.metres, 1e-6) << c.name;
    EXPECT_EQ(offset.PictureLeft, c.left) << c.name;
    EXPECT_EQ(offset.DegreesText, c.degreesText) << c.name;
    EXPECT_EQ(offset.MetresText, c.metresText) << c.name;
  }
}

TEST(NetInfo, CursorWindowTexts) {
  EXPECT_EQ(CursorBearingText(7.4), "007\u00ba");
  // The depth is rounded, zero-padded to three digits and given a unit suffix.
  EXPECT_EQ(CursorDepthText(45.6, TDepthUnit::Fathoms), "046fm");
  EXPECT_EQ(CursorRangeText(1.234), "1.23nm");
}

}  // namespace
}  // namespace velmara
