/*
 * A "Marks and Lines" dialog over Rules, which holds the rows and plots and performs each database
 * change. Each handler here passes the selection or user input to a Rules call and gets back a
 * TListResult. Tell reports the result's beep and message, and Done and Select decide how the tree
 * and plot widgets are refilled. Plots are loaded in the constructor. Rows are loaded only by a
 * single-shot timer started on each show, so the window appears first with a loading title. The
 * row indexes in lvLM always match Rules.Rows(), because FillList rebuilds the tree from that
 * list.
 */
#include "marks/dLinesMarks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace velmara {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The last two columns, from index 7 (MarkType, PKey), are kept in the tree but shown at zero
// width.
constexpr int kColumns = 9, kHiddenFrom = 7;

}  // namespace

TdlgLinesMarks::TdlgLinesMarks(TS3DDataModule& data, TMarkTable& table, TMarkListOwner& owner, const TWaterLevel& lake, TDialogHooks hooks,
                               QWidget* parent)
    : QDialog(parent), Rules(data, table, owner), lake_(lake), hooks_(std::move(hooks)) {
  setObjectName("dlgLinesMarks");
  setWindowTitle("Marks and Lines");
  CompleteDialogHooks(hooks_, *this);
  BuildControls();
  // After half a second the timer runs tmrLoadTimer once; showEvent restarts it, so the rows are
  // reloaded each time the dialog is shown.
  tmrLoad_.setInterval(500);
  tmrLoad_.setSingleShot(true);
  connect(&tmrLoad_, &QTimer::timeout, this, [this] { tmrLoadTimer(); });
  Rules.ListKind = kListMarks;
  // Plots are loaded and filled now, so the plot box and plot list have entries before any rows
  // arrive.
  Rules.LoadPlots();
  FillPlots();
  pages_->setCurrentIndex(0);
}

