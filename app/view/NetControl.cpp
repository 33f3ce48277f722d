/*
 * Ties the trawl net into the main window: it wires the wire-out spin box, the net-out button and
 * the display menu items, and filters every application key press so "-", "+" and "=" step the
 * wire out from the view or the box. btnNetOutClick creates the net dialog once, with hooks that
 * call back into this object. ApplyNetToScene copies the dialog's values into Setup, rebuilds the
 * net model, places the doors and runs UpdateNet through the TNetUpdate helper, which holds the
 * net reading and colours. SetNetOut, CancelNet and TakeIn show or hide the net and clear the
 * position written to the ship data when the chart owns it. Ticks, unit changes and resolution
 * changes are driven by the caller.
 */
#include "app/view/NetControl.h"

#include "app/logic/MouseNavigation.h"
#include "app/logic/ScreenScale.h"
#include "app/shell/ProgramValues.h"
#include "app/view/CameraControl.h"
#include "app/view/ChartTerrain.h"
#include "app/view/FrameLoop.h"
#include "app/view/MainControls.h"
#include "app/view/SceneView.h"
#include "app/view/UserMessages.h"
#include "base/NumberFormat.h"
#include "controls/KVTTransBtn.h"
#include "link/ShipDataX.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>

#include <cmath>

namespace velmara {
namespace {

// The map-resolution index at which the net is hidden and the wire box locked; btnNetOutClick only
// beeps and warns there, and still opens the dialog.
constexpr int HighestResolution = 5;

// "-", "+" or "=" of a key press, from its text or, for a key that carries none, its code.
QString WireKeyText(const QKeyEvent& key) {
  QString text = key.text();
  // The key code decides only when the event carries no text: Key_Plus with empty text gives "+".
  // Any other text gives an empty string, which eventFilter reads as "not a wire key".
  if (text.isEmpty()) {
    if (key.key() == Qt::Key_Minus) text = "-";
    if (key.key() == Qt::Key_Plus) text = "+";
    if (key.key() == Qt::Key_Equal) text = "=";
  }
  return text == "-" || text == "+" || text == "=" ? text : QString();
}

// Only these two options have their net position written by the chart, so only they are cleared
// when the net comes in, and only they unlock the wire box after a resolution change.
bool ChartOwnsNetPosition(int netOption) { return netOption == VirtualNet || netOption == Matchnet; }

}  // namespace

TNetControl::TNetControl(const TNetControlContext& context)
    : context_(context),
      update_(context) {
  // The update helper can correct the wire out; the HUD text follows each correction.
  update_.WireOutCorrected = [this] { ShowWireText(); };
  const TMainControls& controls = context_.controls;
  wireOut_ = controls.Get<QSpinBox>("spnWireOut");
  if (wireOut_) {
    wireOut_->setEnabled(true);
    wireOut_->setReadOnly(true);
    // Up to 3000 m in the display unit, unless the unit switch set it already.
    if (wireOut_->maximum() == 99) wireOut_->setMaximum(static_cast<int>(DisplayBox(3000.0, Program().DepthUnit)));
    connect(wireOut_, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int value) { spnWireOutChange(value); });
  }
  // Single shot and restarted by every typed key in eventFilter, so a burst of typing applies the
  // net once, 2000 ms after the last key.
  tmrSaveWireLenght_.setSingleShot(true);
  tmrSaveWireLenght_.setInterval(2000);
  connect(&tmrSaveWireLenght_, &QTimer::timeout, this, [this] { tmrSaveWireLenghtTimer(); });
  if (auto* button = controls.Get<TKVTTransparentButton>("btnNetOut")) {
    button->setEnabled(true);
    connect(button, &TKVTTransparentButton::OnClick, this, [this] { btnNetOutClick(); });
  }
  // Actions missing from the controls are skipped; those found are enabled and connected.
  auto onAction = [this, &controls](const char* name, auto handler) {
    if (QAction* action = controls.Action(name)) {
      action->setEnabled(true);
      connect(action, &QAction::triggered, this, handler);
    }
  };
  onAction("mnuDisplayWireout", [this] { mnuDisplayWireoutClick(); });
  onAction("mnuDisplayModelDepth", [this] { mnuDisplayModelDepthClick(); });
  onAction("mnuTrawlInfo", [this] { mnuTrawlInfoClick(); });
  if (auto* mouse = controls.Get<QLabel>("txtMouse")) {
    // A press on the cursor label reaches eventFilter, which opens the cursor window.
    mouse->installEventFilter(this);
    mouse->setToolTip("Cursor Information");
  }
  // The main window sees these keys before its controls.
  qApp->installEventFilter(this);
}

