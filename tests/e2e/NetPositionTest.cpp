// The trawl where it really is: the logging program's simulator tows a net over sample scene 1
// (3 kn on 60°, 200 m of wire, the net 3 m off the bed) and prints where its mouth is; the chart
// follows the vessel and places the net from a door sensor's position (stale and missing
// readings coloured), from the terrain (Matchnet), or from the wire out while the skipper steers.

#include "platform/MessagePort.h"
#include "tests/e2e/ProgramDriver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>

#include <cmath>
#include <optional>

namespace {

namespace vt = velmara::test;

QString State() { return vt::ReportedState(); }
double Value(const QString& state, const char* key) { return vt::StateNumber(state, key); }
void Shot(const char* name) { vt::SaveScreen(name, 1000); }

// True metres between two positions a few hundred metres apart.
double Metres(double lat1, double lon1, double lat2, double lon2) {
  const double north = (lat2 - lat1) * 1852.0 * 60, east = (lon2 - lon1) * 1852.0 * 60 * std::cos(lat1 * M_PI / 180);
  return std::hypot(north, east);
}

// The simulator on scene 1's bed, its output kept.
class Simulator {
public:
  Simulator(const QProcessEnvironment& environment, const QStringList& extra) {
    process_.setProcessEnvironment(environment);
    QStringList arguments{"--lat", "-41.216666", "--lon", "174.32416666", "--heading", "60", "--speed", "3", "--wire-out", "200",
                          "--net-height", "3", "--net-spread", "60", "--sweep", "50", "--seabed", "data/myIS2nmRaster.dat", "--inshore",
                          "--map-resolution", "1", "--rate", "2", "--quiet", "--replace"};
    process_.start(QDir::current().absoluteFilePath("nautrec-sim"), arguments + extra);
  }
  ~Simulator() {
    process_.terminate();
    process_.waitForFinished(5000);
  }
  bool Started() { return process_.waitForStarted(10000); }
  // Everything it said so far.
  const QByteArray& Said() {
    said_ += process_.readAllStandardOutput();
    return said_;
  }
  // The net's true place at the last update.
  struct Net {
    double lat = 0, lon = 0;
  };
  std::optional<Net> TrueNet() {
    const QByteArray& said = Said();
    const int at = said.lastIndexOf("sim: net ");
    if (at < 0) return std::nullopt;
    const QList<QByteArray> words = said.mid(at, said.indexOf('\n', at) - at).split(' ');
    if (words.size() < 4) return std::nullopt;
    return Net{words[2].toDouble(), words[3].toDouble()};
  }
  // The net's true place at the update that published this sensor position: the truth at the
  // time of the reading the chart used, whichever update that was.
  std::optional<Net> TrueNetWhenSensorAt(double lat, double lon) {
    for (const QByteArray& line : Said().split('\n')) {
      const QList<QByteArray> words = line.split(' ');
      if (words.size() < 9 || !line.startsWith("sim: net ") || words[6] != "sensor") continue;
      if (std::abs(words[7].toDouble() - lat) < 1e-7 && std::abs(words[8].toDouble() - lon) < 1e-7)
        return Net{words[2].toDouble(), words[3].toDouble()};
    }
    return std::nullopt;
  }

private:
  QProcess process_;
  QByteArray said_;
};

QProcessEnvironment Environment(const char* name) {
  QProcessEnvironment environment = vt::ProgramEnvironment();
  environment.insert("VELMARA_SHM_PREFIX", QString("e2e-%1-%2-").arg(name).arg(QCoreApplication::applicationPid()));
  return environment;
}

// "Net Details" with a bottom trawl: the option, the rig, the sensor button if any, applied.
void ApplyNet(int option, const char* sensorButton) {
  ASSERT_TRUE(vt::PressControl("btnNetOut"));
  vt::Pause(1000);
  ASSERT_TRUE(vt::PressInDialog("NettypeCBox", 1));
  ASSERT_TRUE(vt::PressInDialog("cbxNetOpt", option));
  if (sensorButton) {
    ASSERT_TRUE(vt::PressInDialog(sensorButton));
  }
  const std::pair<const char*, int> values[] = {{"SweepEdit", 50}, {"NetLength", 40}, {"edtOpening", 5}, {"edtSpread", 60}};
  for (const auto& [name, value] : values) ASSERT_TRUE(vt::SetValue(name, value)) << name;
  if (option <= 1) {
    ASSERT_TRUE(vt::SetValue("WireEdit", 200));
  }
  ASSERT_TRUE(vt::PressInDialog("applyBtn"));
}

void FollowTheVessel() {
  ASSERT_TRUE(vt::PressControl("chkFollow"));
  ASSERT_TRUE(vt::WaitFor([] { return Value(State(), "follow") == 1; }, 30000)) << State().toStdString();
  vt::Pause(3000);
}

TEST(NetPosition, ADoorSensorPlacesTheNetAndItsReadingsColourIt) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
  QDir().mkpath("e2e-screenshots");
  const QProcessEnvironment environment = Environment("netsensor");
  Simulator simulator(environment, {"--net-sensor", "port-door", "--stale", "40-46", "--no-reading", "60-66"});
  ASSERT_TRUE(simulator.Started());
  vt::RunningChart chart(environment);
  ASSERT_TRUE(chart.Started()) << "no main window";
  FollowTheVessel();
  ApplyNet(2, "PortRBtn");  // "ITI", the port door's position
  ASSERT_TRUE(vt::WaitFor([] { return Value(State(), "netShown") == 1 && Value(State(), "netLat") != 0; }, 15000)) << State().toStdString();
  // Within a cell (5 m of the chart's plane, fewer true metres) of the mouth, reading by reading,
  // each against where the mouth was when the sensor position the chart read was published.
  const double cell = 5 * std::cos(41.2167 * M_PI / 180);
  for (int k = 0; k < 10; ++k) {
    const QString state = State();
    // The simulator prints an update just after it publishes it.
    std::optional<Simulator::Net> truth;
    vt::WaitFor([&] { return (truth = simulator.TrueNetWhenSensorAt(Value(state, "netReadLat"), Value(state, "netReadLon"))).has_value(); },
                2000);
    ASSERT_TRUE(truth) << "no update published the reading: " << state.toStdString();
    EXPECT_LE(Metres(truth->lat, truth->lon, Value(state, "netLat"), Value(state, "netLon")), cell) << state.toStdString();
    EXPECT_TRUE(state.contains("netColour=normal")) << state.toStdString();
    vt::Pause(700);
  }
  Shot("net-sensor-port-door");
  EXPECT_TRUE(vt::WaitFor([] { return State().contains("netColour=failed"); }, 40000)) << "stale: " << State().toStdString();
  EXPECT_TRUE(vt::WaitFor([] { return State().contains("netColour=blue") && State().contains("netDepthLine=No|reading"); }, 40000))
      << "no reading: " << State().toStdString();
  Shot("net-sensor-no-reading");
  EXPECT_TRUE(chart.Close());
}

