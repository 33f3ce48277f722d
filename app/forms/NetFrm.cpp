/*
 * Builds and runs the net details dialog: a net option list, a net type list, seven integer boxes
 * holding the rig in the display unit, four sensor radio buttons, two check boxes and
 * Apply/Cancel. Showing the dialog sets the lists from the shared net state and, on the first show
 * only, loads the type's net file. Changing the option switches which boxes and sensors can be
 * used, and ties the main window's wire-out box to the wire box. Apply validates the boxes with
 * CheckNet, writes Rig and the shared state, calls the main window through hooks_ and saves the
 * net file. Cancel asks the main window to take the net in, and done() can still push a valid rig
 * to the scene when the dialog closes some other way.
 */
#include "app/forms/NetFrm.h"

#include "controls/IASciEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace velmara {
namespace {

// Object name, hint (also the row caption) and starting value of one number box.
struct TBoxSpec {
  const char* name;
  const char* hint;
  int value;
};
// In the order of TNetBoxes and the net file.
constexpr TBoxSpec kBoxes[] = {{"WireEdit", "Wire Out", 100}, {"SweepEdit", "Sweep", 0},       {"NetLength", "Net Length", 0},
                               {"edtOpening", "Net Opening", 0}, {"edtSpread", "Spread", 0}, {"PortEdit", "Port", 0},
                               {"StarEdit", "Starboard", 0}};
// Indexes into boxes_, unitLabels_, kBoxes and NetBoxRanges, which all share this order.
enum TBoxIndex : std::size_t { Wire, Sweep, Length, Opening, SpreadBox, Port, Starboard };

}  // namespace

// Below 100 the factor moves halfway towards 100: p 60 gives 80, p 0 gives 50; p 100 and above is
// used unchanged.
int DialogScalePercent(int p) { return p >= 100 ? p : 50 + p / 2; }

