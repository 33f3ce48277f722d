// Setting out a trawl with the logging program running (our simulator): "Apply net" opens "Net
// Details"; a bottom trawl estimated from the wire out, applied, tells the logging program its
// opening and kind and is kept in its net file in metres; "+" lengthens the wire; the trawl
// window shows the resting net; the boxes follow the depth unit; after a restart the net type
// loads its file again; "Cancel Net" takes the net in.

#include "app/view/ControlCommands.h"
#include "platform/MessagePort.h"
#include "tests/e2e/ProgramDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>

#include <Qt>

namespace {

using velmara::test::PressControl;
using velmara::test::PressInDialog;
using velmara::test::SetValue;
using velmara::test::WaitFor;

QString State() { return velmara::test::ReportedState(); }
double Value(const char* key) { return velmara::test::StateNumber(State(), key); }

void Shot(const char* name) {
  velmara::test::Pause(1500);
  QGuiApplication::primaryScreen()->grabWindow(0).toImage().save(QString("e2e-screenshots/") + name + ".png");
}

class Chart {
public:
  explicit Chart(const QProcessEnvironment& environment) {
    program_.setProcessEnvironment(environment);
    program_.setProcessChannelMode(QProcess::ForwardedChannels);
    program_.start(QDir::current().absoluteFilePath("velmara"), {});
  }
  bool Started() {
    return program_.waitForStarted(10000) && WaitFor([] { return velmara::platform::FindWindow("TView3Dfrm"); }, 90000) &&
           WaitFor([] { return !State().isEmpty(); }, 30000);
  }
  bool Close() {
    return velmara::platform::PostMessage("TView3Dfrm", {0x0010, 0, 0}) && program_.waitForFinished(30000) && program_.exitCode() == 0;
  }

private:
  QProcess program_;
};

TEST(Trawl, SetOutAppliedKeptInItsFileAndTakenIn) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
  QDir().mkpath("e2e-screenshots");
  QFile::remove("Bottom Trawl.txt");
  QProcessEnvironment environment = velmara::test::ProgramEnvironment();
  environment.insert("VELMARA_SHM_PREFIX", QString("e2e-net-%1-").arg(QCoreApplication::applicationPid()));
  QProcess simulator;
  simulator.setProcessEnvironment(environment);
  simulator.start(QDir::current().absoluteFilePath("nautrec-sim"),
                  {"--lat", "-41.25", "--lon", "174.40", "--speed", "0", "--status", "16", "--quiet", "--replace"});
  ASSERT_TRUE(simulator.waitForStarted(10000));
  QByteArray said;
  auto simulatorSaid = [&](const char* text) {
    return WaitFor([&] {
      said += simulator.readAllStandardOutput();
      return said.contains(text);
    }, 15000);
  };

  {
    Chart chart(environment);
    ASSERT_TRUE(chart.Started()) << "no main window";
    ASSERT_TRUE(PressControl("btnNetOut"));
    velmara::test::Pause(1000);
    ASSERT_TRUE(PressInDialog("NettypeCBox", 1));
    ASSERT_TRUE(PressInDialog("cbxNetOpt", 0));
    const std::pair<const char*, int> values[] = {{"WireEdit", 300}, {"SweepEdit", 60}, {"NetLength", 40}, {"edtOpening", 5}, {"edtSpread", 100}};
    for (const auto& [name, value] : values) ASSERT_TRUE(SetValue(name, value)) << name;
    Shot("net-details");
    ASSERT_TRUE(PressInDialog("applyBtn"));
    EXPECT_TRUE(simulatorSaid("chart: net opening 5 m, kind B")) << said.toStdString();
    ASSERT_TRUE(WaitFor([] { return Value("netShown") == 1; }, 10000)) << State().toStdString();
    EXPECT_EQ(Value("wireOut"), 300);
    QFile file("Bottom Trawl.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the net file was not written";
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 7);
    const double metres[] = {300, 60, 40, 5, 100, 0, 0};
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(lines[i].toDouble(), metres[i]) << "line " << i + 1 << ": " << lines[i].toStdString();

    // "+" twice in the view: the wire out follows, and its heads-up text with it.
    ASSERT_TRUE(PressControl("mnuDisplayWireout"));
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(velmara::platform::PostMessage("TView3Dfrm", {velmara::KeyMessage, Qt::Key_Plus, 1}));
      ASSERT_TRUE(velmara::platform::PostMessage("TView3Dfrm", {velmara::KeyMessage, Qt::Key_Plus, 0}));
    }
    EXPECT_TRUE(WaitFor([] { return Value("wireOut") == 302; }, 10000)) << State().toStdString();
    EXPECT_TRUE(State().contains("wireText=W:302|m")) << State().toStdString();

    ASSERT_TRUE(PressControl("mnuTrawlInfo"));
    Shot("net-trawl-info");

    ASSERT_TRUE(PressControl("Fathoms1"));
    EXPECT_TRUE(WaitFor([] { return State().contains("unit=fm"); }, 10000));
    EXPECT_EQ(Value("wireOut"), 165) << "302 m in fathoms";
    ASSERT_TRUE(PressControl("btnNetOut"));
    Shot("net-details-fathoms");
    ASSERT_TRUE(chart.Close());
  }

  {
    // Started again: choosing "Bottom Trawl" loads its file; applied, the wire out is back.
    Chart chart(environment);
    ASSERT_TRUE(chart.Started()) << "no main window after the restart";
    ASSERT_TRUE(PressControl("btnNetOut"));
    velmara::test::Pause(1000);
    ASSERT_TRUE(PressInDialog("NettypeCBox", 1));
    ASSERT_TRUE(PressInDialog("applyBtn"));
    EXPECT_TRUE(WaitFor([] { return Value("netShown") == 1 && Value("wireOut") == 300; }, 10000)) << State().toStdString();
    Shot("net-out");
    ASSERT_TRUE(PressControl("btnNetOut"));
    velmara::test::Pause(500);
    ASSERT_TRUE(PressInDialog("CancelBtn"));
    EXPECT_TRUE(WaitFor([] { return Value("netShown") == 0; }, 10000)) << State().toStdString();
    Shot("net-cancelled");
    ASSERT_TRUE(chart.Close());
  }
  simulator.terminate();
  simulator.waitForFinished(5000);
  QFile::remove("Bottom Trawl.txt");
}

}  // namespace
