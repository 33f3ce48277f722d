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
  if (registry.OpenKey(platform::kVelmaraKey, true)) registry.WriteString(kDatabaseValue, database.toStdString());
  environment.insert("XDG_CONFIG_HOME", config);
  return database;
}

bool WaitFor(const std::function<bool()>& ready, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (!ready()) {
    if (clock.elapsed() > milliseconds) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 100);
    // Polled, not spun: the program under test (a frame-rate test above all) needs the cores.
    QThread::msleep(10);
  }
  return true;
}

void Pause(int milliseconds) { WaitFor([] { return false; }, milliseconds); }

QImage Screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

int ColoursInCentre(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = image.height() / 3; y < 2 * image.height() / 3; y += 3)
    for (int x = image.width() / 3; x < 2 * image.width() / 3; x += 3) colours.insert(image.pixel(x, y));
  return static_cast<int>(colours.size());
}

bool PressControl(const char* name, int item) {
  return platform::PostMessage("TView3Dfrm", {PressMessage, ControlNameHash(name), item});
}

bool HoldKeys(std::initializer_list<int> keys, int milliseconds) {
  for (const int key : keys)
    if (!platform::PostMessage("TView3Dfrm", {KeyMessage, key, 1})) return false;
  Pause(milliseconds);
  bool released = true;
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
    released = platform::PostMessage("TView3Dfrm", {KeyMessage, *key, 0}) && released;
  return released;
}

bool HoldMouseButton(int button, int milliseconds) {
  if (!platform::PostMessage("TView3Dfrm", {MouseButtonMessage, button, 1})) return false;
  Pause(milliseconds);
  return platform::PostMessage("TView3Dfrm", {MouseButtonMessage, button, 0});
}

bool MouseInView(int kind, int x, int y, int button, int modifiers) {
  return platform::PostMessage("TView3Dfrm", {MouseMessage, MousePoint(x, y), MouseAction(static_cast<TMouseKind>(kind), button, modifiers)});
}

bool ClickInView(int x, int y, int modifiers) {
  return MouseInView(0, x, y, 1, modifiers) && MouseInView(2, x, y, 1, modifiers);
}

bool PressInDialog(const char* nameOrCaption, int item) {
  return platform::PostMessage("TView3Dfrm", {PressInDialogMessage, ControlNameHash(nameOrCaption), item});
}

bool TypeInto(const char* name, const QString& text) {
  for (const char32_t c : text.toUcs4())
    if (!platform::PostMessage("TView3Dfrm", {TypeMessage, ControlNameHash(name), static_cast<std::int64_t>(c)})) return false;
  return true;
}

bool SetValue(const char* name, long long value) {
  return platform::PostMessage("TView3Dfrm", {SetValueMessage, ControlNameHash(name), value});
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
  const int before = static_cast<int>(LogText().count("state lat="));
  if (!platform::PostMessage("TView3Dfrm", {ReportStateMessage, 0, 0})) return {};
  QString text;
  if (!WaitFor([&] { return (text = LogText()).count("state lat=") > before; }, 10000)) return {};
  return text.mid(text.lastIndexOf("state lat=")).section('\n', 0, 0);
}

double StateNumber(const QString& state, const char* key) {
  return QRegularExpression(QString("\\b%1=(-?[0-9.]+)").arg(key)).match(state).captured(1).toDouble();
}

QString StateWord(const QString& state, const char* key) {
  return QRegularExpression(QString("\\b%1=(\\S*)").arg(key)).match(state).captured(1);
}

}  // namespace velmara::test