// Stay-on-top and non-modal, so the dialog can be left open over the main window while it keeps
// working.
TNetFrm::TNetFrm(TNetState& state, QSpinBox& wireOutBox, std::filesystem::path netFolder, TNetFrmHooks hooks, int screenScale,
                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      state_(state),
      wireOutBox_(wireOutBox),
      netFolder_(std::move(netFolder)),
      hooks_(std::move(hooks)) {
  setObjectName("NetFrm");
  setWindowTitle("Net Details");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QGridLayout();
  cbxNetOpt_ = new QComboBox(this);
  cbxNetOpt_->setObjectName("cbxNetOpt");
  for (const char* option : NetOptionNames) cbxNetOpt_->addItem(option);
  NettypeCBox_ = new QComboBox(this);
  NettypeCBox_->setObjectName("NettypeCBox");
  NettypeCBox_->setToolTip("Select Nettype");
  for (const char* type : NetTypeNames) NettypeCBox_->addItem(type);
  lists->addWidget(new QLabel("Net option", this), 0, 0);
  lists->addWidget(cbxNetOpt_, 0, 1);
  lists->addWidget(new QLabel("Net type", this), 1, 0);
  lists->addWidget(NettypeCBox_, 1, 1);
  layout->addLayout(lists);

  auto* grid = new QGridLayout();
  // Box i takes its bounds from NetBoxRanges[i]; every unit label reads "(m)" until showEvent sets
  // the real unit.
  for (int i = 0; i < 7; ++i) {
    const TBoxSpec& entry = kBoxes[i];
    boxes_[static_cast<std::size_t>(i)] = NumberBox(entry.name, entry.hint, NetBoxRanges[static_cast<std::size_t>(i)], entry.value);
    auto* unit = new QLabel("(m)", this);
    unit->setObjectName(QString("lblUnit") + entry.name);
    unitLabels_[static_cast<std::size_t>(i)] = unit;
    grid->addWidget(new QLabel(entry.hint, this), i, 0);
    grid->addWidget(boxes_[static_cast<std::size_t>(i)], i, 1);
    grid->addWidget(unit, i, 2);
  }
  layout->addLayout(grid);
  // Entering an offset on one side clears the other.
  auto clearOther = [this](int entered, int other) {
    // Only a positive entry clears the other side; entering 0 leaves the other side as it is.
    if (boxes_[static_cast<std::size_t>(entered)]->SciIntegerValue() > 0) boxes_[static_cast<std::size_t>(other)]->SetSciIntegerValue(0);
  };
  // OnNumberChange fires on the user's edits; SetBoxes and ShowUnits block it, so loaded or
  // converted values keep both sides.
  connect(boxes_[Port], &TIASciEdit::OnNumberChange, this, [clearOther] { clearOther(Port, Starboard); });
  connect(boxes_[Starboard], &TIASciEdit::OnNumberChange, this, [clearOther] { clearOther(Starboard, Port); });

  auto* sensors = new QGridLayout();
  const char* sensorNames[] = {"PortRBtn", "StarRBtn", "HeadLineRBtn", "CodEndRBtn"};
  const char* sensorCaptions[] = {"ITI Port", "ITI Starboard", "ITI Head Line", "ITI Cod End"};
  for (int i = 0; i < 4; ++i) {
    auto* button = new QRadioButton(sensorCaptions[i], this);
    button->setObjectName(sensorNames[i]);
    // Hidden until an option that uses sensors shows them in cbxNetOptChange.
    button->hide();
    sensors_[static_cast<std::size_t>(i)] = button;
    sensors->addWidget(button, i / 2, i % 2);
  }
  layout->addLayout(sensors);
  DisplayDepthBox_ = new QCheckBox("Display Net Depth", this);
  DisplayDepthBox_->setObjectName("DisplayDepthBox");
  DisplayDepthBox_->setChecked(true);
  chkSearchArea_ = new QCheckBox("Display search area", this);
  chkSearchArea_->setObjectName("chkSearchArea");
  chkSearchArea_->setChecked(true);
  // Also hidden until cbxNetOptChange finds the option shows a search area.
  chkSearchArea_->hide();
  layout->addWidget(DisplayDepthBox_);
  layout->addWidget(chkSearchArea_);
  auto* buttons = new QHBoxLayout();
  applyBtn_ = new QPushButton("Apply Net", this);
  applyBtn_->setObjectName("applyBtn");
  // Enter finishes a number; it applies nothing.
  applyBtn_->setAutoDefault(false);
  // The line break in the caption puts "Net" on a second line.
  CancelBtn_ = new QPushButton("Cancel\r\n Net", this);
  CancelBtn_->setObjectName("CancelBtn");
  CancelBtn_->setAutoDefault(false);
  buttons->addWidget(applyBtn_);
  buttons->addWidget(CancelBtn_);
  layout->addLayout(buttons);

  connect(cbxNetOpt_, QOverload<int>::of(&QComboBox::activated), this, [this] { cbxNetOptChange(); });
  connect(NettypeCBox_, QOverload<int>::of(&QComboBox::activated), this, [this] { NettypeCBoxChange(); });
  connect(applyBtn_, &QPushButton::clicked, this, [this] { applyBtnClick(); });
  connect(CancelBtn_, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

  // A screen setting of 60 gives a factor of 80, so every font in the dialog is drawn at 0.8 of
  // its size.
  const int scale = DialogScalePercent(screenScale);
  if (scale != 100) {
    QFont scaled = font();
    scaled.setPointSizeF(scaled.pointSizeF() * scale / 100.0);
    setFont(scaled);
  }
}

// The settings (integer type, bounds, default, out-of-bounds reaction) are filled in and refreshed
// before the starting value is set.
TIASciEdit* TNetFrm::NumberBox(const char* name, const char* hint, TBoxRange range, int value) {
  auto* box = new TIASciEdit(this, name);
  box->setObjectName(name);
  box->setToolTip(hint);
  TSciSettings& sci = box->Settings();
  sci.SciType = TSciType::iastInteger;
  sci.SciIntMin = range.Min;
  sci.SciIntMax = range.Max;
  sci.SciIntDefault = value;
  sci.SciReactOutBounds = TSciReactOutBounds::iasrovoommSetNearestBound;
  box->Refresh();
  box->SetSciIntegerValue(value);
  return box;
}

// Falls back to metres when the main window supplies no unit hook.
TDepthUnit TNetFrm::Unit() const { return hooks_.Unit ? hooks_.Unit() : TDepthUnit::Metres; }

// Values are read in box order and passed positionally, so the TNetBoxes field order must match
// kBoxes.
TNetBoxes TNetFrm::Boxes() const {
  std::array<int, 7> v{};
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = boxes_[i]->SciIntegerValue();
  return {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

void TNetFrm::SetBoxes(const TNetBoxes& b) {
  const int v[] = {b.WireOut, b.Sweep, b.NetLength, b.Opening, b.Spread, b.Port, b.Starboard};
  // Both sides as loaded: one clearing the other applies to what the user enters.
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    // Blocking the box stops OnNumberChange, so the port/starboard clearing does not fire here.
    const QSignalBlocker quiet(boxes_[i]);
    boxes_[i]->SetSciIntegerValue(v[i]);
  }
}

int TNetFrm::OptionIndex() const { return cbxNetOpt_->currentIndex(); }
void TNetFrm::SetOptionIndex(int index) { cbxNetOpt_->setCurrentIndex(index); }
int TNetFrm::NetTypeIndex() const { return NettypeCBox_->currentIndex(); }
void TNetFrm::SetNetTypeIndex(int index) { NettypeCBox_->setCurrentIndex(index); }
bool TNetFrm::DisplayDepth() const { return DisplayDepthBox_->isChecked(); }
void TNetFrm::SetDisplayDepth(bool on) { DisplayDepthBox_->setChecked(on); }
// The list index is the option number minus one; true only with the box ticked and Matchnet
// chosen.
bool TNetFrm::SearchAreaShown() const { return chkSearchArea_->isChecked() && OptionIndex() + 1 == Matchnet; }

std::array<bool, 4> TNetFrm::Sensors() const {
  return {sensors_[0]->isChecked(), sensors_[1]->isChecked(), sensors_[2]->isChecked(), sensors_[3]->isChecked()};
}

void TNetFrm::SetSensors(const std::array<bool, 4>& on) {
  for (std::size_t i = 0; i < on.size(); ++i) {
    // Radio buttons only untick through their group: all off first.
    sensors_[i]->setAutoExclusive(false);
    sensors_[i]->setChecked(on[i]);
    sensors_[i]->setAutoExclusive(true);
  }
}

void TNetFrm::SetUnitLabels(TDepthUnit unit) {
  // For example "(m)" for metres; all seven unit labels get the same text.
  const QString label = QString("(") + UnitLabel(unit) + ")";
  for (QLabel* l : unitLabels_) l->setText(label);
}

void TNetFrm::SetTypeDefaults() {
  // Only opening and spread take type defaults; the other five boxes keep their values.
  const TNetTypeDefaults defaults = NetTypeDefaults(NettypeCBox_->currentIndex());
  boxes_[Opening]->SetSciIntegerValue(defaults.Opening);
  boxes_[SpreadBox]->SetSciIntegerValue(defaults.Spread);
}

void TNetFrm::showEvent(QShowEvent* event) {
  {
    // No list signals go out while both lists take their values from the state; cbxNetOptChange is
    // run explicitly afterwards.
    const QSignalBlocker quietOption(cbxNetOpt_), quietType(NettypeCBox_);
    // NoNet shows the first option; any other option number n selects index n-1.
    cbxNetOpt_->setCurrentIndex(state_.NetOption == NoNet ? 0 : state_.NetOption - 1);
    // The type comes from this dialog's own NetType member, not from the shared state.
    NettypeCBox_->setCurrentIndex(NetType);
  }
  SetUnitLabels(Unit());
  // An opening of 0 is taken as "never filled", so the type's defaults go in first.
  if (boxes_[Opening]->SciIntegerValue() == 0) SetTypeDefaults();
  cbxNetOptChange();
  // The net file is loaded only on the first show and after the defaults, so its values override
  // them.
  if (FirstShow) {
    FirstShow = false;
    LoadNetFile();
  }
  QDialog::showEvent(event);
}

void TNetFrm::cbxNetOptChange() {
  // Option numbers start at 1, the list index at 0.
  const int option = cbxNetOpt_->currentIndex() + 1;
  const TNetOptionLayout layout = NetOptionLayout(option);
  chkSearchArea_->setVisible(layout.SearchAreaShown);
  for (QRadioButton* sensor : sensors_) sensor->setVisible(layout.SensorButtonsShown);
  if (layout.WireOutBoxWritable) {
    // A read-only main box has just become usable again and takes the dialog's wire value;
    // otherwise the dialog box follows the main box.
    if (wireOutBox_.isReadOnly()) {
      wireOutBox_.setReadOnly(false);
      wireOutBox_.setValue(boxes_[Wire]->SciIntegerValue());
    } else {
      boxes_[Wire]->SetSciIntegerValue(wireOutBox_.value());
    }
  } else {
    // Options without a writable wire-out zero both wire boxes and lock the main one.
    wireOutBox_.setReadOnly(true);
    wireOutBox_.setValue(0);
    boxes_[Wire]->SetSciIntegerValue(0);
  }
  boxes_[Port]->setEnabled(layout.SideOffsetsEnabled);
  boxes_[Starboard]->setEnabled(layout.SideOffsetsEnabled);
  boxes_[Wire]->setEnabled(layout.WireEditEnabled);
  // Checked only when the sensors are shown; a failed check shows the not-chosen message.
  if (layout.SensorButtonsShown) CheckSensorChosen();
}

void TNetFrm::NettypeCBoxChange() {
  // An index of -1 (nothing selected) is stored as type 0.
  NetType = static_cast<std::uint8_t>(std::max(0, NettypeCBox_->currentIndex()));
  // The file's values win; the type's defaults are used only when no file loads.
  if (!LoadNetFile()) SetTypeDefaults();
}

bool TNetFrm::LoadNetFile() {
  const int type = NettypeCBox_->currentIndex();
  // Returns false and leaves every box untouched when no type is selected or the file yields
  // nothing.
  if (type < 0) return false;
  const std::optional<TNetBoxes> loaded = velmara::LoadNetFile(NetFilePath(netFolder_, type), Unit());
  if (!loaded) return false;
  SetBoxes(*loaded);
  return true;
}

std::string TNetFrm::SaveNetFile() {
  const int type = NettypeCBox_->currentIndex();
  if (type < 0) return {};
  // Folder errors are ignored here; a failed write still comes back from SaveNetFile as its
  // message.
  std::error_code ignored;
  std::filesystem::create_directories(netFolder_, ignored);
  const std::string problem = velmara::SaveNetFile(NetFilePath(netFolder_, type), Boxes(), Unit());
  // The problem text is shown as a warning, and also returned to the caller.
  if (!problem.empty() && hooks_.ShowMessage) hooks_.ShowMessage(problem, true);
  return problem;
}

bool TNetFrm::CheckSensorChosen() {
  const std::array<bool, 4> on = Sensors();
  // The result is also stored in SensorChosen for the main window to read.
  SensorChosen = velmara::CheckSensorChosen(OptionIndex() + 1, on[0], on[1], on[2], on[3]);
  if (!SensorChosen && hooks_.ShowMessage) hooks_.ShowMessage(SensorNotChosenMessage, false);
  return SensorChosen;
}

bool TNetFrm::ApplyNetSettings() {
  // A sensor system without its sensor changes nothing: the dialog stays for the choice.
  if (!CheckSensorChosen()) return false;
  const TDepthUnit unit = Unit();
  const TNetBoxes boxes = Boxes();
  const int option = OptionIndex() + 1;
  state_.NetOption = static_cast<std::uint8_t>(option);
  // The sweep goes into Rig for every option; the wire out and lateral offset only for the options
  // below.
  Rig.SweepMetres = DisplayDepthToMetres(static_cast<float>(boxes.Sweep), unit);
  NetType = static_cast<std::uint8_t>(std::max(0, NetTypeIndex()));
  // Virtual net and Matchnet place a net in the scene and show its wire out in the main box;
  // Matchnet then takes its position from the starboard door.
  if (option == VirtualNet || option == Matchnet) {
    Rig.WireOutMetres = DisplayDepthToMetres(static_cast<float>(boxes.WireOut), unit);
    if (option == VirtualNet) Rig.LateralOffset = LateralOffsetMetres(boxes, unit);
    if (hooks_.ApplyNetToScene) hooks_.ApplyNetToScene();
    wireOutBox_.setValue(boxes.WireOut);
    if (option == Matchnet) state_.PositionSensor = StarboardDoorSensor;
  } else if (option == Pacha) {
    // Pacha uses both door sensors.
    state_.PositionSensor = PortDoorSensor | StarboardDoorSensor;
  } else {
    // Every other option takes the single ticked sensor, and the main wire-out box shows 0.
    const std::array<bool, 4> on = Sensors();
    state_.PositionSensor = ChosenSensorBit(on[0], on[1], on[2], on[3]);
    wireOutBox_.setValue(0);
  }
  // Redraw and net-out happen for every option once the sensor check has passed.
  if (hooks_.Redraw) hooks_.Redraw();
  if (hooks_.SetNetOut) hooks_.SetNetOut(true);
  return true;
}

void TNetFrm::Fail(const std::string& text, bool warning, QWidget* focus) {
  // Beep, then the message, then the focus, so the focus lands on the box once the message box has
  // gone.
  if (hooks_.Beep) hooks_.Beep();
  if (hooks_.ShowMessage) hooks_.ShowMessage(text, warning);
  if (focus) focus->setFocus(Qt::OtherFocusReason);
}

void TNetFrm::applyBtnClick() {
  // A number still being typed counts as entered.
  for (TIASciEdit* box : boxes_) box->Validate();
  if (const std::optional<TNetCheckFailure> failure = CheckNet(Boxes(), NetTypeIndex(), Unit())) {
    // A wire-out failure focuses the wire box, a spread failure the spread box, and any other the
    // sweep box.
    QWidget* focus = failure->Focus == TNetBox::WireEdit ? boxes_[Wire] : failure->Focus == TNetBox::edtSpread ? boxes_[SpreadBox] : boxes_[Sweep];
    Fail(failure->Message, failure->Warning, focus);
    return;
  }
  // Fails only on the sensor check, whose message was already shown, so only the beep is added.
  if (!ApplyNetSettings()) {
    if (hooks_.Beep) hooks_.Beep();
    return;
  }
  // The net applies whether or not its file could be written; a failure has been said.
  SaveNetFile();
  // Accepting passes through done(), which applies the rig to the scene again when it checks out.
  accept();
}

void TNetFrm::CancelBtnClick() {
  // Set only around reject(), so done() knows the close came from Cancel and skips applying the
  // net.
  cancelling_ = true;
  if (hooks_.CancelNet) hooks_.CancelNet();
  reject();
  cancelling_ = false;
}

void TNetFrm::done(int result) {
  // Closing applies what the boxes hold only when "Apply Net" would accept it, and not after the
  // net was taken in.
  if (!cancelling_ && state_.NetOption != NoNet && !CheckNet(Boxes(), NetTypeIndex(), Unit()) && hooks_.ApplyNetToScene)
    hooks_.ApplyNetToScene();
  const int option = OptionIndex() + 1;
  // Whatever the way of closing, the main wire-out box is writable only for virtual net and
  // Matchnet.
  wireOutBox_.setReadOnly(!(option == VirtualNet || option == Matchnet));
  QDialog::done(result);
}

TNetDistance TNetFrm::NetDistance(double netDepth) {
  // When the estimate corrects the wire out, both boxes show the new value and Rig is updated from
  // it.
  const TNetDistance distance = velmara::NetDistance(Rig, netDepth, Unit());
  if (distance.CorrectedWireOut) {
    boxes_[Wire]->SetSciIntegerValue(*distance.CorrectedWireOut);
    // Quietly: the box's handler would apply the net again, from inside this net update.
    const QSignalBlocker quiet(&wireOutBox_);
    wireOutBox_.setValue(*distance.CorrectedWireOut);
    // Read back from the box, so Rig follows what the box actually holds.
    Rig.WireOutMetres = DisplayDepthToMetres(static_cast<float>(boxes_[Wire]->SciIntegerValue()), Unit());
  }
  return distance;
}

void TNetFrm::SetWireOut(int value) {
  // Rig and the dialog box are updated together; the main wire-out box is left alone.
  Rig.WireOutMetres = DisplayDepthToMetres(static_cast<float>(value), Unit());
  boxes_[Wire]->SetSciIntegerValue(value);
}

// Box value converted to whole metres from the display unit.
int TNetFrm::WireOut() const { return BoxMetres(boxes_[Wire]->SciIntegerValue(), Unit()); }
int TNetFrm::Spread() const { return BoxMetres(boxes_[SpreadBox]->SciIntegerValue(), Unit()); }

void TNetFrm::UnitChanging(TDepthUnit from) {
  // Must run before the unit changes, and ShowUnits must follow, because it keeps each box as
  // metres read in the old unit.
  for (std::size_t i = 0; i < boxes_.size(); ++i) unitChangeMetres_[i] = DisplayDepthToMetres(static_cast<float>(boxes_[i]->SciIntegerValue()), from);
}

void TNetFrm::ShowUnits(TDepthUnit to) {
  SetUnitLabels(to);
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const QSignalBlocker quiet(boxes_[i]);
    // Blocked so that converting a side offset does not clear the other side.
    boxes_[i]->SetSciIntegerValue(DisplayBox(unitChangeMetres_[i], to));
  }
}

}  // namespace velmara