void TdlgLinesMarks::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("pgLinesMarks");
  layout->addWidget(pages_);

  auto* marks = new QWidget;
  marks->setObjectName("tsMarks");
  auto* marksLayout = new QVBoxLayout(marks);
  lvLM_ = new QTreeWidget(marks);
  lvLM_->setObjectName("lvLM");
  lvLM_->setColumnCount(kColumns);
  lvLM_->setHeaderLabels({"InView", "Lat", "Long", "Type", "Plots", "Description", "Created", "MarkType", "PKey"});
  lvLM_->setRootIsDecorated(false);
  lvLM_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvLM_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvLM_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvLM_->header()->setSectionsClickable(true);
  lvLM_->header()->setMinimumSectionSize(0);
  lvLM_->header()->setStretchLastSection(false);
  const int widths[kColumns] = {50, 110, 110, 90, 90, 200, 130, 0, 0};
  for (int c = 0; c < kColumns; ++c) lvLM_->setColumnWidth(c, widths[c]);
  marksLayout->addWidget(lvLM_);

  auto* edit = new QGroupBox("Edit Selected Record", marks);
  edit->setObjectName("grpEdit");
  auto* editLayout = new QHBoxLayout(edit);
  auto* descLabel = new QLabel("Description", edit);
  edtDesc_ = new QLineEdit(edit);
  edtDesc_->setObjectName("edtDesc");
  edtDesc_->setMaxLength(80);
  auto* plotLabel = new QLabel("Plot", edit);
  cbxGrpID_ = new QComboBox(edit);
  cbxGrpID_->setObjectName("cbxGrpID");
  cbxGrpID_->setMinimumWidth(120);
  auto* multi = new QVBoxLayout;
  multi->addWidget(new QLabel("Multiple record update", edit));
  chkMaintainDesc_ = new QCheckBox("Maintain Description for next record", edit);
  chkMaintainDesc_->setObjectName("chkMaintainDesc");
  chkMaintainPlot_ = new QCheckBox("Maintain Plot name for next record", edit);
  chkMaintainPlot_->setObjectName("chkMaintainPlot");
  multi->addWidget(chkMaintainDesc_);
  multi->addWidget(chkMaintainPlot_);
  btnUpdate_ = Button(edit, "btnUpdate", "Update Record");
  editLayout->addWidget(descLabel);
  editLayout->addWidget(edtDesc_, 1);
  editLayout->addWidget(plotLabel);
  editLayout->addWidget(cbxGrpID_);
  editLayout->addLayout(multi);
  editLayout->addWidget(btnUpdate_);
  marksLayout->addWidget(edit);
  pages_->addTab(marks, "Marks");

  auto* plots = new QWidget;
  plots->setObjectName("tsPlots");
  auto* plotsLayout = new QVBoxLayout(plots);
  auto* about = new QLabel("Plots allow you to group your marks and lines.\r\nFrom the main screen you can select which Plots to show on screen.", plots);
  about->setObjectName("lblPlots");
  plotsLayout->addWidget(about);
  plotsLayout->addWidget(new QLabel("Available Plots", plots));
  lbxGroups_ = new QListWidget(plots);
  lbxGroups_->setObjectName("lbxGroups");
  plotsLayout->addWidget(lbxGroups_);
  auto* plotButtons = new QHBoxLayout;
  QPushButton* add = Button(plots, "btnAddPlot", "Add Plot");
  QPushButton* rename = Button(plots, "btnRenamePlot", "Rename Plot");
  QPushButton* remove = Button(plots, "btnDeletePlot", "Delete Plot");
  for (QPushButton* b : {add, rename, remove}) plotButtons->addWidget(b);
  plotsLayout->addLayout(plotButtons);
  pages_->addTab(plots, "Edit Plots");

  auto* buttons = new QHBoxLayout;
  btnGoto_ = Button(this, "btnGoto", "&Goto Rec", "Goto location of marker");
  btnDelete_ = Button(this, "btnDelete", "&Delete Rec", "Delete marker record");
  btnDeleteAll_ = Button(this, "btnDeleteAll", "Delete &All", "Delete all records");
  btnEdit_ = Button(this, "btnEdit", "Edit");
  // Edit is created and its enabled state kept by EnableRecordButtons, but it stays hidden.
  btnEdit_->hide();
  btnHelp_ = Button(this, "btnHelp", "Help");
  btnExit_ = Button(this, "btnExit", "E&xit");
  for (QPushButton* b : {btnGoto_, btnDelete_, btnDeleteAll_, btnEdit_, btnHelp_}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(btnExit_);
  layout->addLayout(buttons);
  resize(900, 520);

  connect(lvLM_, &QTreeWidget::itemSelectionChanged, this, [this] { lvLMSelectItem(); });
  connect(lvLM_, &QTreeWidget::itemDoubleClicked, this, [this] { btnGotoClick(); });
  // A header click has Rules re-sort its rows, and the tree is then rebuilt from them with no
  // selection, since the old row indexes no longer point to the same records.
  connect(lvLM_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    Rules.Sort(column);
    FillList(-1);
  });
  connect(btnGoto_, &QPushButton::clicked, this, [this] { btnGotoClick(); });
  connect(btnDelete_, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
  connect(btnDeleteAll_, &QPushButton::clicked, this, [this] { btnDeleteAllClick(); });
  connect(btnUpdate_, &QPushButton::clicked, this, [this] { btnUpdateClick(); });
  connect(btnHelp_, &QPushButton::clicked, this, [this] { hooks_.ShowMessage(kLinesMarksHelp); });
  connect(btnExit_, &QPushButton::clicked, this, [this] { reject(); });
  connect(pages_, &QTabWidget::currentChanged, this, [this](int page) { PageChanged(page); });
  connect(add, &QPushButton::clicked, this, [this] { btnAddPlotClick(); });
  connect(rename, &QPushButton::clicked, this, [this] { btnRenamePlotClick(); });
  connect(remove, &QPushButton::clicked, this, [this] { btnDeletePlotClick(); });
  // The tree is still empty at this point, so every record button starts disabled.
  EnableRecordButtons();
}

void TdlgLinesMarks::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setWindowTitle("Loading.. please wait");
  tmrLoad_.start();
}