TNetControl::~TNetControl() {
  qApp->removeEventFilter(this);
  // netInfo_ is a QPointer: once the window has deleted itself on close, data() is null and the
  // delete does nothing.
  delete netInfo_.data();
}

bool TNetControl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && watched == context_.controls.Get<QLabel>("txtMouse")) {
    panMouseClick();
    // Returning false lets the label still receive its press.
    return false;
  }
  // A key goes to the widget with the focus first, then up its parents: the view and the wire-out
  // box take theirs at the first of them.
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  auto* widget = static_cast<QWidget*>(watched);
  TSceneView& view = context_.view;
  // Children of the spin box, such as its line edit, count as the box, so typing is caught
  // whichever part has the focus.
  const bool inBox = wireOut_ && (widget == wireOut_ || wireOut_->isAncestorOf(widget));
  // A wire key is taken only from the box or the view and their children; in any other widget it
  // passes through. It is not taken while the view reports B held.
  if (const QString wire = WireKeyText(*key); !wire.isEmpty()) return (inBox || widget == &view || view.isAncestorOf(widget)) && WireKey(wire);
  if (!inBox) return false;
  const int k = key->key();
  // Arrow and page keys reach the box unfiltered: the value changes at once with typing_ false, so
  // the net follows immediately.
  if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown) return false;
  // Typing: the net follows two seconds after the last key.
  tmrSaveWireLenght_.start();
  typing_ = true;
  watched->event(event);
  typing_ = false;
  return true;
}

bool TNetControl::WireKey(const QString& text) {
  // Shift+B with "-" or "+" scales the boat, not the wire.
  if (context_.view.KeyDown(Qt::Key_B)) return false;
  // A read-only box still swallows the key but keeps its value. Otherwise the value steps by one
  // within the box's range: at 100, "-" gives 99.
  if (wireOut_ && !wireOut_->isReadOnly()) {
    if (text == "-")
      wireOut_->setValue(std::max(wireOut_->minimum(), wireOut_->value() - 1));
    else
      wireOut_->setValue(std::min(wireOut_->maximum(), wireOut_->value() + 1));
  }
  // The box never takes these characters itself.
  return true;
}

void TNetControl::spnWireOutChange(int value) {
  if (!typing_ && dialog_) {
    // The dialog's index is 0-based; adding one gives the NetOption numbering that btnNetOutClick
    // also uses.
    const int option = dialog_->OptionIndex() + 1;
    if (option == VirtualNet || option == Matchnet) {
      dialog_->SetWireOut(value);
      ApplyNetToScene();
    }
  }
  ShowWireText();
  // Typing goes on in the box; an arrow or a key in the view gives the keys back to the view.
  if (!typing_) context_.view.setFocus(Qt::OtherFocusReason);
}

void TNetControl::tmrSaveWireLenghtTimer() {
  tmrSaveWireLenght_.stop();
  // Nothing is applied before the dialog exists.
  if (!dialog_ || !wireOut_) return;
  dialog_->SetWireOut(wireOut_->value());
  ApplyNetToScene();
}

void TNetControl::ShowWireText() {
  TMainScene& scene = context_.scene;
  const int value = wireOut_ ? wireOut_->value() : 0;
  // A value of 250 shows as "W:250 " followed by the depth unit's label.
  scene.HudWire->setText("W:" + std::to_string(value) + " " + UnitLabel(Program().DepthUnit));
  const QAction* display = context_.controls.Action("mnuDisplayWireout");
  // Shown only while the menu item is ticked and the net is out.
  scene.HudWire->setVisible(display && display->isChecked() && netOut_);
}

