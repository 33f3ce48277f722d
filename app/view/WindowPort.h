#pragma once
// The main window's message port ("TView3Dfrm"). Three messages are the program's own and always
// answered: reload the boat (the boat editor sends it), close, and the map-view tools' map update. The others drive the window from
// outside, for tests and automation (see ControlCommands.h): press a control of the window or of an
// open dialog, type into a control, hold a key or use the mouse in the 3D view, write a position,
// report the state. They are answered only when the program was started
// with the port switched on (VELMARA_WINDOW_PORT=1 or --window-port, see StartOptions.h); otherwise
// they are refused and nothing happens. State lines go to a log of their own beside the program,
// velmara.portlog, never into the user's error log.

#include "platform/MessagePort.h"

#include <QEvent>
#include <QPointF>
#include <Qt>

#include <cstdint>
#include <filesystem>

class QMainWindow;
class QWidget;

namespace velmara {

class TChartParts;
class TMainScene;
class TSceneView;
struct TMainControls;

class TWindowPort {
public:
  static constexpr const char* Name = "TView3Dfrm";
  static constexpr std::uint32_t ReloadBoatMessage = 1024 + 80;  // WM_USER + 80
  static constexpr std::uint32_t CloseMessage = 0x0010;          // WM_CLOSE

  // `parts` is null when the chart could not be set up. `automation`: the commands from outside
  // are answered.
  TWindowPort(QMainWindow& window, TSceneView& view, const TMainControls& controls, TMainScene& scene, TChartParts* parts, bool automation);

  // The log of the port's state lines for a program in `programDir`.
  static std::filesystem::path LogFor(const std::filesystem::path& programDir) { return programDir / "velmara.portlog"; }

  bool Automation() const { return automation_; }
  void Handle(const platform::TWindowMessage& message);
  // One command of tests and automation, run queued after the handler.
  void Automate(const platform::TWindowMessage& message);

private:
  // A control or menu item pressed through the port.
  void Press(std::int64_t nameHash, int item);
  // A key pressed or released in the 3D view.
  void KeyInView(int key, bool down);
  // A mouse event at a view pixel (from the top-left corner).
  void MouseInView(QPointF at, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void MouseMessage(std::int64_t point, std::int64_t action);
  // A mouse event at a pixel of a control of an open window (from its top-left corner).
  void MouseInWidget(QWidget& widget, QPointF at, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  // A control of an open dialog, message box, tool window or pop-up menu pressed through the port.
  void PressInDialog(std::int64_t nameHash, int item);
  // One character or key typed into a control of an open window or of the main window.
  void TypeInto(std::int64_t nameHash, std::int64_t key);
  void SetValue(std::int64_t nameHash, std::int64_t value);
  // One "state" line into the port's log.
  void ReportState();

  QMainWindow& window_;
  TSceneView& view_;
  const TMainControls& controls_;
  TMainScene& scene_;
  TChartParts* parts_;
  const bool automation_;
  // The objectName hash of the control the mouse messages go to; 0 for the 3D view.
  std::int64_t mouseTarget_ = 0;
  platform::MessagePort port_;
};

}  // namespace velmara