void TdlgLinesMarks::tmrLoadTimer() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The wait cursor covers the possibly slow load, and it is restored before the title is changed
  // back.
  Rules.Load();
  FillPlots();
  FillList(-1);
  btnDeleteAll_->setEnabled(!Rules.Rows().empty());
  QApplication::restoreOverrideCursor();
  setWindowTitle(Rules.ListKind == kListLines ? "Velmara Lines" : "Velmara Marks");
}

void TdlgLinesMarks::FillList(int select) {
  // Signals are blocked during the rebuild so lvLMSelectItem does not run while the tree and
  // Rules.Rows() are out of step.
  const QSignalBlocker blocker(lvLM_);
  lvLM_->clear();
  for (const TMarkListRow& row : Rules.Rows()) {
    QStringList texts;
    for (int c = 0; c < kColumns; ++c) texts << Text(ColumnText(row, c));
    lvLM_->addTopLevelItem(new QTreeWidgetItem(texts));
  }
  // The hidden columns are set back to zero width after each refill so they stay hidden.
  for (int c = kHiddenFrom; c < kColumns; ++c) lvLM_->setColumnWidth(c, 0);
  // -1 or an out-of-range index leaves no row selected.
  if (select >= 0 && select < lvLM_->topLevelItemCount()) SelectOnly(select);
  EnableRecordButtons();
}

void TdlgLinesMarks::FillPlots() {
  // The chosen plot name and listed row are saved before clearing, so the same plot stays chosen
  // after a refill.
  const QString chosen = cbxGrpID_->currentText();
  const int listed = lbxGroups_->currentRow();
  cbxGrpID_->clear();
  lbxGroups_->clear();
  for (const std::string& name : Rules.PlotNames()) {
    cbxGrpID_->addItem(Text(name));
    lbxGroups_->addItem(Text(name));
  }
  // If the chosen name is no longer listed, findText returns -1 and the box falls back to the
  // first plot.
  cbxGrpID_->setCurrentIndex(std::max(0, cbxGrpID_->findText(chosen, Qt::MatchExactly)));
  // The list row is clamped to the new last row; if no plots are left, count minus one is -1,
  // which clears the current row.
  if (listed >= 0) lbxGroups_->setCurrentRow(std::min(listed, lbxGroups_->count() - 1));
}

std::vector<int> TdlgLinesMarks::SelectedRows() const {
  std::vector<int> rows;
  for (QTreeWidgetItem* item : lvLM_->selectedItems()) rows.push_back(lvLM_->indexOfTopLevelItem(item));
  // The rows are returned in ascending order whatever order the user selected them in, which is
  // the order UpdateRows receives them.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TdlgLinesMarks::SelectOnly(int row) {
  lvLM_->clearSelection();
  if (QTreeWidgetItem* item = lvLM_->topLevelItem(row)) {
    lvLM_->setCurrentItem(item);
    item->setSelected(true);
  }
}

void TdlgLinesMarks::EnableRecordButtons() {
  const bool onMarks = pages_->currentIndex() == 0;
  const bool selected = !lvLM_->selectedItems().isEmpty();
  btnGoto_->setEnabled(onMarks && selected);
  btnDelete_->setEnabled(onMarks && selected);
  btnEdit_->setEnabled(onMarks && selected);
  btnDeleteAll_->setEnabled(onMarks && lvLM_->topLevelItemCount() > 0);
}

void TdlgLinesMarks::lvLMSelectItem() {
  EnableRecordButtons();
  QTreeWidgetItem* item = lvLM_->currentItem();
  // Only a current item that is also selected fills the edit fields, so removing the selection
  // leaves the last texts in place.
  if (!item || !item->isSelected()) return;
  const int row = lvLM_->indexOfTopLevelItem(item);
  const TMarkListRow& shown = Rules.Rows()[static_cast<std::size_t>(row)];
  edtDesc_->setText(Text(shown.Desc));
  // A plot name not in the box gives index -1, which leaves the box showing no plot.
  cbxGrpID_->setCurrentIndex(cbxGrpID_->findText(Text(shown.PlotName), Qt::MatchExactly));
}

