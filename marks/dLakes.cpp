/*
 * Shows the lakes the data module lists and lets the user add, edit, delete, activate or go to
 * one. Two pages share one tab widget with its tab bar hidden, so only ShowPage switches between
 * the list and the entry form. The row index in lvLakes always matches the index in lakes_,
 * because FillLakeList refills both from one query. Entry checks go through CheckLakeEntry before
 * any insert or update. The dialog only records its outcome in Activated, Goto and the lake state
 * it was given, and leaves applying it to the caller.
 */
#include "marks/dLakes.h"

#include "marks/StoredText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velmara {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

QLineEdit* Field(QWidget* parent, const char* name, const char* text) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  return edit;
}

QComboBox* Hemisphere(QWidget* parent, const char* name, const char* first, const char* second) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->addItems({first, second});
  return box;
}

// Page indexes in pages_, in the order BuildControls adds the tabs.
constexpr int kDisplay = 0, kAddLake = 1;

}  // namespace

TdlgLakes::TdlgLakes(TS3DDataModule& data, TWaterLevel& lake, GeoPoint mapCentre, TDialogHooks hooks, QWidget* parent)
    : QDialog(parent), data_(data), lake_(lake), mapCentre_(mapCentre), hooks_(std::move(hooks)) {
  setObjectName("dlgLakes");
  setWindowTitle("Lakes");
  CompleteDialogHooks(hooks_, *this);
  BuildControls();
  ShowPage(kDisplay);
  FillLakeList(0);
}

