// The logging program's stand-in: its NMEA replay, its scripted run, and a real nautrec-sim process
// driving the chart's reader in this process.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "link/ShipDataX.h"
#include "platform/ProgramDir.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/IsolatedNames.h"
#include "tools/nautrec/NmeaReplay.h"
#include "tools/nautrec/VesselScript.h"

namespace velmara {
namespace {

using nautrec::NmeaReplay;
using Line = NmeaReplay::Line;

// One replay case: a sentence and the classification Feed must return for it; name becomes the
// test's suffix and its printed form.
struct NmeaCase {
  const char* name;
  const char* line;
  Line result;
};

// bad_checksum is gga_fix with only its checksum changed, so the checksum alone makes it
// Malformed; an unknown sentence type or a line without $ is Ignored, not Malformed.
const NmeaCase NmeaCases[] = {
    {"gga_fix", "$GPGGA,123519,6230.000,N,00515.000,E,1,08,0.9,545.4,M,46.9,M,,*43", Line::PositionFix},
    {"rmc_fix", "$GPRMC,123519,A,4130.000,S,07115.000,W,4.5,084.4,230394,003.1,W*66", Line::PositionFix},
    {"heading", "$HEHDT,274.5,T*2B", Line::Accepted},
    {"course_and_speed", "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48", Line::Accepted},
    {"depth_dpt", "$SDDPT,152.3,0.5*57", Line::Accepted},
    {"depth_dbt", "$SDDBT,328.1,f,100.0,M,54.7,F*39", Line::Accepted},
    {"bad_checksum", "$GPGGA,123519,6230.000,N,00515.000,E,1,08,0.9,545.4,M,46.9,M,,*44", Line::Malformed},
    {"short_gga", "$GPGGA,123519,6230.000,N*20", Line::Malformed},
    {"checksum_not_hex", "$HEHDT,274.5,T*ZZ", Line::Malformed},
    {"unknown_sentence", "$GPGSV,3,1,11,03,03,111,00*4A", Line::Ignored},
    {"not_nmea", "hello", Line::Ignored},
};

void PrintTo(const NmeaCase& c, std::ostream* os) { *os << c.name; }

class NmeaLineTest : public ::testing::TestWithParam<NmeaCase> {};

TEST_P(NmeaLineTest, Classifies) {
  NmeaReplay replay;
  nautrec::VesselState state;
  EXPECT_EQ(replay.Feed(GetParam().line, state), GetParam().result);
  // Only a Malformed line raises the malformed count of a fresh replay, and by exactly one.
  EXPECT_EQ(replay.malformed(), GetParam().result == Line::Malformed ? 1 : 0);
}

// Test names come from the case names, so these must stay unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Lines, NmeaLineTest, ::testing::ValuesIn(NmeaCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NmeaReplay, ReadsPositionHeadingSpeedDepthAndStatus) {
  NmeaReplay replay;
  nautrec::VesselState state;
  // The trailing CR LF must be accepted. 6230.000 N is 62 degrees 30 minutes, so 62.5; 00515.000 E
  // is 5 degrees 15 minutes, so 5.25.
  replay.Feed("$GPGGA,123519,6230.000,N,00515.000,E,1,08,0.9,545.4,M,46.9,M,,*43\r\n", state);
  EXPECT_DOUBLE_EQ(state.lat, 62.5);
  EXPECT_DOUBLE_EQ(state.lon, 5.25);
  // South and west give negative values: 4130.000 S is -41.5 and 07115.000 W is -71.25; RMC also
  // sets speed 4.5 and heading from its course 084.4, which HDT then overwrites.
  replay.Feed("$GPRMC,123519,A,4130.000,S,07115.000,W,4.5,084.4,230394,003.1,W*66", state);
  EXPECT_DOUBLE_EQ(state.lat, -41.5);
  EXPECT_DOUBLE_EQ(state.lon, -71.25);
  EXPECT_DOUBLE_EQ(state.speedKnots, 4.5);
  EXPECT_DOUBLE_EQ(state.heading, 84.4);
  replay.Feed("$HEHDT,274.5,T*2B", state);
  EXPECT_DOUBLE_EQ(state.heading, 274.5);
  // DPT depth is the reading plus its offset, 152.3 + 0.5 = 152.8; DBT takes its metres field,
  // 100.0.
  replay.Feed("$SDDPT,152.3,0.5*57", state);
  EXPECT_DOUBLE_EQ(replay.depth(), 152.8);
  replay.Feed("$SDDBT,328.1,f,100.0,M,54.7,F*39", state);
  EXPECT_DOUBLE_EQ(replay.depth(), 100.0);
  EXPECT_EQ(state.status, 0);

