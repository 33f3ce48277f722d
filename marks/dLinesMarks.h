#pragma once
// "Marks and Lines": the list of stored marks or lines (lvLM) with their plots, going to one,
// updating the description and plot of one or many, deleting them; and the page that keeps the
// plots. Thin: the rules (TLinesMarksRules) do the work; the form reads its controls and shows
// what they give. Opened modal by the main window, which reads Changed, Goto and ReturnToSea when
// it has closed.

#include "marks/DialogHooks.h"
#include "marks/LinesMarksRules.h"
#include "marks/MarkTerrain.h"

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace velmara {

inline constexpr const char* kLinesMarksHelp =
    "Double click on a record to goto the records location.\n"
    "Maintain Decription and Maintain Plot are editing options for updating mutliple records.\n"
    "To add a new Plot name click on the Plots tab. Plots allow you to group different marks and lines on screen.";
inline constexpr const char* kReturnToSeaQuestion = "Velmara currently setup in Lake mode. Do you wish to return to Sea mode?";
inline constexpr const char* kDeleteAllQuestion = "Are you sure you wish to delete all records?";

class TdlgLinesMarks : public QDialog {
public:
  // `lake`: asked on a go-to while a lake is active.
  TdlgLinesMarks(TS3DDataModule& data, TMarkTable& table, TMarkListOwner& owner, const TWaterLevel& lake, TDialogHooks hooks,
                 QWidget* parent);

  TLinesMarksRules Rules;  // ListKind before showing; Changed and Goto afterwards
  // The user chose to go back to sea level before going to a row.
  bool ReturnToSea = false;

  // The list's rows as shown, for the form's own use and for tests.
  QTreeWidget& List() const { return *lvLM_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void BuildControls();
  void tmrLoadTimer();
  void FillList(int select);
  void FillPlots();
  std::vector<int> SelectedRows() const;
  void SelectOnly(int row);
  void lvLMSelectItem();
  void btnGotoClick();
  void btnDeleteClick();
  void btnDeleteAllClick();
  void btnUpdateClick();
  void PageChanged(int page);
  void btnAddPlotClick();
  void btnRenamePlotClick();
  void btnDeletePlotClick();
  // Tells the user what a rule refused (after the beep it asked for).
  void Tell(const TListResult& result);
  void EnableRecordButtons();

  const TWaterLevel& lake_;
  TDialogHooks hooks_;
  QTimer tmrLoad_;
  QTabWidget* pages_ = nullptr;
  QTreeWidget* lvLM_ = nullptr;
  QPushButton *btnGoto_ = nullptr, *btnExit_ = nullptr, *btnDelete_ = nullptr, *btnDeleteAll_ = nullptr, *btnHelp_ = nullptr,
              *btnEdit_ = nullptr, *btnUpdate_ = nullptr;
  QLineEdit* edtDesc_ = nullptr;
  QComboBox* cbxGrpID_ = nullptr;
  QCheckBox *chkMaintainDesc_ = nullptr, *chkMaintainPlot_ = nullptr;
  QListWidget* lbxGroups_ = nullptr;
};

}  // namespace velmara