void TdlgLakes::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  layout->addLayout(body);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("pgLakes");
  // The tab bar is hidden so the user cannot switch pages directly; the buttons call ShowPage,
  // which also keeps EnableButtons in step.
  pages_->tabBar()->hide();
  body->addWidget(pages_, 1);

  auto* display = new QWidget;
  display->setObjectName("tsDisplay");
  auto* displayLayout = new QVBoxLayout(display);
  lvLakes_ = new QTreeWidget(display);
  lvLakes_->setObjectName("lvLakes");
  lvLakes_->setColumnCount(7);
  lvLakes_->setHeaderLabels({"Name", "Altitude (m)", "Lat", "Long", "LakeID", "latdec", "Longdec"});
  lvLakes_->setRootIsDecorated(false);
  lvLakes_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvLakes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The minimum section size is lowered to 0 so the zero widths below actually hide the LakeID,
  // latdec and Longdec columns.
  lvLakes_->header()->setMinimumSectionSize(0);
  lvLakes_->header()->setStretchLastSection(false);
  const int widths[] = {160, 80, 110, 110, 0, 0, 0};
  for (int c = 0; c < 7; ++c) lvLakes_->setColumnWidth(c, widths[c]);
  displayLayout->addWidget(lvLakes_);
  pages_->addTab(display, "Display");

  auto* add = new QWidget;
  add->setObjectName("tsAddLake");
  auto* addLayout = new QVBoxLayout(add);
  auto* fields = new QFormLayout;
  edtName_ = Field(add, "edtName", "");
  edtName_->setMaxLength(80);
  edtAlt_ = Field(add, "edtAlt", "0");
  fields->addRow("Lake name:", edtName_);
  fields->addRow("Altitude (m):", edtAlt_);
  addLayout->addLayout(fields);
  // The position fields sit in their own panel so that Edit can hide them all together; an update
  // changes only the name and altitude.
  position_ = new QWidget(add);
  position_->setObjectName("pnlPosition");
  auto* positionFields = new QFormLayout(position_);
  positionFields->setContentsMargins(0, 0, 0, 0);
  edtLatDegree_ = Field(position_, "edtLatDegree", "0");
  edtLatMin_ = Field(position_, "edtLatMin", "0.00");
  cbxNS_ = Hemisphere(position_, "cbxNS", "N", "S");
  edtLongDegree_ = Field(position_, "edtLongDegree", "0");
  edtLongMin_ = Field(position_, "edtLongMin", "0.00");
  cbxEW_ = Hemisphere(position_, "cbxEW", "E", "W");
  positionFields->addRow("Lat degree:", edtLatDegree_);
  positionFields->addRow("Lat mins:", edtLatMin_);
  positionFields->addRow("Hemisphere:", cbxNS_);
  positionFields->addRow("Long degree:", edtLongDegree_);
  positionFields->addRow("Long mins:", edtLongMin_);
  positionFields->addRow("Hemisphere:", cbxEW_);
  addLayout->addWidget(position_);
  auto* addButtons = new QHBoxLayout;
  btnAdd_ = Button(add, "btnAdd", "Add Lake");
  btnCancel_ = Button(add, "btnCancel", "Cancel");
  addButtons->addWidget(btnAdd_);
  addButtons->addWidget(btnCancel_);
  addButtons->addStretch();
  addLayout->addLayout(addButtons);
  addLayout->addStretch();
  pages_->addTab(add, "Add Lake");

  auto* buttons = new QVBoxLayout;
  btnExit_ = Button(this, "btnExit", "Exit", "Exit Lakes");
  btnDelete_ = Button(this, "btnDelete", "Delete", "Delete current lake record");
  btnEdit_ = Button(this, "btnEdit", "Edit", "Edit lake name and altitude");
  btnActivate_ = Button(this, "btnActivate", "Activate Lake", "Sets up Velmara to display all depths at the selected lake altitude.");
  btnGoto_ = Button(this, "btnGoto", "Goto Lake", "Activate and goto lake lat long ");
  btnNew_ = Button(this, "btnNew", "New", "Add new lake to list");
  btnHelp_ = Button(this, "btnHelp", "Help");
  for (QPushButton* b : {btnNew_, btnEdit_, btnDelete_, btnActivate_, btnGoto_, btnHelp_}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(btnExit_);
  body->addLayout(buttons);
  status_ = new QStatusBar(this);
  status_->setObjectName("StatusBar1");
  status_->setSizeGripEnabled(false);
  layout->addWidget(status_);
  resize(640, 400);

  // Exit rejects the dialog, while Goto accepts it; Activated can still be true after a reject.
  connect(btnExit_, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnNew_, &QPushButton::clicked, this, [this] { btnNewClick(); });
  connect(btnAdd_, &QPushButton::clicked, this, [this] { btnAddClick(); });
  connect(btnCancel_, &QPushButton::clicked, this, [this] { ShowPage(kDisplay); });
  connect(btnEdit_, &QPushButton::clicked, this, [this] { btnEditClick(); });
  connect(btnDelete_, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
  connect(btnActivate_, &QPushButton::clicked, this, [this] { Activate("First hightlight a record to activate"); });
  connect(btnGoto_, &QPushButton::clicked, this, [this] { btnGotoClick(); });
  connect(btnHelp_, &QPushButton::clicked, this, [this] { btnHelpClick(); });
}

// Every page change goes through here, so the list buttons are always re-enabled or disabled to
// match the page now shown.
void TdlgLakes::ShowPage(int page) {
  // Leaving the "Add Lake" page puts its button back to adding.
  if (page == kDisplay) btnAdd_->setText("Add Lake");
  pages_->setCurrentIndex(page);
  EnableButtons();
}

void TdlgLakes::EnableButtons() {
  const bool display = pages_->currentIndex() == kDisplay;
  const bool listed = lvLakes_->topLevelItemCount() > 0;
  // Row actions need both the display page and at least one listed lake; New needs only the
  // display page.
  for (QPushButton* b : {btnDelete_, btnEdit_, btnGoto_, btnActivate_}) b->setEnabled(display && listed);
  btnNew_->setEnabled(display);
}

// The select row is ignored when it is out of range, because topLevelItem returns null, so -1 or a
// past-the-end index leaves nothing current.
void TdlgLakes::FillLakeList(int select) {
  // Reloading lakes_ first keeps it in the same order as the tree rows built below, which the
  // handlers rely on when they index lakes_ by the selected row.
  lakes_ = data_.FillLakeList();
  lvLakes_->clear();
  for (const TLakeRow& lake : lakes_) {
    QStringList texts{Text(lake.Name)};
    for (const std::string& item : lake.SubItems()) texts << Text(item);
    lvLakes_->addTopLevelItem(new QTreeWidgetItem(texts));
  }
  if (QTreeWidgetItem* item = lvLakes_->topLevelItem(select)) lvLakes_->setCurrentItem(item);
  EnableButtons();
}

int TdlgLakes::Selected() const { return SelectedRow(*lvLakes_); }

// Passes the raw field texts in the order TLakeEntry takes them; parsing and range checks are left
// to CheckLakeEntry.
TLakeEntry TdlgLakes::Entry() const {
  auto text = [](const QLineEdit* edit) { return edit->text().toStdString(); };
  return {text(edtName_),      text(edtAlt_),     text(edtLatDegree_),
          text(edtLatMin_),    cbxNS_->currentText().toStdString(),
          text(edtLongDegree_), text(edtLongMin_), cbxEW_->currentText().toStdString()};
}

void TdlgLakes::Focus(TLakeField field) {
  switch (field) {
    case TLakeField::Name: edtName_->setFocus(); break;
    case TLakeField::Altitude: edtAlt_->setFocus(); break;
    case TLakeField::LatDegree: edtLatDegree_->setFocus(); break;
    case TLakeField::LongDegree: edtLongDegree_->setFocus(); break;
    case TLakeField::None: break;
  }
}

void TdlgLakes::btnNewClick() {
  edtName_->clear();
  edtAlt_->setText("0");
  const TLakePositionFields lat = LakePositionFields(mapCentre_.lat, true);
  // Longitudes above 180 are brought into -180..180 before being split into fields; for example, a
  // centre at 200 becomes -160, which is shown as 160 W.
  const TLakePositionFields lng = LakePositionFields(mapCentre_.lon > 180.0 ? mapCentre_.lon - 360.0 : mapCentre_.lon, false);
  edtLatDegree_->setText(Text(lat.Degree));
  edtLatMin_->setText(Text(lat.Min));
  cbxNS_->setCurrentText(Text(lat.Hemisphere));
  edtLongDegree_->setText(Text(lng.Degree));
  edtLongMin_->setText(Text(lng.Min));
  cbxEW_->setCurrentText(Text(lng.Hemisphere));
  position_->show();
  // -1 marks the form as adding; btnAddClick reads it to choose between insert and update.
  editing_ = -1;
  ShowPage(kAddLake);
  // ShowPage resets this label only when going to the display page, so it is set here after
  // switching to the form.
  btnAdd_->setText("Add Lake");
  edtName_->setFocus();
}

void TdlgLakes::btnAddClick() {
  const bool adding = editing_ < 0;
  const TLakeCheck check = CheckLakeEntry(Entry(), adding);
  if (!check.Ok) {
    hooks_.ShowMessage(Text(check.Message));
    // Focus moves to the field the check named; TLakeField::None leaves the focus where it is.
    Focus(check.Focus);
    return;
  }
  // A statement that failed was reported by the data module; the fields stay for another try.
  if (adding ? !data_.InsertLake(check.Name, check.Altitude, check.Lat, check.Lng)
             : !data_.UpdateLake(editing_, check.Name, check.Altitude))
    return;
  // The selection is read before the list is refilled, so after an update the same row stays
  // selected.
  int select = Selected();
  // Updating the lake that is currently active re-activates it under the checked name and
  // altitude, so the change takes effect even though the user did not press Activate again.
  if (!adding && lake_.LakeMode && lake_.LakeId == editing_) {
    // The active lake raised or lowered: the chart follows when the dialog closes.
    lake_.Activate(editing_, LakeName(check.Name).toStdString(), check.Altitude);
    Activated = true;
  }
  // A new lake is selected at the old row count, which is one past the previous last row; with
  // three lakes listed, row 3 is chosen after the refill.
  if (adding) select = static_cast<int>(lakes_.size());
  editing_ = -1;
  ShowPage(kDisplay);
  FillLakeList(select);
}

void TdlgLakes::btnEditClick() {
  const int row = Selected();
  if (row < 0) {
    hooks_.ShowMessage("First select record to edit");
    return;
  }
  const TLakeRow& lake = lakes_[static_cast<std::size_t>(row)];
  // This stores the lake's id, not its row, so the update and the active-lake comparison in
  // btnAddClick work by id.
  editing_ = lake.LakeId;
  edtName_->setText(Text(lake.Name));
  edtAlt_->setText(QString::number(lake.Altitude));
  position_->hide();
  ShowPage(kAddLake);
  btnAdd_->setText("Update");
  edtName_->setFocus();
}

void TdlgLakes::btnDeleteClick() {
  const int row = Selected();
  if (row < 0) {
    hooks_.ShowMessage("First select record to delete");
    return;
  }
  if (!data_.DeleteLake(lakes_[static_cast<std::size_t>(row)].LakeId)) {
    hooks_.ShowMessage(Text(data_.LastError()));
    return;
  }
  // The deleted row and the old list's last index decide which row is selected once the list has
  // been reloaded.
  FillLakeList(SelectAfterDelete(row, static_cast<int>(lakes_.size()) - 1));
}

bool TdlgLakes::Activate(const char* withoutSelection) {
  const int row = Selected();
  if (row < 0) {
    hooks_.ShowMessage(withoutSelection);
    return false;
  }
  const TLakeRow& lake = lakes_[static_cast<std::size_t>(row)];
  // The status bar names the lake activated; the caller finds out through Activated.
  status_->showMessage(Text("Active lake = " + lake.Name));
  lake_.Activate(lake.LakeId, lake.Name, lake.Altitude);
  Activated = true;
  return true;
}

void TdlgLakes::btnGotoClick() {
  // The row is read before Activate, which reads the same selection; once Activate returns true,
  // the row is known to be valid.
  const int row = Selected();
  if (!Activate("First hightlight a record to goto")) return;
  const TLakeRow& lake = lakes_[static_cast<std::size_t>(row)];
  Goto = GeoPoint{lake.Lat, lake.Lng};
  accept();
}

void TdlgLakes::btnHelpClick() {
  // The help window is a modal dialog on the stack; its children are parented to it and go when it
  // leaves scope after exec returns.
  QDialog help(this);
  help.setObjectName("frmLakeHelp");
  help.setWindowTitle("Lake Help");
  auto* layout = new QVBoxLayout(&help);
  auto* text = new QPlainTextEdit(kLakeHelpText, &help);
  text->setObjectName("memHelp");
  text->setReadOnly(true);
  layout->addWidget(text);
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, &help);
  connect(ok, &QDialogButtonBox::accepted, &help, &QDialog::accept);
  layout->addWidget(ok);
  help.resize(520, 420);
  help.exec();
}

}  // namespace velmara
