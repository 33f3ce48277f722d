// The chart on the boat's own instruments: velmara-logger hears a GPS, a gyro and an echo sounder
// on the wheelhouse network (their sentences played here along a run over the start ground), the
// chart follows the boat with its lamps lit, "Record Data" switches the sounding store, and after
// the run the store holds the soundings along the track, and none from while it was switched off.

#include "link/ShipDataX.h"
#include "marks/DatabaseSettings.h"
#include "marks/SoundingStore.h"
#include "platform/MessagePort.h"
#include "tests/e2e/NmeaSentences.h"
#include "tests/e2e/ProgramDriver.h"
#include "tests/e2e/UdpLogger.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

using velmara::test::Sentence;
using velmara::test::WaitFor;

double Value(const QString& state, const char* key) { return velmara::test::StateNumber(state, key); }
QString State() { return velmara::test::ReportedState(); }

// A boat steaming north-east over the start ground, at a run's pace: a few metres every tick.
struct TRun {
  double lat = -41.25, lon = 174.40;
  void Step() {
    lat += 0.00004;
    lon += 0.00005;
  }
  QByteArray Sentences() const {
    const QString position = velmara::test::PositionFields(lat, lon);
    return Sentence("GPRMC,120000,A," + position + ",8.0,045.0,131226,,") +
           Sentence("GPGGA,120000," + position + ",2,09,0.8,3.0,M,20.0,M,,") + Sentence("HEHDT,045.0,T") +
           Sentence(QString("SDDPT,%1,0.5").arg(30.0 + 5.0 * std::sin(lat * 2000), 0, 'f', 1)) +
           Sentence("GPZDA,120000,13,12,2026,00,00");
  }
};

TEST(OwnInstruments, TheChartFollowsTheLoggerAndRecordDataSwitchesTheStore) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
  QDir().mkpath("e2e-screenshots");
  QTemporaryDir folder;
  QProcessEnvironment environment = velmara::test::ProgramEnvironment();
  const QString prefix = QString("e2e-own-%1-").arg(QCoreApplication::applicationPid());
  environment.insert("VELMARA_SHM_PREFIX", prefix);
  qputenv("VELMARA_SHM_PREFIX", prefix.toLatin1());
  const QString database = velmara::test::UseOwnDatabase(environment, folder.path());

  velmara::test::UdpLogger instrumentsLogger(environment);
  ASSERT_TRUE(instrumentsLogger.Started());
  QProcess& logger = instrumentsLogger.Process();

  TRun run;
  QTimer instruments;
  QObject::connect(&instruments, &QTimer::timeout, [&] {
    run.Step();
    instrumentsLogger.Send(run.Sentences());
  });
  instruments.start(200);

  QProcess program;
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(QDir::current().absoluteFilePath("velmara"), {"--chart"});
  ASSERT_TRUE(program.waitForStarted(10000));
  ASSERT_TRUE(WaitFor([] { return velmara::platform::FindWindow("TView3Dfrm"); }, 90000)) << "no main window";

  ASSERT_TRUE(velmara::test::PressControl("chkFollow"));
  ASSERT_TRUE(WaitFor([&] { return std::abs(Value(State(), "lat") - run.lat) < 0.001; }, 30000))
      << "the chart did not go to the boat: " << State().toStdString();
  velmara::test::Pause(3000);
  const QString following = State();
  EXPECT_NEAR(Value(following, "lat"), run.lat, 0.001) << "it keeps following";
  EXPECT_NEAR(Value(following, "lon"), run.lon, 0.001);
  EXPECT_EQ(Value(following, "nautrec"), 1) << "our logger lights the logging lamp: " << following.toStdString();
  EXPECT_EQ(Value(following, "gps"), 1);
  EXPECT_EQ(Value(following, "depth"), 1);
  EXPECT_NEAR(Value(following, "heading"), 45.0, 0.5) << "the heading is the gyro's";
  QGuiApplication::primaryScreen()->grabWindow(0).toImage().save("e2e-screenshots/own-instruments.png");

  // "Record Data" as the skipper leaves it: ticked is logging on. Off for a while, then on again.
  velmara::TShipData ship;
  auto loggingSwitch = [&ship] {
    velmara::TDataRec record;
    return ship.ReadStatusRecord(record) ? record.LoggingSwitch : -1;
  };
  auto pressUntil = [&](int wanted) {
    for (int presses = 0; presses < 2 && loggingSwitch() != wanted; ++presses) {
      velmara::test::PressControl("chkRecordData");
      WaitFor([&] { return loggingSwitch() == wanted; }, 5000);
    }
    return loggingSwitch() == wanted;
  };
  ASSERT_TRUE(pressUntil(1)) << "Record Data did not switch logging off";
  velmara::test::Pause(1500);  // soundings on their way before the switch are stored still
  const double offFrom = run.lat;
  velmara::test::Pause(4000);
  const double offTo = run.lat;
  ASSERT_TRUE(pressUntil(0)) << "Record Data did not switch logging on";
  velmara::test::Pause(4000);

  ASSERT_TRUE(velmara::platform::PostMessage("TView3Dfrm", {0x0010, 0, 0}));
  EXPECT_TRUE(program.waitForFinished(30000));
  // The logger goes on storing after the chart has closed, and ends cleanly afterwards.
  const double chartClosedAt = run.lat;
  velmara::test::Pause(4000);
  const double lastLat = run.lat;
  instruments.stop();
  logger.terminate();
  ASSERT_TRUE(logger.waitForFinished(10000));
  EXPECT_EQ(logger.exitCode(), 0);

  velmara::TSoundingStore store(velmara::EmbeddedDatabaseSettings(database.toStdString()));
  const auto track = store.Read({-41.26, 174.39, lastLat + 0.001, 174.50});
  ASSERT_TRUE(track) << store.LastError();
  EXPECT_GE(track->size(), 25u) << "five soundings a second while recording";
  int whileOff = 0;
  for (const velmara::TStoredSounding& s : *track) {
    // Along the track: the transducer is where the GPS is (no offset set) at the fed positions.
    const double onTrack = (s.Lat + 41.25) / 0.00004 - (s.Lng - 174.40) / 0.00005;
    EXPECT_NEAR(onTrack, 0.0, 0.5) << s.Lat << " " << s.Lng;
    EXPECT_GE(s.Depth, 25.0f);
    EXPECT_LE(s.Depth, 36.0f);
    if (s.Lat > offFrom && s.Lat < offTo) ++whileOff;
  }
  EXPECT_EQ(whileOff, 0) << "soundings stored while Record Data was off";
  const auto afterChart = std::count_if(track->begin(), track->end(), [&](const velmara::TStoredSounding& s) { return s.Lat > chartClosedAt; });
  EXPECT_GE(afterChart, 10) << "soundings stored after the chart closed";
}

}  // namespace
