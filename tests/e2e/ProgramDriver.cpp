/*
 * Drives the program under test from outside, through its window port, its log files and the
 * screen. Post is the one way messages reach the port, and it retries while the queue is full.
 * WaitFor polls a condition while handling events, and Pause and every wait here are built on it.
 * ReportedState asks for a state line and watches velmara.portlog until a new one is appended.
 * StateNumber, StateWord and MarksIn then pull fields out of that line.
 */
#include "tests/e2e/ProgramDriver.h"

#include "app/view/ControlCommands.h"
#include "marks/DatabaseSettings.h"
#include "platform/MessagePort.h"
#include "platform/Registry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QThread>

#include <iterator>

namespace velmara::test {
namespace {

// A message to the program's port. The port's queue is short: while the program is busy drawing,
// a burst of commands may find it full, so a refused message is tried again for a while.
bool Post(const platform::TWindowMessage& message) {
  // At least 20 ms sleep per attempt over 250 attempts, so a port that keeps refusing is given up
  // on after roughly 5 s or more.
  for (int attempt = 0; attempt < 250; ++attempt) {
    if (platform::PostMessage("TView3Dfrm", message)) return true;
    // No window means the program has ended or never showed one, so further attempts could not
    // succeed.
    if (!platform::FindWindow("TView3Dfrm")) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(20);
  }
  return false;
}

}  // namespace

QProcessEnvironment ProgramEnvironment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("VELMARA_NO_MESSAGE_BOXES", "1");
  environment.insert("VELMARA_WINDOW_PORT", "1");
  return environment;
}

QString UseOwnDatabase(QProcessEnvironment& environment, const QString& folder) {
  const QString config = QDir(folder).absoluteFilePath("config");
  QDir().mkpath(config + "/KVT");
  const QString database = QDir(folder).absoluteFilePath("Bathymetry.FDB");
  // Where the program's registry lies under XDG_CONFIG_HOME.
  platform::TRegistry registry((config + "/KVT/Velmara.ini").toStdString());
  // If the key cannot be opened, no value is written, but the path is still returned and
  // XDG_CONFIG_HOME still set.
  if (registry.OpenKey(platform::kVelmaraKey, true)) registry.WriteString(kDatabaseValue, database.toStdString());
  environment.insert("XDG_CONFIG_HOME", config);
  return database;
}

RunningChart::RunningChart(const QProcessEnvironment& environment) {
  program_.setProcessEnvironment(environment);
  program_.setProcessChannelMode(QProcess::ForwardedChannels);
  // The executable is looked for in the current working folder, so tests must run from the folder
  // that holds velmara.
  program_.start(QDir::current().absoluteFilePath("velmara"), {"--chart"});
  // The && means the 90 s window wait is skipped when the process did not start within 10 s.
  started_ = program_.waitForStarted(10000) && WaitFor([] { return platform::FindWindow("TView3Dfrm"); }, 90000);
  // The first frames drawn, the marks built on the loaded heights.
  if (started_) Pause(4000);
}

RunningChart::~RunningChart() {
  // Already ended, for example after Close(), so there is nothing to ask or kill.
  if (program_.state() == QProcess::NotRunning) return;
  Post({0x0010, 0, 0});
  // Past 30 s without ending, the process is killed; the following waitForFinished then reaps it.
  if (!WaitFor([&] { return program_.state() == QProcess::NotRunning; }, 30000)) program_.kill();
  program_.waitForFinished(5000);
}

bool RunningChart::Close() {
  Post({0x0010, 0, 0});
  // The exit code is only read once the process has stopped; on a timeout the && returns false
  // without reading it.
  return WaitFor([&] { return program_.state() == QProcess::NotRunning; }, 30000) && program_.exitCode() == 0;
}

bool WaitFor(const std::function<bool()>& ready, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  // The condition is tested before the clock, so a condition already true returns true even with 0
  // ms. Each round may take up to about 110 ms, so a timeout can overshoot by that much.
  while (!ready()) {
    if (clock.elapsed() > milliseconds) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 100);
    // Polled, not spun: the program under test (a frame-rate test above all) needs the cores.
    QThread::msleep(10);
  }
  return true;
}

// The condition is never true, so this always runs the full time and the false result is dropped.
void Pause(int milliseconds) { WaitFor([] { return false; }, milliseconds); }

QImage Screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

