// The chart of the skipper's own waters, driven as he would: a relief grid of a real place (off
// Peterhead, written by GDAL here) imported with velmara-import, "Own soundings and relief" chosen
// beside the map resolution, "Goto Location" there: the chart shows that relief (the model depth
// at the boat is the grid's, the view is not flat). Then the logger stores a run over a bank the
// relief does not have, and after "Refresh Terrain" the bank is in the chart along the track.
// Screenshots of each go to e2e-screenshots/.

#include "app/view/ControlCommands.h"
#include "platform/MessagePort.h"
#include "tests/e2e/NmeaSentences.h"
#include "tests/e2e/ProgramDriver.h"
#include "tests/e2e/UdpLogger.h"
#include "tests/relief/SyntheticGrids.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>

namespace {

using velmara::test::Sentence;
using velmara::test::WaitFor;

constexpr double PlaceLat = 57.45, PlaceLon = -1.60;  // off Peterhead
constexpr double BankMetres = 12.0;                   // the bank stands this high over the relief

QString State() { return velmara::test::ReportedState(); }
double Value(const QString& state, const char* key) { return velmara::test::StateNumber(state, key); }

// Depth in metres, positive down, of the relief the test imports.
double ReliefDepth(double lat, double lon) { return -velmara::test::AnalyticBed(lat, lon); }

QImage Shot(const char* name) {
  velmara::test::Pause(1500);
  QImage image = velmara::test::Screen();
  image.save(QString("e2e-screenshots/own-chart-%1.png").arg(name));
  return image;
}

// A run due east along the parallel into the place, over the bank: a few metres every tick, then
// lying at the place.
struct TBankRun {
  double lat = PlaceLat, lon = PlaceLon - 0.005;
  QByteArray Step() {
    lon = std::min(lon + 0.00005, PlaceLon);
    const QString position = velmara::test::PositionFields(lat, lon);
    const double depth = ReliefDepth(lat, lon) - BankMetres;
    return Sentence("GPRMC,120000,A," + position + ",6.0,090.0,131226,,") +
           Sentence("GPGGA,120000," + position + ",2,09,0.8,3.0,M,20.0,M,,") + Sentence("HEHDT,090.0,T") +
           Sentence(QString("SDDPT,%1,0.0").arg(depth, 0, 'f', 2)) + Sentence("GPZDA,120000,13,12,2026,00,00");
  }
};

TEST(OwnChart, ImportedReliefThenTheBoatsOwnSoundingsDrawTheChart) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
  QDir().mkpath("e2e-screenshots");
  QTemporaryDir folder;
  QProcessEnvironment environment = velmara::test::ProgramEnvironment();
  const QString prefix = QString("e2e-ownchart-%1-").arg(QCoreApplication::applicationPid());
  environment.insert("VELMARA_SHM_PREFIX", prefix);
  qputenv("VELMARA_SHM_PREFIX", prefix.toLatin1());
  velmara::test::UseOwnDatabase(environment, folder.path());

  // The skipper's download: a grid of 0.002 degree pixels around the place, heights positive up.
  velmara::test::TSyntheticGrid grid;
  grid.West = PlaceLon - 0.1;
  grid.North = PlaceLat + 0.05;
  grid.Step = 0.002;
  grid.Width = 100;
  grid.Height = 50;
  const QString relief = QDir(folder.path()).absoluteFilePath("peterhead.tif");
  ASSERT_EQ(velmara::test::WriteSyntheticGrid(relief.toStdString(), "GTiff", grid), "");
  QProcess import;
  import.setProcessEnvironment(environment);
  import.setProcessChannelMode(QProcess::ForwardedChannels);
  import.start(QDir::current().absoluteFilePath("velmara-import"), {"--heights-up", relief});
  ASSERT_TRUE(import.waitForFinished(30000));
  ASSERT_EQ(import.exitCode(), 0) << "velmara-import did not register the grid";

  velmara::test::RunningChart chart(environment);
  ASSERT_TRUE(chart.Started()) << "no main window";

  // "Own soundings and relief": the start position is nowhere near the grid, so a flat bed, said so.
  ASSERT_TRUE(velmara::test::PressControl("cbxChartSource", 1));
  ASSERT_TRUE(WaitFor([] { return velmara::test::StateWord(State(), "source") == "own" && Value(State(), "produced") >= 1; }, 60000));
  const QString nowhere = State();
  EXPECT_EQ(Value(nowhere, "covered"), 0) << nowhere.toStdString();
  EXPECT_TRUE(velmara::test::StateWord(nowhere, "sourceText").contains("flat_bed_at_20_m")) << nowhere.toStdString();
  EXPECT_NEAR(Value(nowhere, "modelDepth"), 20.0, 0.2);
  const int flatColours = velmara::test::ColoursInCentre(Shot("flat-bed"));

  // Goto Location off Peterhead: the imported relief, the model depth at the boat the grid's.
  ASSERT_TRUE(velmara::platform::PostMessage(
      "TView3Dfrm", {velmara::SetPositionMessage, std::llround(PlaceLat * 1e6), std::llround(PlaceLon * 1e6)}));
  ASSERT_TRUE(velmara::test::PressControl("btnAcceptPos"));
  ASSERT_TRUE(WaitFor([] { return Value(State(), "covered") == 1; }, 60000)) << State().toStdString();
  velmara::test::Pause(3000);
  const QString there = State();
  EXPECT_NEAR(Value(there, "lat"), PlaceLat, 0.001);
  EXPECT_NEAR(Value(there, "lon"), PlaceLon, 0.001);
  EXPECT_EQ(Value(there, "background"), 1024 * 1024) << "every cell from the grid";
  const double reliefDepth = ReliefDepth(PlaceLat, PlaceLon);
  EXPECT_NEAR(Value(there, "modelDepth"), reliefDepth, 0.5) << there.toStdString();
  const int reliefColours = velmara::test::ColoursInCentre(Shot("relief"));
  EXPECT_GT(reliefColours, 2 * flatColours) << "the palette spread over the relief's depths, not one colour: " << flatColours << " then " << reliefColours;

  // The logger stores a run over the bank; "Refresh Terrain" draws it in.
  velmara::test::UdpLogger instrumentsLogger(environment);
  ASSERT_TRUE(instrumentsLogger.Started());
  QProcess& logger = instrumentsLogger.Process();
  TBankRun run;
  QTimer instruments;
  QObject::connect(&instruments, &QTimer::timeout, [&] { instrumentsLogger.Send(run.Step()); });
  instruments.start(200);
  velmara::test::Pause(25000);  // 100 ticks to the place, then lying there
  instruments.stop();
  velmara::test::Pause(2000);  // the last second stored

  ASSERT_TRUE(velmara::test::PressControl("actRefresh"));
  ASSERT_TRUE(WaitFor([] { return Value(State(), "soundings") > 0; }, 60000)) << State().toStdString();
  velmara::test::Pause(3000);
  const QString banked = State();
  EXPECT_GE(Value(banked, "soundings"), 50) << banked.toStdString();
  EXPECT_NEAR(Value(banked, "modelDepth"), reliefDepth - BankMetres, 0.6) << "the bank under the boat: " << banked.toStdString();
  Shot("bank");

  logger.terminate();
  EXPECT_TRUE(logger.waitForFinished(15000));
}

}  // namespace
