// Boat track lines in the running chart, with the logging program simulated on a steady run and a
// database of the chart's own: the track grows while "Track Boat" is ticked, is saved when the
// question is answered Yes and comes back after a restart; a close mid-track keeps every point; a
// kill mid-track loses none that were drawn; and a track at its limit runs on green at a constant
// length once "1. Continue Tracking" is chosen.

#include "marks/DataModule.h"
#include "marks/DatabaseSettings.h"
#include "platform/MessagePort.h"
#include "platform/Registry.h"
#include "tests/e2e/ProgramDriver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

namespace velmara::test {
namespace {

QString State() { return ReportedState(); }
double Value(const QString& state, const char* key) { return StateNumber(state, key); }

// A stored track in a state line: key, view pixel and node count of the first mark of type 101.
struct TShownTrack {
  int key = -1, nodes = 0;
  int x = -1, y = -1;
};
TShownTrack StoredTrack(const QString& state) {
  static const QRegularExpression item(R"((\d+):101:[^:]*:[^:]*:[^:]*:[^:]*:(\d+):(-?\d+):(-?\d+):)");
  const QRegularExpressionMatch m = item.match(state);
  if (!m.hasMatch()) return {};
  return {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
}

class TrackLines : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
    ASSERT_TRUE(folder.isValid());
    QDir().mkpath("e2e-screenshots");
    environment = ProgramEnvironment();
    environment.insert("VELMARA_SHM_PREFIX", QString("e2e-tracks-%1-").arg(QCoreApplication::applicationPid()));
    database = UseOwnDatabase(environment, folder.path());
    simulator.setProcessEnvironment(environment);
    simulator.start(QDir::current().absoluteFilePath("nautrec-sim"),
                    {"--lat", "-41.25", "--lon", "174.40", "--heading", "90", "--speed", "20", "--status", "16", "--quiet", "--replace"});
    ASSERT_TRUE(simulator.waitForStarted(10000));
  }
  void TearDown() override {
    if (program && program->state() != QProcess::NotRunning) {
      program->kill();
      program->waitForFinished(10000);
    }
    simulator.terminate();
    simulator.waitForFinished(5000);
  }
  // A setting of the Setup key, before the program starts.
  void Setting(const char* name, int value) {
    platform::TRegistry registry((folder.path() + "/config/KVT/Velmara.ini").toStdString());
    ASSERT_TRUE(registry.OpenKey(std::string(platform::kVelmaraKey) + "\\Setup", true));
    registry.WriteInteger(name, value);
  }
  // Starts the chart and lets it follow the vessel.
  void Start() {
    program = std::make_unique<QProcess>();
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(QProcess::ForwardedChannels);
    program->start(QDir::current().absoluteFilePath("velmara"), {});
    ASSERT_TRUE(program->waitForStarted(10000));
    ASSERT_TRUE(WaitFor([] { return platform::FindWindow("TView3Dfrm"); }, 90000)) << "no main window";
    Pause(2000);
    ASSERT_TRUE(PressControl("chkFollow"));
    ASSERT_TRUE(WaitFor([] { return Value(State(), "follow") == 1 && std::abs(Value(State(), "lat") + 41.25) < 0.02; }, 30000))
        << State().toStdString();
  }
  // Waits until the state line passes `ready`; the last line read.
  QString StateWhen(const std::function<bool(const QString&)>& ready, int milliseconds = 30000) {
    QString state;
    WaitFor([&] { return ready(state = State()); }, milliseconds);
    return state;
  }
  void Close() {
    ASSERT_TRUE(platform::PostMessage("TView3Dfrm", {0x0010, 0, 0}));
  }
  void Shot(const char* name) { Screen().save(QString("e2e-screenshots/%1.png").arg(name)); }
  // The stored tracks and their node counts, read once the program is gone.
  std::vector<std::pair<TMarkRecord, std::size_t>> Stored() {
    TS3DDataModule data(EmbeddedDatabaseSettings(database.toStdString()));
    std::vector<TMarkRecord> rows;
    EXPECT_TRUE(data.ReadMarkRecords(rows)) << data.LastError();
    std::vector<std::pair<TMarkRecord, std::size_t>> tracks;
    for (const TMarkRecord& row : rows)
      if (row.MarkType == 101) tracks.emplace_back(row, data.ReadLineNodes(row.Key).size());
    return tracks;
  }

