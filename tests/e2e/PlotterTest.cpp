// The chart beside the plotter simulator, both ways. Plotter to chart: three marks (one with a
// code above 37) and a five-node line appear; a changed slot is shown anew while the unchanged one
// keeps its object, a cleared slot goes; the plotter's cursor shows while the pointer is outside
// the view, "cursor-off" hides it, a cursor off the map is ignored; "Goto Plotter" takes the chart
// to the plotter's view. Chart to plotter: a sphere flagged "Display On Plotter" reaches the
// plotter with its position, symbol, colour, name and depth, "Remove all from Plotter" takes it
// off; the pointer over the view sends the cursor, off it "cursor off"; the boat moved by the arrow
// keys sends its position; closing the chart empties its slots. Screens go to
// e2e-screenshots/plotter-*.png.

#include "tests/e2e/ProgramDriver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>

namespace {

using velmara::test::ClickInView;
using velmara::test::MarksIn;
using velmara::test::MouseInView;
using velmara::test::Pause;
using velmara::test::PressControl;
using velmara::test::PressInDialog;
using velmara::test::ReportedState;
using velmara::test::StateNumber;
using velmara::test::StateWord;
using velmara::test::WaitFor;

// The plotter simulator: commands in, what it printed out.
class Plotter {
public:
  explicit Plotter(const QProcessEnvironment& environment) {
    process_.setProcessEnvironment(environment);
    process_.start(QDir::current().absoluteFilePath("plotter-sim"), {"--replace"});
    started_ = process_.waitForStarted(10000) && Said("created");
  }
  ~Plotter() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
  }
  bool Started() const { return started_; }
  void Send(const QString& line) { process_.write((line + "\n").toUtf8()); }
  // Waits for a printed line holding `text` after what was read so far; the lines up to it.
  bool Said(const QString& text, int milliseconds = 10000) {
    return WaitFor([&] {
      out_ += QString::fromUtf8(process_.readAllStandardOutput());
      const qsizetype at = out_.indexOf(text, from_);
      if (at < 0) return false;
      last_ = out_.mid(from_, at - from_ + text.size());
      from_ = at + text.size();
      return true;
    }, milliseconds);
  }
  // The block of lines the last Said() passed over.
  const QString& Last() const { return last_; }
  void Skip() {
    out_ += QString::fromUtf8(process_.readAllStandardOutput());
    from_ = out_.size();
  }
  const QString& All() const { return out_; }
  // The chart's objects in the last block it was printed with (up to its "chart-done"); a null
  // text before any.
  QString LastChartBlock() {
    out_ += QString::fromUtf8(process_.readAllStandardOutput());
    const qsizetype end = out_.lastIndexOf("chart-done");
    if (end < 0) return {};
    const qsizetype start = out_.lastIndexOf("chart-done", end - 1);
    return out_.mid(start < 0 ? 0 : start + 10, end - (start < 0 ? 0 : start + 10));
  }

private:
  QProcess process_;
  bool started_ = false;
  QString out_, last_;
  qsizetype from_ = 0;
};

QString StateWhen(const std::function<bool(const QString&)>& ready, int milliseconds = 10000) {
  QString state;
  WaitFor([&] { return ready(state = ReportedState()); }, milliseconds);
  return state;
}

void Shot(const char* name) { velmara::test::Screen().save(QString("e2e-screenshots/plotter-%1.png").arg(name)); }

// The serial of the object shown for a plotter slot ("plotterMarkIds=1:4,2:5").
int SerialOf(const QString& state, int slot) {
  for (const QString& item : StateWord(state, "plotterMarkIds").split(','))
    if (item.section(':', 0, 0).toInt() == slot) return item.section(':', 1, 1).toInt();
  return -1;
}