TEST(NetPosition, MatchnetFindsTheNetOnTheTerrainAndWritesItBack) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
  QDir().mkpath("e2e-screenshots");
  const QProcessEnvironment environment = Environment("matchnet");
  // In shallow water with a long wire the match looks at the wire's near reach: the net lies there.
  Simulator simulator(environment, {"--layback-factor", "0.76"});
  ASSERT_TRUE(simulator.Started());
  vt::RunningChart chart(environment);
  ASSERT_TRUE(chart.Started()) << "no main window";
  FollowTheVessel();
  ApplyNet(1, nullptr);
  ASSERT_TRUE(vt::WaitFor([] { return Value(State(), "netShown") == 1; }, 15000)) << State().toStdString();
  vt::Pause(90000);
  Shot("net-matchnet");
  const double cell = 5 * std::cos(41.2167 * M_PI / 180);
  const double allowed = std::max(2 * cell, 0.05 * (0.76 * 198 + 50));
  for (int k = 0; k < 10; ++k) {
    const QString state = State();
    const std::optional<Simulator::Net> truth = simulator.TrueNet();
    ASSERT_TRUE(truth);
    EXPECT_LE(Metres(truth->lat, truth->lon, Value(state, "netLat"), Value(state, "netLon")), allowed) << state.toStdString();
    EXPECT_FALSE(state.contains("netColour=failed")) << state.toStdString();
    EXPECT_EQ(Value(state, "searchArea"), 1) << state.toStdString();
    vt::Pause(1000);
  }
  EXPECT_TRUE(simulator.Said().contains("chart: net position")) << "the chart writes the net's position back";
  // The position boxes went with the vessel (0.04' north of the start by now), not stayed where
  // "Follow Boat" was ticked.
  const QString now = State();
  const QStringList box = vt::StateWord(now, "boxLat").split('|');
  ASSERT_EQ(box.size(), 3) << now.toStdString();
  EXPECT_NEAR((box[0].toDouble() + box[1].toDouble() / 60) * (box[2] == "S" ? -1 : 1), Value(now, "lat"), 0.0003) << now.toStdString();
  // The trawl seen from behind it.
  ASSERT_TRUE(vt::PressControl("btnCameras"));
  vt::Pause(500);
  ASSERT_TRUE(vt::PressInDialog("SpeedButton5"));
  EXPECT_TRUE(vt::WaitFor([] { return Value(State(), "camera") == 5; }, 5000)) << State().toStdString();
  Shot("net-behind");
  EXPECT_TRUE(chart.Close());
}

TEST(NetPosition, TheVirtualNetFollowsTheSteeredBoatAndCancelClearsIt) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
  QDir().mkpath("e2e-screenshots");
  const QProcessEnvironment environment = Environment("virtualnet");
  Simulator simulator(environment, {"--speed", "0", "--no-net"});
  ASSERT_TRUE(simulator.Started());
  vt::RunningChart chart(environment);
  ASSERT_TRUE(chart.Started()) << "no main window";
  ApplyNet(0, nullptr);
  ASSERT_TRUE(vt::WaitFor([] { return Value(State(), "netShown") == 1 && Value(State(), "netLat") != 0; }, 15000)) << State().toStdString();
  // Steered ahead with another camera than the sky's: the net comes after the boat.
  ASSERT_TRUE(vt::PressControl("RoamCamera1"));
  ASSERT_TRUE(vt::HoldKeys({Qt::Key_Shift, Qt::Key_Up}, 2500));
  vt::Pause(1500);
  const QString state = State();
  const double depth = Value(state, "netDepth");
  const double expected = 50 + 0.9 * std::sqrt(200.0 * 200.0 - depth * depth);
  const double behind = Metres(Value(state, "lat"), Value(state, "lon"), Value(state, "netLat"), Value(state, "netLon"));
  EXPECT_NEAR(behind, expected, 0.05 * expected) << state.toStdString();
  EXPECT_TRUE(vt::WaitFor([&] { return simulator.Said().contains("chart: net position 41"); }, 5000)) << "written to the logging program";
  Shot("net-virtual");
  ASSERT_TRUE(vt::PressControl("btnNetOut"));
  vt::Pause(500);
  ASSERT_TRUE(vt::PressInDialog("CancelBtn"));
  EXPECT_TRUE(vt::WaitFor([&] { return simulator.Said().contains("chart: net position 0"); }, 10000)) << simulator.Said().toStdString();
  EXPECT_TRUE(chart.Close());
}

}  // namespace