  QTemporaryDir folder;
  QProcessEnvironment environment;
  QString database;
  QProcess simulator;
  std::unique_ptr<QProcess> program;
};

TEST_F(TrackLines, ABoatTrackGrowsIsSavedAndIsShownAgainAfterARestart) {
  Start();
  ASSERT_TRUE(PressControl("actTrackBoat"));
  const QString growing = StateWhen([](const QString& s) { return Value(s, "boatTrack") >= 6; });
  ASSERT_GE(Value(growing, "boatTrack"), 6) << growing.toStdString();
  EXPECT_EQ(Value(growing, "boatState"), 2);
  Shot("track-boat-growing");
  const double later = Value(StateWhen([&](const QString& s) { return Value(s, "boatTrack") >= Value(growing, "boatTrack") + 3; }), "boatTrack");
  EXPECT_GE(later, Value(growing, "boatTrack") + 3) << "the track grows";

  // Unticked, the question is answered Yes: saved, listed and shown as a stored track.
  ASSERT_TRUE(PressControl("actTrackBoat"));
  Pause(1000);
  ASSERT_TRUE(PressInDialog("Yes"));
  const QString saved = StateWhen([](const QString& s) { return Value(s, "boatState") == 0 && StoredTrack(s).key > 0; });
  const TShownTrack shown = StoredTrack(saved);
  ASSERT_GT(shown.key, 0) << saved.toStdString();
  EXPECT_EQ(Value(saved, "boatTrack"), 0) << "the live line is gone";
  EXPECT_EQ(StateWord(saved, "boatAction"), "10") << "enabled, unticked";
  Pause(1500);
  Shot("track-boat-saved");
  Close();
  ASSERT_TRUE(program->waitForFinished(60000));
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_GE(stored[0].second, static_cast<std::size_t>(later));
  EXPECT_EQ(stored[0].first.Desc, "Boat Track");

  // Restarted: the stored track is shown with its nodes and can be selected.
  Start();
  const QString back = StateWhen([](const QString& s) { return StoredTrack(s).key > 0; });
  const TShownTrack again = StoredTrack(back);
  ASSERT_EQ(again.key, stored[0].first.Key) << back.toStdString();
  EXPECT_EQ(static_cast<std::size_t>(again.nodes), stored[0].second + 1) << "its start and every stored node";
  Pause(2000);
  const TShownTrack now = StoredTrack(State());
  ASSERT_TRUE(ClickInView(now.x, now.y));
  const QString selected = StateWhen([&](const QString& s) { return Value(s, "selected") == again.key; }, 10000);
  EXPECT_EQ(Value(selected, "selected"), again.key) << "the track start at " << now.x << "," << now.y << ": " << selected.toStdString();
  Pause(1000);
  Shot("track-boat-restarted-selected");
  Close();
  ASSERT_TRUE(program->waitForFinished(60000));
}

TEST_F(TrackLines, AClosingAnsweredYesKeepsEveryPoint) {
  Start();
  ASSERT_TRUE(PressControl("actTrackBoat"));
  const QString running = StateWhen([](const QString& s) { return Value(s, "boatPoints") >= 5; });
  ASSERT_GE(Value(running, "boatPoints"), 5);
  Close();
  Pause(1000);
  ASSERT_TRUE(PressInDialog("Yes"));
  ASSERT_TRUE(program->waitForFinished(60000));
  EXPECT_EQ(program->exitCode(), 0);
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_GE(stored[0].second, static_cast<std::size_t>(Value(running, "boatPoints")));
}

TEST_F(TrackLines, AKilledProgramLosesNoDrawnPointAndShowsTheTrackAtTheNextStart) {
  Start();
  ASSERT_TRUE(PressControl("actTrackBoat"));
  const QString running = StateWhen([](const QString& s) { return Value(s, "boatTrack") >= 5; });
  const double drawn = Value(running, "boatTrack");
  ASSERT_GE(drawn, 5);
  ::kill(static_cast<pid_t>(program->processId()), SIGKILL);
  ASSERT_TRUE(program->waitForFinished(10000));
  EXPECT_TRUE(Stored().empty()) << "nothing saved before the restart";

  Start();
  const QString back = StateWhen([](const QString& s) { return StoredTrack(s).key > 0; });
  ASSERT_GT(StoredTrack(back).key, 0) << back.toStdString();
  Pause(1500);
  Shot("track-boat-recovered");
  Close();
  ASSERT_TRUE(program->waitForFinished(60000));
  const auto stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_GE(stored[0].second, static_cast<std::size_t>(drawn));
}

TEST_F(TrackLines, AtTheLimitContinuingTurnsTheLineGreenAtAConstantLength) {
  Setting("TrackMaxPoints", 6);
  Start();
  ASSERT_TRUE(PressControl("actTrackBoat"));
  ASSERT_GE(Value(StateWhen([](const QString& s) { return Value(s, "boatTrack") >= 6; }), "boatTrack"), 6);
  Pause(2500);
  Shot("track-boat-limit-dialog");
  ASSERT_TRUE(PressInDialog("1. Continue Tracking"));
  const QString green = StateWhen([](const QString& s) { return Value(s, "boatGreen") == 1; });
  EXPECT_EQ(Value(green, "boatGreen"), 1) << green.toStdString();
  for (int i = 0; i < 4; ++i) {
    Pause(1500);
    const QString s = State();
    EXPECT_EQ(Value(s, "boatTrack"), 6) << s.toStdString();
    EXPECT_EQ(Value(s, "boatPoints"), 6);
    EXPECT_EQ(Value(s, "boatGreen"), 1);
  }
  Shot("track-boat-limit-green");
  Close();
  Pause(1000);
  ASSERT_TRUE(PressInDialog("No"));
  ASSERT_TRUE(program->waitForFinished(60000));
  EXPECT_TRUE(Stored().empty());
}

}  // namespace
}  // namespace velmara::test