TEST(Plotter, MarksLinesCursorAndPositionCrossBothWays) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
  QDir().mkpath("e2e-screenshots");
  const QString folder = QDir::current().absoluteFilePath("e2e-plotter");
  QDir(folder).removeRecursively();
  QProcessEnvironment environment = velmara::test::ProgramEnvironment();
  velmara::test::UseOwnDatabase(environment, folder);
  environment.insert("VELMARA_SHM_PREFIX", QString("e2e-plotter-%1-").arg(QCoreApplication::applicationPid()));
  Plotter plotter(environment);
  ASSERT_TRUE(plotter.Started()) << plotter.All().toStdString();
  // The pointer away from the chart to begin with.
  QCursor::setPos(QGuiApplication::primaryScreen(), 2, 2);

  auto chart = std::make_unique<velmara::test::RunningChart>(environment);
  ASSERT_TRUE(chart->Started()) << "no main window";
  QString state = ReportedState();
  const double lat = StateNumber(state, "lat"), lon = StateNumber(state, "lon");
  const int w = static_cast<int>(StateNumber(state, "viewW")), h = static_cast<int>(StateNumber(state, "viewH"));
  auto at = [&](double dLat, double dLon) { return QString("%1 %2").arg(lat + dLat, 0, 'f', 6).arg(lon + dLon, 0, 'f', 6); };

  // Plotter to chart.
  plotter.Send("mark 1 " + at(0.0005, 0.0006) + " 3 255 Reef");
  plotter.Send("mark 2 " + at(-0.0004, 0.0007) + " 41 16711680 Wreck");
  plotter.Send("mark 64 " + at(0.0003, -0.0007) + " 12 65280 Pot");
  plotter.Send("line 1 65535 " + at(0.0008, -0.0012).replace(' ', ',') + " " + at(0.0006, -0.0006).replace(' ', ',') + " " +
               at(0.0004, 0.0).replace(' ', ',') + " " + at(0.0002, 0.0006).replace(' ', ',') + " " + at(0.0, 0.0012).replace(' ', ','));
  state = StateWhen([](const QString& s) { return StateNumber(s, "plotterMarks") == 3 && StateNumber(s, "plotterLines") == 1; }, 5000);
  ASSERT_EQ(StateNumber(state, "plotterMarks"), 3) << state.toStdString();
  ASSERT_EQ(StateNumber(state, "plotterLines"), 1) << state.toStdString();
  Pause(1000);
  Shot("from-plotter");
  const int firstSerial = SerialOf(state, 1), secondSerial = SerialOf(state, 2);
  plotter.Send("mark 2 " + at(-0.0005, 0.0008) + " 41 16711680 Wreck");
  plotter.Send("clear-mark 64");
  state = StateWhen([](const QString& s) { return StateNumber(s, "plotterMarks") == 2; });
  ASSERT_EQ(StateNumber(state, "plotterMarks"), 2) << state.toStdString();
  EXPECT_EQ(SerialOf(state, 1), firstSerial) << "the unchanged slot keeps its object";
  EXPECT_NE(SerialOf(state, 2), secondSerial) << "the changed slot is shown anew";
  EXPECT_EQ(SerialOf(state, 64), -1);

  // The plotter's cursor while the pointer is outside the view; one off the map is ignored.
  plotter.Send("cursor " + at(0.001, 0.001));
  EXPECT_EQ(StateNumber(StateWhen([](const QString& s) { return StateNumber(s, "plotterCursor") == 1; }), "plotterCursor"), 1);
  Pause(200);
  plotter.Send("cursor-off");
  EXPECT_EQ(StateNumber(StateWhen([](const QString& s) { return StateNumber(s, "plotterCursor") == 0; }), "plotterCursor"), 0);
  Pause(200);
  plotter.Send("cursor 10.0 10.0");
  Pause(1000);
  EXPECT_EQ(StateNumber(ReportedState(), "plotterCursor"), 0) << "a cursor off the map";

  // Chart to plotter: a sphere flagged for the plotter.
  plotter.Skip();
  ASSERT_TRUE(PressControl("mnuRedSphere"));
  ASSERT_TRUE(ClickInView(w * 40 / 100, h * 65 / 100));
  state = StateWhen([](const QString& s) { return !MarksIn(s).empty(); });
  ASSERT_EQ(MarksIn(state).size(), 1u) << state.toStdString();
  const velmara::test::Shown sphere = MarksIn(state).begin()->second;
  ASSERT_TRUE(MouseInView(0, sphere.x, sphere.y, Qt::RightButton));
  ASSERT_TRUE(MouseInView(2, sphere.x, sphere.y, Qt::RightButton));
  Pause(500);
  ASSERT_TRUE(PressInDialog("mnuDisplayOnPlotter"));
  ASSERT_TRUE(plotter.Said("chart-done")) << plotter.All().toStdString();
  const QRegularExpressionMatch sent = QRegularExpression(R"(chart-mark 1 (\S+) (\S+) 99 (\d+) PSphere (-?\d+))").match(plotter.Last());
  ASSERT_TRUE(sent.hasMatch()) << plotter.Last().toStdString();
  EXPECT_NEAR(sent.captured(1).toDouble(), sphere.lat, 1e-6);
  EXPECT_NEAR(sent.captured(2).toDouble(), sphere.lng, 1e-6);
  EXPECT_EQ(sent.captured(3).toInt(), 0x0000FF) << "red";
  EXPECT_EQ(sent.captured(4).toInt(), sphere.height);
  ASSERT_TRUE(MouseInView(0, sphere.x, sphere.y, Qt::RightButton));
  ASSERT_TRUE(MouseInView(2, sphere.x, sphere.y, Qt::RightButton));
  Pause(500);
  ASSERT_TRUE(PressInDialog("mnuRemoveAllFromPlotter"));
  ASSERT_TRUE(plotter.Said("chart-done"));
  EXPECT_FALSE(plotter.Last().contains("chart-mark")) << plotter.Last().toStdString();

  // A line of three clicks flagged the same way reaches the plotter with its nodes.
  ASSERT_TRUE(PressControl("mnuBlueLine"));
  ASSERT_TRUE(ClickInView(w * 30 / 100, h * 80 / 100));
  ASSERT_TRUE(ClickInView(w * 45 / 100, h * 85 / 100, 1));
  ASSERT_TRUE(ClickInView(w * 60 / 100, h * 82 / 100));
  state = StateWhen([](const QString& s) { return MarksIn(s).size() == 2; });
  velmara::test::Shown line;
  for (const auto& [key, shown] : MarksIn(state))
    if (shown.type == 100) line = shown;
  ASSERT_EQ(line.type, 100) << state.toStdString();
  plotter.Skip();
  ASSERT_TRUE(MouseInView(0, line.x, line.y, Qt::RightButton));
  ASSERT_TRUE(MouseInView(2, line.x, line.y, Qt::RightButton));
  Pause(500);
  ASSERT_TRUE(PressInDialog("mnuDisplayOnPlotter"));
  ASSERT_TRUE(plotter.Said("chart-line 1 ")) << plotter.All().toStdString();
  ASSERT_TRUE(plotter.Said("chart-done"));
  const QRegularExpressionMatch sentLine =
      QRegularExpression(R"(chart-line 1 (\d+) (\d+) (\S+),(\S+) )").match(plotter.All(), plotter.All().lastIndexOf("chart-line 1 "));
  ASSERT_TRUE(sentLine.hasMatch()) << plotter.All().toStdString();
  EXPECT_EQ(sentLine.captured(1).toInt(), 0xFF0000) << "blue";
  EXPECT_GE(sentLine.captured(2).toInt(), 3) << "the line's own position and its nodes";
  EXPECT_NEAR(sentLine.captured(3).toDouble(), line.lat, 1e-6);
  EXPECT_NEAR(sentLine.captured(4).toDouble(), line.lng, 1e-6);

  // The pointer over the view sends the cursor; off it, "cursor off".
  plotter.Skip();
  const QRect view(static_cast<int>(StateNumber(state, "viewX")), static_cast<int>(StateNumber(state, "viewY")), w, h);
  QCursor::setPos(QGuiApplication::primaryScreen(), view.center() + QPoint(40, 30));
  Pause(300);
  QCursor::setPos(QGuiApplication::primaryScreen(), view.center() + QPoint(50, 30));
  ASSERT_TRUE(plotter.Said("cursor ")) << plotter.All().toStdString();
  Pause(300);
  const QRegularExpressionMatch cursor = QRegularExpression(R"(cursor (-?[0-9.]+) (-?[0-9.]+))").match(plotter.All(), plotter.All().lastIndexOf("cursor "));
  ASSERT_TRUE(cursor.hasMatch()) << plotter.All().toStdString();
  EXPECT_NEAR(cursor.captured(1).toDouble(), lat, 0.05);
  EXPECT_NEAR(cursor.captured(2).toDouble(), lon, 0.05);
  QCursor::setPos(QGuiApplication::primaryScreen(), 2, 2);
  EXPECT_TRUE(plotter.Said("cursor off")) << plotter.All().toStdString();

  // The boat moved by the arrow keys (under the follow-boat camera): its position goes to the plotter.
  ASSERT_TRUE(PressControl("btnCameras"));
  Pause(500);
  ASSERT_TRUE(PressInDialog("SpeedButton1"));
  Pause(500);
  plotter.Skip();
  ASSERT_TRUE(velmara::test::HoldKeys({Qt::Key_Up}, 1500));
  QCursor::setPos(QGuiApplication::primaryScreen(), 2, 2);
  EXPECT_TRUE(plotter.Said("cursor ")) << "no boat position: " << plotter.All().toStdString();

  // "Goto Plotter": the chart goes to the plotter's view, "Follow Boat" unticked.
  plotter.Send("view " + at(0.02, 0.01) + " " + at(0.0, 0.03));
  Pause(300);
  ASSERT_TRUE(PressControl("btnPlotter"));
  state = StateWhen([&](const QString& s) { return std::abs(StateNumber(s, "lon") - (lon + 0.02)) < 0.003; }, 20000);
  EXPECT_NEAR(StateNumber(state, "lat"), lat + 0.01, 0.003) << state.toStdString();
  EXPECT_NEAR(StateNumber(state, "lon"), lon + 0.02, 0.003) << state.toStdString();
  EXPECT_EQ(StateNumber(state, "follow"), 0);
  Shot("goto-plotter");

  // Closing the chart empties its slots on the plotter: the line is still flagged.
  EXPECT_TRUE(chart->Close());
  chart.reset();
  EXPECT_TRUE(WaitFor([&] {
    const QString block = plotter.LastChartBlock();
    return !block.isNull() && !block.contains("chart-mark") && !block.contains("chart-line");
  }, 10000)) << plotter.All().toStdString();
}

}  // namespace