void TNetControl::btnNetOutClick() {
  if (context_.terrain.MapResolution() == HighestResolution) {
    QApplication::beep();
    context_.messages.Show(QString("Net display not available at max resolution"));
  }
  // Built once and owned here, so the hooks calling back into this object never outlive it.
  // State.NetOption is taken from the stored setup only at this first opening.
  if (!dialog_ && wireOut_) {
    TNetFrmHooks hooks;
    hooks.Unit = [] { return Program().DepthUnit; };
    hooks.ShowMessage = [this](const std::string& text, bool) { context_.messages.Show(text); };
    hooks.Beep = [] { QApplication::beep(); };
    hooks.ApplyNetToScene = [this] { ApplyNetToScene(); };
    hooks.SetNetOut = [this](bool out) { SetNetOut(out); };
    hooks.Redraw = [this] { context_.view.update(); };
    hooks.CancelNet = [this] { CancelNet(); };
    // Sized with the window's controls for the screen it is on.
    const int scale = ScreenScalePercent(context_.window.width(), context_.window.height());
    dialog_ = std::make_unique<TNetFrm>(State, *wireOut_, context_.netFolder, hooks, scale, &context_.window);
    State.NetOption = static_cast<std::uint8_t>(Setup.OptionIndex + 1);
  }
  if (!dialog_) return;
  const TDepthUnit unit = Program().DepthUnit;
  TNetBoxes boxes = dialog_->Boxes();
  // The setup's lengths go to the boxes through DisplayBox in the current unit; ApplyNetToScene
  // reads them back with the same unit.
  boxes.NetLength = DisplayBox(Setup.NetLength, unit);
  boxes.Sweep = DisplayBox(Setup.Sweep, unit);
  dialog_->SetBoxes(boxes);
  dialog_->NetType = Setup.NetType;
  dialog_->SetDisplayDepth(Setup.DisplayDepth);
  dialog_->SetSensors({Setup.PortSensor, Setup.StarboardSensor, Setup.HeadLineSensor, Setup.CodEndSensor});
  dialog_->SetOptionIndex(Setup.OptionIndex);
  // Option 0 unlocks the wire box for typing; other options leave its read-only state as it was.
  if (Setup.OptionIndex == 0 && wireOut_) wireOut_->setReadOnly(false);
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
}

void TNetControl::ApplyNetToScene() {
  if (!dialog_) return;
  TMainScene& scene = context_.scene;
  const TDepthUnit unit = Program().DepthUnit;
  // The setup takes the boxes first, so the model below is built from the values just entered.
  ApplyBoxesToSetup(Setup, dialog_->Boxes(), unit);
  // A negative index, meaning no choice, counts as type 0. Any non-zero type writes 'B' and type 0
  // writes 'M'.
  const int netType = std::max(0, dialog_->NetTypeIndex());
  context_.frames.ShipData().WriteNetOpening(netType != 0 ? 'B' : 'M', static_cast<float>(Setup.Opening));
  const double cellSize = context_.terrain.CellSize();
  // The boat scale is passed to both the model and the doors, so both size with the boat.
  const double b = context_.cameras.BoatScaleFactor();
  BuildNetModel(scene, context_.netScene, Program().ProgramDir, netType, Setup.NetLength, Setup.Opening, cellSize, b);
  Setup.NetType = static_cast<std::uint8_t>(netType);
  Setup.DisplayDepth = dialog_->DisplayDepth();
  const std::array<bool, 4> sensors = dialog_->Sensors();
  Setup.PortSensor = sensors[0];
  Setup.StarboardSensor = sensors[1];
  Setup.HeadLineSensor = sensors[2];
  Setup.CodEndSensor = sensors[3];
  Setup.OptionIndex = std::max(0, dialog_->OptionIndex());
  context_.netScene.DisplayDepth = Setup.DisplayDepth;
  scene.hudNetDepth->setVisible(context_.netScene.NetVisible && Setup.DisplayDepth);
  // The doors at the end of the sweep; a sweep too short for the spread comes back corrected.
  const double f = std::cos(context_.frames.Latitude() * std::numbers::pi / 180.0);
  // The sweep and spread are divided by the cell size into grid units: a 300 sweep with cells of
  // 10 gives 30.
  const std::optional<long long> corrected = PlaceDoors(scene, Setup.Sweep / cellSize, static_cast<float>(Setup.Spread / cellSize), cellSize, f,
                                                        b, netType == 2);
  AttachCables(scene);
  // Only the dialog's box takes the corrected sweep; the next apply reads it into Setup.
  if (corrected) {
    TNetBoxes boxes = dialog_->Boxes();
    boxes.Sweep = DisplayBox(static_cast<double>(*corrected), unit);
    dialog_->SetBoxes(boxes);
  }
  // Right after it is applied the virtual net lies on the net heading.
  justApplied_ = true;
  UpdateNet();
  justApplied_ = false;
}

