/*
 * Checks how a net position is worked out from sensor readings, and how the virtual net is placed,
 * turned, coloured and kept above the bed. It also covers the course and spread choices, heads-up
 * lines and the search area behind the net. Offsets on the Mercator plane grow by 1 /
 * cos(latitude), so expected true metres are divided by f = cos(latitude) before comparing.
 */
#include "net/NetPosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace velmara {
namespace {

constexpr double Pi = std::numbers::pi;

// Turns a compass heading into the scene's towing direction, keeping x and z.
TTowDirection Tow(double heading) {
  const SceneDirection d = DirectionFromHeading(heading);
  return {d.x, d.z};
}

// Builds a valid reading at the given position and spread; all other fields are zero.
TNetSensorRecord Reading(double lat, double lon, float spread) {
  TNetSensorRecord r{};
  r.Latitude = lat;
  r.Longitude = lon;
  r.Spread = spread;
  r.Valid = true;
  return r;
}

TEST(NetPosition, SensorPositionsGiveTheMouthByPlainGeometry) {
  TNetSetup setup;
  setup.Sweep = 100;
  setup.NetLength = 60;
  setup.Spread = 80;
  setup.NetType = 1;
  const double lat = 60.0, lon = 5.0;
  const double f = std::cos(lat * Pi / 180);
  const MercatorPoint p = GeoToMercator(lat, lon);
  // With a sweep of 100 and a half spread of 40, the net lies sqrt(100² − 40²) ≈ 91.65 m behind a
  // door and 40 m toward the other door. It sits at the head line sensor, and the net length of 60
  // ahead of the cod end sensor.
  const double half = 40, along = std::sqrt(100.0 * 100 - half * half);
  const struct {
    const char* name;
    std::uint8_t sensor;
    double back, toStarboard, ahead;  // metres from the sensor: behind it, to its starboard, ahead
  } sensors[] = {
      {"head line", HeadLineSensor, 0, 0, 0},
      {"port door", PortDoorSensor, along, half, 0},
      {"starboard door", StarboardDoorSensor, along, -half, 0},
      {"cod end", CodEndSensor, 0, 0, 60},
  };
  // Each sensor is tried at four headings. The expected offset is built from the forward and
  // starboard unit vectors.
  for (const double heading : {0.0, 60.0, 90.0, 225.0})
    for (const auto& s : sensors) {
      const double h = heading * Pi / 180;
      const double fx = std::sin(h), fy = std::cos(h);   // ahead, east and north
      const double sx = std::cos(h), sy = -std::sin(h);  // starboard
      const double east = (-s.back * fx + s.toStarboard * sx + s.ahead * fx) / f;
      const double north = (-s.back * fy + s.toStarboard * sy + s.ahead * fy) / f;
      const TSensorEstimate estimate = EstimateFromSensor(Reading(lat, lon, 80), s.sensor, setup, Tow(heading), f);
      ASSERT_TRUE(estimate.Net) << s.name << " " << heading;
      EXPECT_NEAR(estimate.Net->x - p.x, east, 1e-6) << s.name << " " << heading;
      EXPECT_NEAR(estimate.Net->y - p.y, north, 1e-6) << s.name << " " << heading;
    }
}

TEST(NetPosition, SensorSpreadSweepAndFailures) {
  TNetSetup setup;
  setup.Sweep = 40;
  setup.Spread = 100;
  setup.NetType = 0;
  // Half the spread (50) beyond the sweep (40): the net lies straight across from the door.
  const TSensorEstimate across = EstimateFromSensor(Reading(0.001, 5, 100), PortDoorSensor, setup, Tow(0), 1);
  const MercatorPoint p = GeoToMercator(0.001, 5);
  ASSERT_TRUE(across.Net);
  // sqrt(40² − 50²) has no real value, so the net is expected the full half spread, 50 m east,
  // straight across from the port door when towing north.
  EXPECT_NEAR(across.Net->x - p.x, 50, 1e-6);
  EXPECT_NEAR(across.Net->y - p.y, 0, 1e-6);
  // No spread from the sensor: the set-up's; a twin rig's half spread is a quarter.
  setup.Sweep = 100;
  const TSensorEstimate setUp = EstimateFromSensor(Reading(0.001, 5, 0), PortDoorSensor, setup, Tow(0), 1);
  // A spread of 0 in the reading falls back to the set-up's 100, giving the same half spread of
  // 50; only x is checked.
  EXPECT_NEAR(setUp.Net->x - p.x, 50, 1e-6);
  setup.NetType = 2;
  const TSensorEstimate twin = EstimateFromSensor(Reading(0.001, 5, 100), PortDoorSensor, setup, Tow(0), 1);
  // For NetType 2 the half spread is a quarter of the spread: 100 / 4 = 25.
  EXPECT_NEAR(twin.Net->x - p.x, 25, 1e-6);
  // Both doors: the spread is the true distance between their positions, at any latitude.
  setup.NetType = 0;
  const double lat = 60, f = 0.5;
  TNetSensorRecord both = Reading(lat, 5, 0);
  both.SecondLatitude = lat;
  // 120 / (1852 × 60 × f) degrees of longitude puts the doors 120 true metres apart at f = 0.5.
  // The net is expected halfway, 60 m west, once x is multiplied back by f.
  both.SecondLongitude = 5 - 120.0 / (1852.0 * 60 * f);  // 120 m west of the port door
  const TSensorEstimate pair = EstimateFromSensor(both, PortDoorSensor | StarboardDoorSensor, setup, Tow(180), f);
  ASSERT_TRUE(pair.Net);
  EXPECT_NEAR((pair.Net->x - GeoToMercator(lat, 5).x) * f, -60, 0.01);  // towing south, starboard is west
  // What cannot be worked out.
  const struct {
    const char* name;
    TNetSensorRecord reading;
    std::uint8_t sensor;
    int sweep, length;
    TSensorFailure failure;
  } failures[] = {
      {"no position", Reading(0, 0, 50), HeadLineSensor, 100, 60, TSensorFailure::NoPosition},
      {"door without sweep", Reading(60, 5, 50), StarboardDoorSensor, 0, 60, TSensorFailure::NoSweep},
      {"cod end without net length", Reading(60, 5, 50), CodEndSensor, 100, 0, TSensorFailure::NoNetLength},
  };
  for (const auto& c : failures) {
    // Failures give a reason and no net. A reading at 0, 0 counts as no position, a door needs a
    // sweep, and the cod end needs a net length.
    TNetSetup s;
    s.Sweep = c.sweep;
    s.NetLength = c.length;
    const TSensorEstimate estimate = EstimateFromSensor(c.reading, c.sensor, s, Tow(0), 1);
    EXPECT_FALSE(estimate.Net) << c.name;
    EXPECT_EQ(estimate.Failure, c.failure) << c.name;
  }
}

TEST(NetPosition, MatchnetColourSequences) {
  using enum TNetColour;
  const struct {
    const char* name;
    std::vector<int> statuses;
    std::vector<TNetColour> colours;
  } cases[] = {
      {"a new match flashes, then stays normal", {3, 4, 4, 4, 4, 4, 4, 4},
       {NewMatch, Normal, NewMatch, Normal, NewMatch, Normal, Normal, Normal}},
      {"seven dead reckonings turn orange, a confirmation back", {4, 2, 2, 2, 2, 2, 2, 2, 4},
       {Normal, Normal, Normal, Normal, Normal, Normal, Normal, LongDeadReckoning, Normal}},
      {"no estimate or only the expected place fail", {0, 4, 1}, {Failed, Normal, Failed}},
      {"dead reckoning ends a flash", {3, 2, 4}, {NewMatch, NewMatch, Normal}},
  };
  for (const auto& c : cases) {
    TMatchColours colours;
    // One TMatchColours carries state across a case's updates. Status 3 shows NewMatch on updates
    // 0, 2 and 4 of a flash. The seventh status 2 in a row gives LongDeadReckoning, and status 4
    // returns to Normal. A status 2 during a flash keeps NewMatch, and the flash then ends.
    // Statuses 0 and 1 give Failed.
    for (std::size_t k = 0; k < c.statuses.size(); ++k) EXPECT_EQ(colours.Next(c.statuses[k]), c.colours[k]) << c.name << " update " << k;
  }
  EXPECT_EQ(NetColourValues(LongDeadReckoning).Emission, (std::array<float, 3>{1, 0.25f, 0}));
  EXPECT_EQ(NetColourValues(Normal).Ambient, (std::array<float, 3>{0.2f, 0.2f, 0.2f}));
}

TEST(NetPosition, CourseSpreadAndHeadsUpLines) {
  // A nonzero first course is kept. With 0, the second course is taken when it is 30 but not when
  // it is 10. UsedSpread keeps 25 but replaces 20 with 100.
  EXPECT_EQ(MatchCourse(0, 30), 30);
  EXPECT_EQ(MatchCourse(0, 10), 0);
  EXPECT_EQ(MatchCourse(5, 60), 5);
  EXPECT_EQ(UsedSpread(20, 100), 100.0f);
  EXPECT_EQ(UsedSpread(25, 100), 25.0f);
  // A missing reading shows "No reading". Metres are converted: 18.288 m is 10 fathoms of 1.8288
  // m, and 3 m is 9.84 ft, shown as 9.8.
  EXPECT_EQ(NetDepthLine(true, 12.34, TDepthUnit::Metres), "No reading");
  EXPECT_EQ(NetDepthLine(false, 12.34, TDepthUnit::Metres), "12.3 m");
  EXPECT_EQ(NetDepthLine(false, 18.288, TDepthUnit::Fathoms), "10.0 fm");
  EXPECT_EQ(NetHeightLine(3, TDepthUnit::Feet), "9.8 ft");
}

TEST(NetPosition, VirtualNetLiesBehindAndToTheOffsetsSide) {
  const struct {
    const char* name;
    double heading, offset;
    double east, north;  // metres from the boat
  } cases[] = {
      {"north, starboard", 0, 50, 50, -std::sqrt(200.0 * 200 - 50 * 50)},
      {"north, port", 0, -50, -50, -std::sqrt(200.0 * 200 - 50 * 50)},
      {"east, starboard", 90, 50, -std::sqrt(200.0 * 200 - 50 * 50), -50},
      {"south-west, none", 225, 0, 200 * std::sqrt(0.5), 200 * std::sqrt(0.5)},
  };
  for (const auto& c : cases) {
    // The net lies 200 m from the boat and offset metres to starboard (to port when negative), so
    // for an offset of 50 it is sqrt(200² − 50²) ≈ 193.6 m astern. The result is in scene units of
    // 10 m, and scene x runs west.
    const TSceneOffset at = VirtualNetOffset(200, c.offset, 1, 10, Tow(c.heading));
    EXPECT_NEAR(-at.x * 10, c.east, 1e-9) << c.name;  // the scene's x runs west
    EXPECT_NEAR(at.z * 10, c.north, 1e-9) << c.name;
  }
  // On the plane, true metres grow by 1 / cos(latitude).
  EXPECT_NEAR(VirtualNetOffset(200, 0, 0.5, 10, Tow(0)).z, -40, 1e-9);
}

TEST(NetPosition, TheVirtualNetFollowsAGentleTurnAndSnapsBackOnASharpOne) {
  // The boat heads north; the net lies 100 units from it, seen from the boat on `bearing` (180 is
  // straight astern); the net heading is 0 throughout.
  const struct {
    const char* name;
    bool justApplied;
    double bearing;
    double alignment;
    double direction;  // the heading the net is given
  } cases[] = {
      {"straight astern", false, 180, 1, 0},
      {"boat turned 30°: follows", false, 210, std::cos(30 * Pi / 180), 30},
      {"boat turned 40°: still follows", false, 220, std::cos(40 * Pi / 180), 40},
      {"boat turned 42°: snaps back", false, 222, std::cos(42 * Pi / 180), 0},
      {"net ahead of the boat: snaps back", false, 10, -std::cos(10 * Pi / 180), 0},
      {"just applied: the net heading, alignment 0", true, 210, 0, 0},
  };
  for (const auto& c : cases) {
    const TTowDirection away = Tow(c.bearing);
    // The net is placed 100 units from the boat on the given bearing. Alignment is the cosine
    // between the boat's heading and the direction from the net to the boat. The net follows a
    // turn of 40° (cos ≈ 0.766) but snaps back to the net heading at 42° (cos ≈ 0.743). A net that
    // was just applied gets alignment 0 and keeps the net heading.
    const TVirtualNetTurn turn = VirtualNetTurn(c.justApplied, Tow(0), -100 * away.x, -100 * away.z, Tow(0));
    EXPECT_NEAR(turn.Alignment, c.alignment, 1e-9) << c.name;
    const TTowDirection expected = Tow(c.direction);
    EXPECT_NEAR(turn.Direction.x, expected.x, 1e-9) << c.name;
    EXPECT_NEAR(turn.Direction.z, expected.z, 1e-9) << c.name;
  }
  // A net standing on the boat keeps the net heading and is judged by it.
  const TVirtualNetTurn onBoat = VirtualNetTurn(false, Tow(90), 0, 0, Tow(60));
  // With no distance between net and boat, Alignment compares the boat heading of 90 with the net
  // heading of 60, giving cos 30°.
  EXPECT_NEAR(onBoat.Alignment, std::cos(30 * Pi / 180), 1e-9);
  EXPECT_NEAR(onBoat.Direction.x, Tow(60).x, 1e-12);
  EXPECT_NEAR(onBoat.Direction.z, Tow(60).z, 1e-12);
}

TEST(NetPosition, NetAndDoorsAreKeptAboveTheBed) {
  const struct {
    const char* name;
    double net, bed, portBed, starboardBed;
    double height, port, starboard;
    bool raised;
  } cases[] = {
      {"clear of the bed", -10, -20, -20, -20, -10, 0, 0, false},
      {"the mouth in the bed", -10, -11, -20, -20, -9, 0, 0, true},
      {"a door on a bank", -10, -20, -9.5, -20, -10, 0.8, 0, false},
      {"both doors on the raised net's bank", -10, -11, -8, -8.5, -9, 1.3, 0.8, true},
  };
  for (const auto& c : cases) {
    // The net mouth is kept 2 above the bed: a bed at −11 raises the net from −10 to −9 and sets
    // MeshOnGroup. Each door height is its bed plus 0.3 minus the net height, and 0 when that is
    // negative: −8 + 0.3 + 9 = 1.3 and −8.5 + 0.3 + 9 = 0.8.
    const TBedClamp clamp = ClampNetToBed(c.net, 2, c.bed, c.portBed, c.starboardBed, 0.3, 0.3);
    EXPECT_DOUBLE_EQ(clamp.NetHeight, c.height) << c.name;
    EXPECT_EQ(clamp.MeshOnGroup, c.raised) << c.name;
    EXPECT_NEAR(clamp.PortDoorHeight, c.port, 1e-9) << c.name;
    EXPECT_NEAR(clamp.StarboardDoorHeight, c.starboard, 1e-9) << c.name;
  }
}

TEST(NetPosition, SearchAreaIsTheNearArcThenTheFarArcBehindTheNet) {
  // At 10 m per unit, radii of 200 and 300 give two arcs of 37 nodes each, 20 and 30 units from
  // the net. Node 18 of each arc is straight astern, and each arc is symmetric about it.
  const std::vector<TSceneOffset> nodes = SearchAreaNodes(90, 200, 300, 10);
  ASSERT_EQ(nodes.size(), 74u);
  // Towing east the area lies west: the scene's +x.
  EXPECT_NEAR(nodes[18].x, 20, 1e-9);
  EXPECT_NEAR(nodes[18].z, 0, 1e-9);
  EXPECT_NEAR(nodes[37 + 18].x, 30, 1e-9);
  EXPECT_NEAR(nodes[0].z, -nodes[36].z, 1e-9);
  EXPECT_NEAR(nodes[36].x, nodes[37].x * 2 / 3, 1e-9);  // the far arc starts where the near one ends
}

}  // namespace
}  // namespace velmara
