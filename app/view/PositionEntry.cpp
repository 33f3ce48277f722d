/*
 * Runs the position entry boxes, which hold whole degrees and decimal minutes for latitude and
 * longitude, with N/S and E/W lists. The constructor sets the input rules, fills the lists, wires
 * the accept button and the follow check box, and writes the current position. Accepting reads the
 * boxes, checks the range and moves the chart: tracks cleared, terrain source moved and reloaded,
 * boat, sky and sea placed, camera reset, and the position then offered to the plotter through a
 * hook. An event filter on the boxes offers to stop following on a key press and shows decimal
 * degrees on a right click.
 */
#include "app/view/PositionEntry.h"

#include "base/NumberFormat.h"
#include "app/scene/MainScene.h"
#include "app/view/CameraControl.h"
#include "app/view/ChartTerrain.h"
#include "app/view/MainControls.h"
#include "app/view/SceneView.h"
#include "app/view/UserMessages.h"
#include "controls/IASciEdit.h"
#include "controls/KVTTransBtn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include <cstdlib>

namespace velmara {
namespace {

// The number boxes, made read-only together while the boat is followed.
constexpr const char* kNumberBoxes[] = {"Lat_1", "Lat_2", "Long_1", "Long_2"};

// Parsed text wins; text that does not parse falls back to the box's own value, and a missing box
// gives 0.
double BoxValue(const TMainControls& controls, const char* name) {
  const auto* box = controls.Get<TIASciEdit>(name);
  if (!box) return 0.0;
  const std::optional<double> value = ParseFloat(box->text().toStdString());
  return value ? *value : box->SciFloatValue();
}

// Waits while still handling events in slices of up to 10 ms, so the window keeps being served
// during the waits in MoveTo.
void PumpingSleep(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// An information box with Yes and No; unattended runs (no message boxes) answer No.
bool AskYesNo(QWidget* parent, const QString& question) {
  if (std::getenv("VELMARA_NO_MESSAGE_BOXES")) return false;
  QMessageBox box(QMessageBox::Information, parent ? parent->windowTitle() : QString(), question, QMessageBox::Yes | QMessageBox::No, parent);
  return box.exec() == QMessageBox::Yes;
}

// Refills the list with the two given items; the second stays chosen if it was already shown,
// otherwise the first is chosen.
void FillHemisphere(QComboBox* box, const char* first, const char* second) {
  if (!box) return;
  const QString shown = box->currentText();
  box->clear();
  box->addItems({first, second});
  box->setCurrentText(shown == second ? second : first);
}

}  // namespace

TPositionEntry::TPositionEntry(TMainScene& scene, TSceneView& view, const TMainControls& controls, TChartTerrain& terrain,
                               TCameraControl& cameras, QWidget& window, const TUserMessages& messages)
    : scene_(scene), view_(view), controls_(controls), terrain_(terrain), cameras_(cameras), window_(window), messages_(messages) {
  // Default Sleep and Ask: an event-pumping wait and a real Yes/No box on the main window.
  Sleep = PumpingSleep;
  Ask = [this](const QString& question) { return AskYesNo(&window_, question); };
  FillHemisphere(controls.Get<QComboBox>("cbxN"), "N", "S");
  FillHemisphere(controls.Get<QComboBox>("cbxE"), "E", "W");
  // Whole degrees and decimal minutes, never signed (the hemisphere lists give the sign): the
  // boxes refuse any other key, and an entry out of range takes the nearer bound.
  const struct {
    const char* name;
    const char* hint;
    bool degrees;
    int maxDegrees;
  } boxes[] = {{"Lat_1", "Latitude degrees", true, 90},
               {"Lat_2", "Latitude decimal minutes", false, 0},
               {"Long_1", "Longitude degrees", true, 180},
               {"Long_2", "Longitude decimal minutes", false, 0}};
  for (const auto& b : boxes)
    if (auto* box = controls.Get<TIASciEdit>(b.name)) {
      // The shown text is saved before the type and validator change and written back after them.
      const QString shown = box->text();
      TSciSettings& rules = box->Settings();
      rules.SciIntMin = 0;
      rules.SciIntMax = b.maxDegrees;
      rules.SciFloatMin = 0.0;
      rules.SciFloatMax = 59.9999;
      rules.SciNFixedPrecitionDigits = 2;
      box->SetSciType(b.degrees ? TSciType::iastInteger : TSciType::iastFloat);
      // Degrees take up to three digits; minutes take up to two digits and up to four decimals.
      box->setValidator(new QRegularExpressionValidator(QRegularExpression(b.degrees ? R"(\d{0,3})" : R"(\d{0,2}(\.\d{0,4})?)"), box));
      box->setText(shown);
      box->setToolTip(b.hint);
      box->setEnabled(true);
      // Routes key presses and right clicks on these boxes to eventFilter.
      box->installEventFilter(this);
    }
  for (const char* name : {"cbxN", "cbxE"})
    if (QWidget* w = controls.Widgets.count(name) ? controls.Widgets.at(name) : nullptr) w->setEnabled(true);
  if (auto* button = controls.Get<TKVTTransparentButton>("btnAcceptPos")) {
    button->setEnabled(true);
    QObject::connect(button, &TKVTTransparentButton::OnClick, this, [this] { btnAcceptPosClick(); });
  }
  if (auto* follow = controls.Get<QCheckBox>("chkFollow")) {
    QObject::connect(follow, &QCheckBox::toggled, this, [this](bool on) { FollowBoatChanged(on); });
    // Applied once now, so read-only matches the check box's state at start.
    FollowBoatChanged(follow->isChecked());
  }
  WritePosition(terrain.Position());
}

TPositionBoxes TPositionEntry::Boxes() const {
  TPositionBoxes boxes;
  boxes.LatDegrees = BoxValue(controls_, "Lat_1");
  boxes.LatMinutes = BoxValue(controls_, "Lat_2");
  boxes.LonDegrees = BoxValue(controls_, "Long_1");
  boxes.LonMinutes = BoxValue(controls_, "Long_2");
  // A missing list leaves South or West at its default.
  if (const auto* n = controls_.Get<QComboBox>("cbxN")) boxes.South = n->currentText() == "S";
  if (const auto* e = controls_.Get<QComboBox>("cbxE")) boxes.West = e->currentText() == "W";
  return boxes;
}

void TPositionEntry::WritePosition(const GeoPoint& position) {
  const DegreesMinutes lat = SplitForEntry(position.lat);
  // Longitudes past 180 are written as west: 190 becomes -170, shown as 170 W.
  const DegreesMinutes lon = SplitForEntry(position.lon > 180.0 ? position.lon - 360.0 : position.lon);
  auto write = [&](const char* name, const std::string& text) {
    if (auto* box = controls_.Get<TIASciEdit>(name)) box->setText(QString::fromStdString(text));
  };
  write("Lat_1", std::to_string(lat.degrees));
  write("Lat_2", FormatFloat(lat.minutes, "0.00"));
  write("Long_1", std::to_string(lon.degrees));
  write("Long_2", FormatFloat(lon.minutes, "0.00"));
  if (auto* n = controls_.Get<QComboBox>("cbxN")) n->setCurrentText(lat.negative ? "S" : "N");
  if (auto* e = controls_.Get<QComboBox>("cbxE")) e->setCurrentText(lon.negative ? "W" : "E");
  // The HUD lines take the longitude as given, without the wrap applied to the boxes.
  for (TGLKVTMenuLine& line : scene_.hudDisplayInfo->Lines()) {
    if (line.Title == "Latitude") line.Item = PositionText(position.lat, true, PositionStyle::MinuteMarked);
    if (line.Title == "Longitude") line.Item = PositionText(position.lon, false, PositionStyle::MinuteMarked);
  }
}

void TPositionEntry::FollowBoatChanged(bool on) {
  for (const char* name : kNumberBoxes)
    if (auto* box = controls_.Get<TIASciEdit>(name)) box->setReadOnly(on);
}

bool TPositionEntry::btnAcceptPosClick() {
  // A second press while the chart is still moving is not taken.
  if (busy_) return false;
  busy_ = true;
  QCoreApplication::processEvents();
  // The view is disabled for the whole move; pending events are handled just before, while it
  // still accepts them.
  view_.setEnabled(false);
  const GeoPoint position = PositionFromBoxes(Boxes());
  const bool valid = PositionInRange(position);
  if (!valid) {
    messages_.Show(QString(InvalidPositionMessage));
  } else {
    MoveTo(position);
  }
  if (!window_.isMinimized()) view_.setFocus();
  // Only a valid position reaches the plotter, and only when the hooked link level is 2 or more.
  if (valid && Hooks.PlotterLinkLevel && Hooks.PlotterLinkLevel() >= 2 && Hooks.SendPositionToPlotter) Hooks.SendPositionToPlotter(position);
  view_.setEnabled(true);
  // busy_ is cleared only after MoveTo returns; its waits pump events, and that is when a second
  // press could arrive.
  busy_ = false;
  return valid;
}

// Stops following and clears both track lines before the terrain moves. The source is waited on
// before its cell size and origin change, the load starts at the new grid point, and every Sleep
// is followed by WaitUntilReady.
void TPositionEntry::MoveTo(const GeoPoint& position) {
  if (auto* follow = controls_.Get<QCheckBox>("chkFollow")) follow->setChecked(false);
  if (Hooks.EndMarkAction) Hooks.EndMarkAction();
  for (scene::Line* track : {scene_.BoatTrackLine, scene_.NetTrackLine}) {
    track->clearNodes();
    track->setVisible(false);
  }
  if (Hooks.ClearTrackLines) Hooks.ClearTrackLines();
  terrain_.SetPosition(position);
  TPGSBitmapHDS& source = terrain_.Source();
  source.WaitUntilReady();
  terrain_.UseCellSizeAt(position.lat);
  source.SetOrigin(position.lon, position.lat);
  const TGridPoint grid = source.LatLonToGrid(position.lon, position.lat);
  if (Hooks.RequestLegendUpdate) Hooks.RequestLegendUpdate();
  Sleep(100);
  source.StartLoad(grid.x, grid.y);
  Sleep(500);
  source.WaitUntilReady();
  const glm::vec3 scale = scene_.TerrainRenderer1->scale();
  // Places the boat at the grid point: grid x negated on x, grid y on z, each times the renderer's
  // scale; sky and sea follow the boat.
  const glm::vec3 boat(static_cast<float>(-grid.x) * scale.x, 0.0f, static_cast<float>(grid.y) * scale.y);
  scene_.BoatCube->setPosition(boat);
  scene_.SkyCube->setPosition(boat);
  scene_.SeaPlane->setPosition(boat);
  cameras_.actResetCamExecute();
  const auto* follow = controls_.Get<QCheckBox>("chkFollow");
  scene::Camera* camera = view_.Viewer().camera();
  // The source follows the boat unless the sky camera is the current camera and following is off;
  // only then does it follow the camera.
  const bool fromBoat = !camera || camera != scene_.SkyCamera || (follow && follow->isChecked());
  const glm::vec3 from = fromBoat ? scene_.BoatForm->absolutePosition() : camera->absolutePosition();
  // x is negated again, matching the boat placement above.
  source.FollowPosition(-from.x, from.z);
  Sleep(500);
  source.WaitUntilReady();
  if (Hooks.UpdatePass) Hooks.UpdatePass();
  view_.update();
}

// Returns true only for a right click on a degree box, which is consumed; key presses and all
// other events are passed on.
bool TPositionEntry::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<TIASciEdit*>(watched);
  if (!box) return false;
  // A key in a read-only box offers to stop following, and the key still goes on to the box.
  if (event->type() == QEvent::KeyPress && box->isReadOnly()) {
    Lat_1KeyDown(box);
    return false;
  }
  if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    if (box->objectName() == "Lat_1" || box->objectName() == "Long_1") {
      Lat_1MouseDown(box->objectName() == "Lat_1");
      return true;
    }
  }
  return false;
}

// Asks only while following. On Yes it unchecks the box, which through the toggled connection
// makes the boxes writable again, then calls the hook and gives focus back to the box.
void TPositionEntry::Lat_1KeyDown(QWidget* box) {
  const auto* follow = controls_.Get<QCheckBox>("chkFollow");
  if (!follow || !follow->isChecked()) return;
  if (!Ask || !Ask("Do you wish to stop \"Follow Boat\"?")) return;
  if (auto* check = controls_.Get<QCheckBox>("chkFollow")) check->setChecked(false);
  if (Hooks.FollowBoatClick) Hooks.FollowBoatClick();
  box->setFocus();
}

// Shows one axis as decimal degrees, built from its degree and minute boxes only.
void TPositionEntry::Lat_1MouseDown(bool latitude) {
  const TPositionBoxes boxes = Boxes();
  const std::string text =
      latitude ? DecimalDegreesText(boxes.LatDegrees, boxes.LatMinutes) : DecimalDegreesText(boxes.LonDegrees, boxes.LonMinutes);
  messages_.Show(text);
}

}  // namespace velmara
