#pragma once
// What the end-to-end tests share to drive the running program from outside: waiting while
// handling events, the screen, pressing the main window's controls and keys through its port, and
// reading the state it reports. The port answers only a program started with it switched on: the
// e2e tests run with VELMARA_WINDOW_PORT=1 in their environment, which the programs they start
// inherit (ProgramEnvironment() makes sure of it).

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <initializer_list>
#include <map>

namespace velmara::test {

// The environment to start the program in: this one, with message boxes going to the error log
// and the window port switched on.
QProcessEnvironment ProgramEnvironment();

// Gives the program started in `environment` a registry of its own in `folder` (made if missing)
// whose "Database" value names folder/Bathymetry.FDB, so that it keeps its marks in a database of
// its own; returns that file's path. Marks may be put into it before the start through marks/.
QString UseOwnDatabase(QProcessEnvironment& environment, const QString& folder);

// The chart started in an environment (`velmara --chart`): the constructor waits for its window
// and its first frames; a close is asked at the end and a program that does not end is killed.
class RunningChart {
public:
  explicit RunningChart(const QProcessEnvironment& environment);
  ~RunningChart();
  RunningChart(const RunningChart&) = delete;
  RunningChart& operator=(const RunningChart&) = delete;
  bool Started() const { return started_; }
  // Asks the window to close; whether the program ended within 30 s with exit code 0.
  bool Close();

private:
  QProcess program_;
  bool started_ = false;
};

// Handles events until `ready` or `milliseconds` have passed; whether it became ready.
bool WaitFor(const std::function<bool()>& ready, int milliseconds);
// Handles events for `milliseconds`.
void Pause(int milliseconds);
QImage Screen();
// After `settleMs`, saves the screen as e2e-screenshots/NAME.png (the folder made if missing).
void SaveScreen(const char* name, int settleMs = 1500);
// Distinct colours in the middle of a picture: a drawn chart has many, an empty view few.
int ColoursInCentre(const QImage& image);
// Presses the main window's control or menu item of that name (list item `item`).
bool PressControl(const char* name, int item = -1);
// Holds keys (Qt key codes, in that order) down in the 3D view for `milliseconds`, then lets
// them go, the last first.
bool HoldKeys(std::initializer_list<int> keys, int milliseconds);
// Holds a mouse button (Qt button code) down in the middle of the 3D view for `milliseconds`.
bool HoldMouseButton(int button, int milliseconds);
// One mouse event at a pixel of the 3D view (from its top-left corner); `modifiers` of
// MouseShift and MouseCtrl (ControlCommands.h). `kind`: 0 press, 1 move, 2 release, 3 double click.
bool MouseInView(int kind, int x, int y, int button = 1, int modifiers = 0);
// A click (press and release) of the left button at a pixel of the 3D view.
bool ClickInView(int x, int y, int modifiers = 0);
// One mouse event at a pixel of a control of an open dialog (from the control's top-left corner),
// e.g. a picture to pick from; `kind` as for MouseInView.
bool MouseInDialog(const char* name, int kind, int x, int y, int button = 1);
// A left click at a pixel of a control of an open dialog.
bool ClickInDialog(const char* name, int x, int y);
// Presses the control of an open dialog, message box, tool window or pop-up menu with that
// objectName or caption (without "&"); `item` for lists, sliders and number boxes.
bool PressInDialog(const char* nameOrCaption, int item = -1);
// Types the text into the control of that name, one character after the other.
bool TypeInto(const char* name, const QString& text);
// Sets the box of that name, in an open window or the main window, to a number as if typed and
// finished with Enter.
bool SetValue(const char* name, long long value);

// The program's error log as it is now (velmara.errlog beside it; messages go there in tests).
QString ErrorLogText();

// Asks the program for its state and returns the line it logs ("state lat=… lon=… …"), or an
// empty text when none came within 10 s.
QString ReportedState();
// The number after "key=" in a state line (0 when missing).
double StateNumber(const QString& state, const char* key);
// The word (up to the next blank) after "key=" in a state line.
QString StateWord(const QString& state, const char* key);

// One mark or line the program reports in view ("marks=" of the state line).
struct Shown {
  int key = 0, type = 0;
  double lat = 0, lng = 0;
  int height = 0;
  double metres = 0;
  int nodes = 0;
  int x = 0, y = 0;  // where it is seen in the view, pixels from the top-left
  QString desc;
};
// The marks and lines of a state line, by key.
std::map<int, Shown> MarksIn(const QString& state);

}  // namespace velmara::test