int ColoursInCentre(const QImage& image) {
  QSet<QRgb> colours;
  // Every third pixel of the middle third each way: on 1920 × 1080 that is x 640 to 1279 and y 360
  // to 719, 214 × 120 samples.
  for (int y = image.height() / 3; y < 2 * image.height() / 3; y += 3)
    for (int x = image.width() / 3; x < 2 * image.width() / 3; x += 3) colours.insert(image.pixel(x, y));
  return static_cast<int>(colours.size());
}

void SaveScreen(const char* name, int settleMs) {
  Pause(settleMs);
  QDir().mkpath("e2e-screenshots");
  Screen().save(QString("e2e-screenshots/") + name + ".png");
}

bool PressControl(const char* name, int item) {
  return Post({PressMessage, ControlNameHash(name), item});
}

bool HoldKeys(std::initializer_list<int> keys, int milliseconds) {
  for (const int key : keys)
    if (!Post({KeyMessage, key, 1})) return false;
  Pause(milliseconds);
  bool released = true;
  // Keys are let go in reverse order. The Post comes before &&, so every key gets its release even
  // after one fails.
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
    released = Post({KeyMessage, *key, 0}) && released;
  return released;
}

bool HoldMouseButton(int button, int milliseconds) {
  // If the press could not be posted, no release is sent.
  if (!Post({MouseButtonMessage, button, 1})) return false;
  Pause(milliseconds);
  return Post({MouseButtonMessage, button, 0});
}

bool MouseInView(int kind, int x, int y, int button, int modifiers) {
  return Post({MouseMessage, MousePoint(x, y), MouseAction(static_cast<TMouseKind>(kind), button, modifiers)});
}

bool ClickInView(int x, int y, int modifiers) {
  return MouseInView(0, x, y, 1, modifiers) && MouseInView(2, x, y, 1, modifiers);
}

bool MouseInDialog(const char* name, int kind, int x, int y, int button) {
  // The target holds for this one event; the 3D view takes the mouse again after it.
  return Post({MouseTargetMessage, ControlNameHash(name), 0}) && MouseInView(kind, x, y, button) &&
         Post({MouseTargetMessage, 0, 0});
}

bool ClickInDialog(const char* name, int x, int y) { return MouseInDialog(name, 0, x, y) && MouseInDialog(name, 2, x, y); }

bool PressInDialog(const char* nameOrCaption, int item) {
  return Post({PressInDialogMessage, ControlNameHash(nameOrCaption), item});
}

bool TypeInto(const char* name, const QString& text) {
  // UCS-4 sends a character outside the basic plane as one code point, not as two surrogate
  // halves.
  for (const char32_t c : text.toUcs4())
    if (!Post({TypeMessage, ControlNameHash(name), static_cast<std::int64_t>(c)})) return false;
  return true;
}

bool SetValue(const char* name, long long value) {
  return Post({SetValueMessage, ControlNameHash(name), value});
}

namespace {

// The program's port log in the working folder: where it writes its state lines.
QString LogText() {
  QFile log("velmara.portlog");
  return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

}  // namespace

QString ErrorLogText() {
  QFile log("velmara.errlog");
  return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

QString ReportedState() {
  // Lines already in the log are counted first, so an earlier report is not taken as the answer.
  const int before = static_cast<int>(LogText().count("state lat="));
  if (!Post({ReportStateMessage, 0, 0})) return {};
  QString text;
  if (!WaitFor([&] { return (text = LogText()).count("state lat=") > before; }, 10000)) return {};
  // From the last state line up to its line end.
  return text.mid(text.lastIndexOf("state lat=")).section('\n', 0, 0);
}

double StateNumber(const QString& state, const char* key) {
  return QRegularExpression(QString("\\b%1=(-?[0-9.]+)").arg(key)).match(state).captured(1).toDouble();
}

QString StateWord(const QString& state, const char* key) {
  return QRegularExpression(QString("\\b%1=(\\S*)").arg(key)).match(state).captured(1);
}

std::map<int, Shown> MarksIn(const QString& state) {
  std::map<int, Shown> marks;
  for (const QString& item : StateWord(state, "marks").split(';', Qt::SkipEmptyParts)) {
    const QStringList f = item.split(':');
    // Items with fewer than ten ':'-separated fields are skipped. A description holding ':' keeps
    // only its part before the first one.
    if (f.size() < 10) continue;
    Shown s{f[0].toInt(), f[1].toInt(), f[2].toDouble(), f[3].toDouble(), f[4].toInt(), f[5].toDouble(), f[6].toInt(), f[7].toInt(),
            f[8].toInt(), f[9]};
    // A key reported twice keeps its later item.
    marks[s.key] = s;
  }
  return marks;
}

}  // namespace velmara::test