void TNetControl::SetNetOut(bool out) {
  TMainScene& scene = context_.scene;
  // Fires only on a change from out to in, and only when a handler is set.
  if (!out && netOut_ && NetTakenIn) NetTakenIn();
  if (!out) {
    scene.HudWire->setVisible(false);
    update_.Reset();
  }
  // Matchnet's search area is drawn at the next one-second tick.
  if (out && State.NetOption == Matchnet) searchAreaCount_ = 19;
  if (QAction* track = context_.controls.Action("actTrackNet")) {
    const auto* follow = context_.controls.Get<QCheckBox>("chkFollow");
    // The track-net action follows the net only while Follow is ticked; otherwise it is left
    // alone.
    if (follow && follow->isChecked()) track->setEnabled(out);
  }
  // Set before ShowWireText and UpdateNet, which both read it.
  netOut_ = out;
  ShowNet(scene, context_.netScene, out);
  ShowWireText();
  SetNetColours(false);
  if (out) UpdateNet();
}

void TNetControl::SetNetColours(bool marked) { update_.ApplyColour(marked ? TNetColour::Failed : TNetColour::Normal); }

void TNetControl::ClearNetPosition() {
  // The logging program keeps the last net position the chart gave it: none, once the net is in.
  if (!ChartOwnsNetPosition(State.NetOption)) return;
  // A default-built record is written over the last position.
  TNetSensorRecord none{};
  context_.frames.ShipData().WriteNetPosition(none);
}

void TNetControl::CancelNet() {
  ClearNetPosition();
  State.NetOption = NoNet;
  SetNetOut(false);
  TMainScene& scene = context_.scene;
  glm::vec3 at = scene.NetCube->position();
  // Only the height is reset; the cube keeps its x and z.
  at.y = 0.0f;
  scene.NetCube->setPosition(at);
  const int camera = context_.cameras.CurrentNumber();
  if (camera == 5 || camera == 6) context_.cameras.SelectCamera(2);
}

void TNetControl::TakeIn() {
  // A no-op when the net is already in, so nothing is written then.
  if (!netOut_) return;
  ClearNetPosition();
  SetNetOut(false);
}

void TNetControl::mnuDisplayWireoutClick() { ShowWireText(); }

void TNetControl::mnuDisplayModelDepthClick() {
  const QAction* item = context_.controls.Action("mnuDisplayModelDepth");
  context_.scene.hudBoatDepth->setVisible(item && item->isChecked());
}

void TNetControl::mnuTrawlInfoClick() {
  QAction* item = context_.controls.Action("mnuTrawlInfo");
  // The item has ticked itself: unticked now means the window was open.
  if (item && !item->isChecked()) {
    if (netInfo_) netInfo_->close();
    return;
  }
  if (!netInfo_) {
    QWidget& window = context_.window;
    netInfo_ = new TfrmNetInfo([&window] { window.activateWindow(); }, &window);
    // Closing deletes the window and the QPointer goes null, so the next click builds a new one.
    netInfo_->setAttribute(Qt::WA_DeleteOnClose, true);
    // Closed any way, the item unticks.
    connect(netInfo_, &QObject::destroyed, this, [this] {
      if (QAction* trawl = context_.controls.Action("mnuTrawlInfo")) trawl->setChecked(false);
    });
  }
  // Without a PanelDark hook the window takes the light colours.
  netInfo_->SetColours(context_.PanelDark && context_.PanelDark());
  netInfo_->show();
  if (item) item->setChecked(true);
  // Filled now instead of waiting for the half-second tick.
  RefreshNetInfo();
}

void TNetControl::panMouseClick() {
  // Created once and kept; only shown and raised afterwards.
  if (!mouseInfo_) mouseInfo_ = std::make_unique<TfrmMouseInfo>(&context_.window);
  mouseInfo_->show();
  mouseInfo_->raise();
}

void TNetControl::ShowMouseInfo(double rangeNm, double bearing, double depth, double latitude, double longitude) {
  // Readings that arrive while the window is hidden are dropped.
  if (!mouseInfo_ || !mouseInfo_->isVisible()) return;
  mouseInfo_->SetRange(rangeNm);
  mouseInfo_->SetBearing(bearing);
  mouseInfo_->SetDepth(depth, Program().DepthUnit);
  mouseInfo_->SetPosition(latitude, longitude);
}

double TNetControl::DisplayDepthAt(const glm::vec3& scenePoint) const {
  const glm::vec3 grid = context_.scene.TerrainRenderer1->sceneToGrid(scenePoint);
  TChartTerrain& terrain = context_.terrain;
  // The interpolated grid height is divided by the terrain's height scale. It is negated below, so
  // a bed under the water gives a positive depth.
  const double height = terrain.Source().InterpolatedHeight(grid.x, grid.y) / static_cast<double>(terrain.HeightScale());
  return MetresToDisplayDepth(static_cast<float>(-height), Program().DepthUnit);
}