void TdlgLinesMarks::Tell(const TListResult& result) {
  if (result.Beep) hooks_.Beep();
  if (!result.Message.empty()) hooks_.ShowMessage(Text(result.Message));
}

void TdlgLinesMarks::btnGotoClick() {
  const int row = SelectedRow(*lvLM_);
  if (row < 0) return;
  // In lake mode the user is asked whether to go back to sea level; ReturnToSea only reports the
  // answer to the caller.
  if (lake_.LakeMode && hooks_.Ask(kReturnToSeaQuestion)) ReturnToSea = true;
  Rules.GotoRow(row);
  accept();
}

void TdlgLinesMarks::btnDeleteClick() {
  const int row = SelectedRow(*lvLM_);
  if (row < 0) return;
  const TListResult result = Rules.DeleteRow(row);
  Tell(result);
  if (result.Done) FillList(result.Select);
}

void TdlgLinesMarks::btnDeleteAllClick() {
  // Nothing happens when there are no rows or the user declines the question.
  if (Rules.Rows().empty() || !hooks_.Ask(kDeleteAllQuestion)) return;
  Tell(Rules.DeleteAll());
  FillList(-1);
  btnDeleteAll_->setEnabled(false);
}

void TdlgLinesMarks::btnUpdateClick() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  // The description and plot index are captured before FillList rebuilds the tree, so they can be
  // restored below when the Maintain boxes are ticked.
  const QString desc = edtDesc_->text();
  const int plot = cbxGrpID_->currentIndex();
  const TListResult result = Rules.UpdateRows(rows, cbxGrpID_->currentText().toStdString(), desc.toStdString());
  Tell(result);
  if (!result.Done) return;
  // A negative Select means there is no next row to move to; the list is refilled and every
  // updated row is selected again by its index.
  if (result.Select < 0) {
    FillList(-1);
    for (int row : rows) lvLM_->topLevelItem(row)->setSelected(true);
    return;
  }
  // On to the next row, which shows its own description and plot unless they are kept.
  FillList(result.Select);
  if (chkMaintainDesc_->isChecked()) edtDesc_->setText(desc);
  if (chkMaintainPlot_->isChecked()) cbxGrpID_->setCurrentIndex(plot);
}

// Record buttons act only on the Marks page (index 0), so they are re-enabled or disabled whenever
// the page changes.
void TdlgLinesMarks::PageChanged(int) { EnableRecordButtons(); }

void TdlgLinesMarks::btnAddPlotClick() {
  // AskText gives no value on cancel, and nothing is added then.
  const std::optional<QString> name = hooks_.AskText("Add Plot", "Enter Plot Name", "");
  if (!name) return;
  const TListResult result = Rules.AddPlot(name->toStdString());
  Tell(result);
  if (!result.Done) return;
  FillPlots();
  lbxGroups_->setCurrentRow(result.Select);
}

void TdlgLinesMarks::btnRenamePlotClick() {
  const int index = lbxGroups_->currentRow();
  if (index < 0) return;
  // The rename is checked before the name is asked for, so a plot that may not be renamed never
  // brings up the prompt.
  const TListResult allowed = Rules.CanRenamePlot(index);
  Tell(allowed);
  if (!allowed.Done) return;
  const std::optional<QString> name = hooks_.AskText("Edit Plot Name", "Enter new Plot name", lbxGroups_->item(index)->text());
  if (!name) return;
  const TListResult result = Rules.RenamePlot(index, name->toStdString());
  Tell(result);
  if (!result.Done) return;
  FillPlots();
  // The rows are refilled as well as the plots, because each row shows its plot's name.
  FillList(-1);
}

void TdlgLinesMarks::btnDeletePlotClick() {
  const int index = lbxGroups_->currentRow();
  if (index < 0) return;
  const TListResult result = Rules.DeletePlot(index);
  Tell(result);
  if (!result.Done) return;
  FillPlots();
  // The plot list row is set to the one the result chose after the deletion.
  lbxGroups_->setCurrentRow(result.Select);
}

}  // namespace velmara
