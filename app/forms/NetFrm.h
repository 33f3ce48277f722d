#pragma once
// "Net Details": which trawl is out, how it is rigged and how its position is known. The dialog
// keeps one file of rig values per net type, checks a rig before it is applied, and hands the
// applied rig to the main window through its hooks. Stay-on-top and not modal; the main window
// creates it once and keeps it. The rules live in net/NetSetup.

#include "base/Geodesy.h"
#include "net/NetSetup.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace velmara {

class TIASciEdit;

// What the dialog needs from the main window.
struct TNetFrmHooks {
  std::function<TDepthUnit()> Unit;                                        // the display unit now
  std::function<void(const std::string& text, bool warning)> ShowMessage;  // a box with OK
  std::function<void()> Beep;
  std::function<void()> ApplyNetToScene;  // the main window builds and places the net
  std::function<void(bool out)> SetNetOut;
  std::function<void()> Redraw;           // the 3D view
  std::function<void()> CancelNet;        // "Cancel Net": the main window takes the net in
};

class TNetFrm : public QDialog {
public:
  // `state` is the main window's net state; `wireOutBox` its wire-out box on the palette tool bar;
  // the net files live in `netFolder`. `screenScale` is the screen-size setting in per cent.
  TNetFrm(TNetState& state, QSpinBox& wireOutBox, std::filesystem::path netFolder, TNetFrmHooks hooks, int screenScale = 100,
          QWidget* parent = nullptr);

  // The rig in metres as the estimate reads it.
  TNetRig Rig;
  std::uint8_t NetType = 0;
  bool SensorChosen = true;
  bool FirstShow = true;

  // False, with the message shown, when a sensor system has no sensor ticked.
  bool ApplyNetSettings();
  TNetDistance NetDistance(double netDepth);
  void SetWireOut(int value);
  bool CheckSensorChosen();
  bool LoadNetFile();
  // Empty when saved, else the message shown.
  std::string SaveNetFile();
  // Whole metres of the wire out and the spread.
  int WireOut() const;
  int Spread() const;

  // The boxes as they hold now, display unit.
  TNetBoxes Boxes() const;
  void SetBoxes(const TNetBoxes& boxes);
  int OptionIndex() const;
  void SetOptionIndex(int index);
  int NetTypeIndex() const;
  void SetNetTypeIndex(int index);
  bool DisplayDepth() const;
  void SetDisplayDepth(bool on);
  std::array<bool, 4> Sensors() const;  // port, starboard, head line, cod end
  void SetSensors(const std::array<bool, 4>& sensors);
  bool SearchAreaShown() const;

  // The depth unit changes: the boxes are taken into metres in the old unit, then shown in the new.
  void UnitChanging(TDepthUnit from);
  void ShowUnits(TDepthUnit to);

  void applyBtnClick();
  void CancelBtnClick();
  void cbxNetOptChange();
  void NettypeCBoxChange();

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  TIASciEdit* NumberBox(const char* name, const char* hint, TBoxRange range, int value);
  void SetUnitLabels(TDepthUnit unit);
  void SetTypeDefaults();
  TDepthUnit Unit() const;
  void Fail(const std::string& text, bool warning, QWidget* focus);

  TNetState& state_;
  QSpinBox& wireOutBox_;
  std::filesystem::path netFolder_;
  TNetFrmHooks hooks_;
  QComboBox* cbxNetOpt_ = nullptr;
  QComboBox* NettypeCBox_ = nullptr;
  std::array<TIASciEdit*, 7> boxes_{};  // wire out, sweep, net length, opening, spread, port, starboard
  std::array<QLabel*, 7> unitLabels_{};
  std::array<QRadioButton*, 4> sensors_{};
  QCheckBox* DisplayDepthBox_ = nullptr;
  QCheckBox* chkSearchArea_ = nullptr;
  QPushButton* applyBtn_ = nullptr;
  QPushButton* CancelBtn_ = nullptr;
  std::array<double, 7> unitChangeMetres_{};
  bool cancelling_ = false;
};

// The dialog's size factor for the screen-size setting p (per cent): p at 100 or more, else 50 + p/2.
int DialogScalePercent(int p);

}  // namespace velmara
