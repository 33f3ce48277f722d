#pragma once
// "Lakes": the stored lakes (lvLakes) with adding, editing, deleting, activating one (the chart
// then measures from its surface) and going to one, and a help window. Thin: the entry checks are
// TLakeEntry's, the statements the data module's; the form changes the lake state it is given
// when a lake is activated, and the main window applies it when the dialog has closed.

#include "base/Geodesy.h"
#include "marks/DataModule.h"
#include "marks/DialogHooks.h"
#include "marks/LakeRules.h"
#include "marks/MarkTerrain.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTreeWidget;

namespace velmara {

inline constexpr const char* kLakeHelpText =
    "Adding a lake\n"
    "Press \"New\" and enter the lake's name, the altitude of its surface in metres above sea level and its "
    "position (degrees, minutes and hemisphere), then press \"Add Lake\". The position is where \"Goto Lake\" "
    "takes the chart.\n\n"
    "Finding the altitude\n"
    "In Sea mode, move the cursor over the water's edge of the lake and read \"Depth at Cursor\": land above "
    "sea level shows as a negative depth. Enter that figure as a positive altitude (a depth of -250 m is an "
    "altitude of 250 m).\n\n"
    "Using a lake\n"
    "Select the lake and press \"Activate Lake\", or \"Goto Lake\" to activate it and go to its position. All "
    "depths are then shown from the lake surface. \"Sea\" in the System Mode menu goes back to sea level.\n\n"
    "Raising or lowering the lake\n"
    "\"Edit\" changes a lake's name and altitude. A higher altitude raises the lake level and a lower one lowers "
    "it: depths are shown from the new surface when the dialog closes. Depths are recorded as the sounder gives "
    "them, from the surface at the time. Surrounding land lower than the lake level also appears covered in "
    "water. A sounder offset can be set in the logging program.";

class TdlgLakes : public QDialog {
public:
  // `lake`: the lake state that "Activate Lake" and "Goto Lake" change. `mapCentre`: where "New"
  // presets the position fields.
  TdlgLakes(TS3DDataModule& data, TWaterLevel& lake, GeoPoint mapCentre, TDialogHooks hooks, QWidget* parent);

  // A lake was activated, or the active lake's altitude edited: the chart takes it on closing.
  bool Activated = false;
  // The position of the lake gone to.
  std::optional<GeoPoint> Goto;

  QTreeWidget& List() const { return *lvLakes_; }

private:
  void BuildControls();
  void FillLakeList(int select);
  void EnableButtons();
  int Selected() const;
  void ShowPage(int page);
  void btnNewClick();
  void btnAddClick();
  void btnEditClick();
  void btnDeleteClick();
  // Activates the selected lake; false (after the message) without a selection.
  bool Activate(const char* withoutSelection);
  void btnGotoClick();
  void btnHelpClick();
  TLakeEntry Entry() const;
  void Focus(TLakeField field);

  TS3DDataModule& data_;
  TWaterLevel& lake_;
  GeoPoint mapCentre_;
  TDialogHooks hooks_;
  std::vector<TLakeRow> lakes_;
  int32_t editing_ = -1;  // the id of the lake being edited
  QTabWidget* pages_ = nullptr;
  QTreeWidget* lvLakes_ = nullptr;
  QPushButton *btnExit_ = nullptr, *btnDelete_ = nullptr, *btnEdit_ = nullptr, *btnActivate_ = nullptr, *btnGoto_ = nullptr,
              *btnNew_ = nullptr, *btnHelp_ = nullptr, *btnAdd_ = nullptr, *btnCancel_ = nullptr;
  QLineEdit *edtName_ = nullptr, *edtAlt_ = nullptr, *edtLatDegree_ = nullptr, *edtLatMin_ = nullptr, *edtLongDegree_ = nullptr,
            *edtLongMin_ = nullptr;
  QComboBox *cbxNS_ = nullptr, *cbxEW_ = nullptr;
  QWidget* position_ = nullptr;
  QStatusBar* status_ = nullptr;
};

}  // namespace velmara