// Each call passes the current state, setup, dialog and trawl window by value or pointer; the net
// window may be null.
void TNetControl::UpdateNet() { update_.UpdateNet({State, Setup, netOut_, dialog_.get(), netInfo_.data(), justApplied_}); }

void TNetControl::SearchAreaTick() {
  // Counts only while the dialog exists; 20 one-second ticks make one redraw every 20 seconds.
  if (!dialog_ || ++searchAreaCount_ < 20) return;
  searchAreaCount_ = 0;
  const QAction* debug = context_.controls.Action("mnuShowSearchArea");
  // Drawn only for Matchnet with the net out, when either the dialog or the debug menu item asks
  // for it; otherwise the call hides it.
  const bool shown = State.NetOption == Matchnet && netOut_ && (dialog_->SearchAreaShown() || (debug && debug->isChecked()));
  update_.DrawSearchArea(shown, update_.NetDepth());
}

void TNetControl::RefreshNetInfo() {
  if (!netOut_ || !netInfo_) return;
  TMainScene& scene = context_.scene;
  TChartTerrain& terrain = context_.terrain;
  glm::vec3 net = scene.NetCube->position(), boat = scene.BoatForm->absolutePosition();
  // Both points are flattened to height 0, so the range and the bearing are horizontal.
  net.y = boat.y = 0.0f;
  const glm::vec3 netGrid = scene.TerrainRenderer1->sceneToGrid(net), boatGrid = scene.TerrainRenderer1->sceneToGrid(boat);
  const TLatLon netAt = terrain.Source().GridToLatLon(netGrid.x, netGrid.y);
  const TLatLon boatAt = terrain.Source().GridToLatLon(boatGrid.x, boatGrid.y);
  const double range = Range(boatAt.lat, boatAt.lon, netAt.lat, netAt.lon);
  // A net off the loaded map keeps the window as it was.
  if (range > static_cast<double>(terrain.CellSize()) * Program().GridSize) return;
  netInfo_->SetRange(range);
  netInfo_->SetBearing(TrawlBearing(boat, net));
  netInfo_->SetNetHeading(context_.frames.NetHeading());
  netInfo_->RecomputeOffset();
  // The net's depth and position come from the net update; the bed under it from the model and
  // from the sensor.
  const double modelDepth = DisplayDepthAt(net);
  netInfo_->SetModelDepth(static_cast<int>(Round(modelDepth)));
  const TNetSensorRecord& reading = update_.Reading();
  netInfo_->SetSensorDepth(
      reading.NetHeight != 0 ? static_cast<int>(Round(MetresToDisplayDepth(reading.NetHeight + reading.NetDepth, Program().DepthUnit))) : 0);
}

void TNetControl::RebuildIfOut() {
  if (netOut_) ApplyNetToScene();
}

void TNetControl::UnitChanging(TDepthUnit from) {
  if (dialog_) dialog_->UnitChanging(from);
}

void TNetControl::ShowUnits(TDepthUnit to) {
  if (dialog_) dialog_->ShowUnits(to);
  ShowWireText();
}

void TNetControl::ResolutionChanging(int k) {
  // Acts only on a change to the highest index, and only while nothing is remembered yet, so
  // repeated calls keep the first visibility.
  if (k != HighestResolution || shownBeforeMaxResolution_) return;
  shownBeforeMaxResolution_ = context_.netScene.NetVisible;
  ShowNet(context_.scene, context_.netScene, false);
  if (QAction* track = context_.controls.Action("actTrackNet")) track->setEnabled(false);
}

void TNetControl::ResolutionChanged(int k) {
  if (k == HighestResolution) {
    // Going to the highest index only locks the box; the visibility is restored when leaving it.
    if (wireOut_) wireOut_->setReadOnly(true);
    return;
  }
  // The remembered visibility is restored and then forgotten, so the next change to the highest
  // index records it afresh.
  if (shownBeforeMaxResolution_) {
    ShowNet(context_.scene, context_.netScene, *shownBeforeMaxResolution_);
    shownBeforeMaxResolution_.reset();
  }
  // The box is unlocked only while the net is visible and the chart owns its position.
  if (wireOut_ && context_.netScene.NetVisible && ChartOwnsNetPosition(State.NetOption)) wireOut_->setReadOnly(false);
  UpdateNet();
  context_.view.setFocus();
}

}  // namespace velmara