  // A lost fix keeps the last position and raises "no new position"; a missing date "invalid date".
  replay.Feed("$GPGGA,123519,6230.000,N,00515.000,E,0,00,,,M,,M,,*56", state);
  EXPECT_DOUBLE_EQ(state.lat, -41.5);
  EXPECT_EQ(state.status, StatusNoNewPosition);
  replay.Feed("$GPRMC,123519,A,4130.000,S,07115.000,W,4.5,084.4,,003.1,W*69", state);
  EXPECT_EQ(state.status, StatusInvalidGpsDate);
  // Neither the lost fix nor the empty date counts as malformed.
  EXPECT_EQ(replay.malformed(), 0);
}

// 6 knots for 60 one-second steps covers 0.1 nautical mile, and a mile of latitude is 1/60 degree,
// so latitude rises by 0.1/60 while longitude stays put.
TEST(VesselScript, SteersTheScriptedCourseAndTowsTheNetBehind) {
  nautrec::ScriptSettings settings;
  settings.startLat = 62.0;
  settings.startLon = 5.0;
  settings.heading = 0;
  settings.speedKnots = 6;  // a tenth of a mile a minute
  settings.changes = {{60, 90, -1}};
  settings.bottomDepth = 300;
  settings.netHeight = 10;
  settings.wireOut = 500;
  nautrec::VesselScript script(settings);
  for (int i = 0; i < 60; ++i) script.Advance(1.0);
  EXPECT_NEAR(script.state().lat, 62.0 + 0.1 / 60.0, 1e-9);
  EXPECT_NEAR(script.state().lon, 5.0, 1e-9);
  script.Advance(1.0);
  EXPECT_DOUBLE_EQ(script.state().heading, 90);
  EXPECT_GT(script.state().lon, 5.0);
  // The net follows the track: still on the northbound leg, its layback back along it.
  const double run = 61 * 6 * 1852.0 / 3600, depth = script.state().netDepth;
  const double layback = 0.98 * std::sqrt(500.0 * 500.0 - depth * depth) + 50;
  EXPECT_NEAR(script.state().mouthLon, 5.0, 1e-9);
  EXPECT_NEAR(script.state().mouthLat, 62.0 + (run - layback) / (1852.0 * 60), 1e-7);
  const double miles = (run - layback) / 1852.0;
  EXPECT_NEAR(depth, 300 + 8 * std::sin(miles * 2 * std::numbers::pi) - 10, 1e-3) << "the bed under the net, less its height";
}

TEST(VesselScript, PublishesTheSensorsPartOfTheRigAndItsFlags) {
  nautrec::ScriptSettings settings;
  settings.startLat = 60.0;
  settings.heading = 0;
  settings.speedKnots = 3;
  settings.bottomDepth = 100;
  settings.wireOut = 300;
  settings.netSpread = 60;
  settings.sweep = 50;
  settings.netLength = 40;
  // Flag windows in seconds: after 15 steps only bit 4 (stale) is set, and after 35 only bit 5 (no
  // reading).
  settings.stale = {10, 20};
  settings.noReading = {30, 40};
  // metresEast is half of metresNorth because the cosine of latitude 60 is 0.5.
  const double metresNorth = 1852.0 * 60, metresEast = metresNorth * 0.5;
  const struct {
    const char* name;
    nautrec::NetSensor sensor;
    double east, north;  // metres from the mouth
  } cases[] = {
      {"head line", nautrec::NetSensor::HeadLine, 0, 0},
      {"port door", nautrec::NetSensor::PortDoor, -30, 40},
      {"starboard door", nautrec::NetSensor::StarboardDoor, 30, 40},
      {"both doors", nautrec::NetSensor::BothDoors, -30, 40},
      {"cod end", nautrec::NetSensor::CodEnd, 0, -40},
  };
  // Each sensor kind gets a fresh script; the doors are expected 30 m either side of the mouth and
  // 40 m north of it, and the cod end 40 m south.
  for (const auto& c : cases) {
    settings.netSensor = c.sensor;
    nautrec::VesselScript script(settings);
    for (int i = 0; i < 15; ++i) script.Advance(1.0);
    const nautrec::VesselState& state = script.state();
    EXPECT_TRUE(state.netPositionSensor) << c.name;
    EXPECT_NEAR((state.netLon - state.mouthLon) * metresEast, c.east, 0.01) << c.name;
    EXPECT_NEAR((state.netLat - state.mouthLat) * metresNorth, c.north, 0.01) << c.name;
    // With both doors, the first position is the port door and the second lies 30 m east of the
    // mouth.
    if (c.sensor == nautrec::NetSensor::BothDoors) {
      EXPECT_NEAR((state.netSecondLon - state.mouthLon) * metresEast, 30, 0.01);
    }
    EXPECT_EQ(state.netFlags, 1 << 4) << c.name << " stale from 10 to 20 s";
    for (int i = 0; i < 20; ++i) script.Advance(1.0);
    EXPECT_EQ(script.state().netFlags, 1 << 5) << c.name << " no reading from 30 to 40 s";
  }
}

TEST(NautrecSimProcess, DrivesTheChartsReaderAndReportsWhatItWritesBack) {
  test::IsolatedNames names;
  const std::string output = (names.runtimeDir() / "sim.out").string();
  // The sim's output goes to a file in the isolated runtime directory, so it can be printed on
  // failure and searched afterwards.
  test::ChildProcess sim("nautrec-sim", {"--lat", "61.5", "--lon", "4.5", "--heading", "0", "--speed", "30", "--rate", "20"}, output);

  TShipData ship;
  double lat = 0, lon = 0;
  uint16_t status = 0;
  // Polls every 20 ms for up to 10 s until a position can be read; if the block never appeared,
  // the assert below prints the sim's output.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!ship.ReadPosition(lat, lon, status) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(ship.VesselBlockOpen()) << sim.Output();
  const double firstLat = lat;
  // Latitude may have moved a little before the first read, but heading 0 keeps longitude exact.
  EXPECT_NEAR(firstLat, 61.5, 0.01);
  EXPECT_NEAR(lon, 4.5, 1e-9);

  // At 30 knots, 600 ms moves the ship about 9 m north, enough to raise the latitude.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  ASSERT_TRUE(ship.ReadPosition(lat, lon, status));
  EXPECT_GT(lat, firstLat);  // steaming north

  ASSERT_TRUE(ship.WriteChannel(16, 1));
  TNetSensorRecord net{};
  net.Latitude = 61.25;
  net.Longitude = 4.75;
  ASSERT_TRUE(ship.WriteNetPosition(net));
  // Gives the sim time to see both writes before it is stopped; Stop must return exit status 0.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(sim.Stop(), 0);

  const std::string report = test::ChildProcess::ReadFile(output);
  EXPECT_NE(report.find("chart: logging suspended (channel 16 = 1)"), std::string::npos) << report;
  // 61.25 and 4.75 are reported as 15.000 and 45.000 minutes.
  EXPECT_NE(report.find("chart: net position 61\u00BA 15.000'N 4\u00BA 45.000'E"), std::string::npos) << report;
  EXPECT_NE(report.find("nautrec-sim: blocks removed"), std::string::npos) << report;
  // And the names are gone.
  TShipData after;
  EXPECT_FALSE(after.VesselBlockOpen());
}

}  // namespace
}  // namespace velmara
