/*
 * Runs the bearing tool on top of the scene: a button click or a menu choice arms it, MouseDown
 * turns the next terrain click into an anchor through Place, and Refresh redraws the line, arrow
 * and text from the boat or net to that anchor. Arming goes through the shared placement-mode
 * hooks, so another placing can take the mode away. Armed is true only while the local flag and
 * that mode agree. Showing is simply the visibility of BearingCube, which Arm clears each time it
 * runs and only Place sets again.
 */
#include "app/view/BearingControl.h"

#include "app/logic/MouseNavigation.h"
#include "app/scene/MainScene.h"
#include "app/view/ChartTerrain.h"
#include "app/view/MainControls.h"
#include "app/view/SceneView.h"
#include "base/Geodesy.h"
#include "controls/KVTTransBtn.h"
#include "views/BearingTool.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

namespace velmara {

TBearingControl::TBearingControl(TMainScene& scene, TSceneView& view, const TMainControls& controls, TChartTerrain& terrain,
                                 QWidget& window)
    : scene_(scene), view_(view), terrain_(terrain) {
  ppmBearing_ = new QMenu(&window);
  ppmBearing_->setObjectName("ppmBearing");
  actBearingBoat_ = ppmBearing_->addAction("Bearing From Boat");
  actBearingBoat_->setObjectName("actBearingBoat");
  actBearingBoat_->setCheckable(true);
  actBearingBoat_->setChecked(true);
  actBearingNet_ = ppmBearing_->addAction("Bearing From Net");
  actBearingNet_->setObjectName("actBearingNet");
  actBearingNet_->setCheckable(true);
  actBearingNet_->setEnabled(false);
  // Every connection has links_ as its context, so each ends when this object is destroyed rather
  // than with the menu or button.
  QObject::connect(ppmBearing_, &QMenu::aboutToShow, &links_, [this] { ppmBearingPopup(); });
  QObject::connect(actBearingBoat_, &QAction::triggered, &links_, [this] { actBearingBoatExecute(); });
  QObject::connect(actBearingNet_, &QAction::triggered, &links_, [this] { actBearingNetExecute(); });
  btnBearing_ = controls.Get<TKVTTransparentButton>("btnBearing");
  // Without btnBearing the menu is never attached and no click is connected.
  if (btnBearing_) {
    btnBearing_->setEnabled(true);
    btnBearing_->SetPopUpMenu(ppmBearing_);
    QObject::connect(btnBearing_, &TKVTTransparentButton::OnClick, &links_, [this] { btnBearingClick(); });
  }
}

TBearingControl::~TBearingControl() {
  // The button is given no menu before the menu it holds is deleted.
  if (btnBearing_) btnBearing_->SetPopUpMenu(nullptr);
  delete ppmBearing_;
}

// A missing BearingMode hook means never armed, whatever armed_ says.
bool TBearingControl::Armed() const { return armed_ && Hooks.BearingMode && Hooks.BearingMode(); }

bool TBearingControl::Shown() const { return scene_.BearingCube->visible(); }

// Arming or disarming both hide the anchor, so Hide is just a disarm and re-arming clears a point
// already shown.
void TBearingControl::Arm(bool on) {
  armed_ = on;
  if (btnBearing_) btnBearing_->SetDown(on);
  if (Hooks.SetBearingMode) Hooks.SetBearingMode(on);
  scene_.BearingCube->setVisible(false);
  if (on)
    view_.setCursor(Qt::PointingHandCursor);
  else
    view_.unsetCursor();
}

void TBearingControl::btnBearingClick() { Arm(!Armed()); }

// Choosing an origin then toggles arming like the button, so a choice made while armed disarms.
void TBearingControl::actBearingBoatExecute() {
  fromNet_ = false;
  actBearingBoat_->setChecked(true);
  actBearingNet_->setChecked(false);
  btnBearingClick();
}

void TBearingControl::actBearingNetExecute() {
  fromNet_ = true;
  actBearingNet_->setChecked(true);
  actBearingBoat_->setChecked(false);
  btnBearingClick();
}

// Each opening re-reads NetOut for the net item and clears both check marks.
void TBearingControl::ppmBearingPopup() {
  actBearingNet_->setEnabled(Hooks.NetOut && Hooks.NetOut());
  actBearingBoat_->setChecked(false);
  actBearingNet_->setChecked(false);
}

std::optional<glm::vec3> TBearingControl::TerrainPointAt(const QPointF& at) const {
  return scene_.TerrainRenderer1->rayCastIntersect(view_.Viewer().rayFromScreen(view_.WindowPoint(at)));
}

bool TBearingControl::HitsTool(const QPointF& at) const {
  const scene::PickHit hit = view_.Viewer().pick(view_.WindowPoint(at));
  return hit.object == scene_.BearingArrow || hit.object == scene_.BearingLine || hit.object == scene_.BearingText;
}

bool TBearingControl::MouseDown(QMouseEvent* event) {
  // Double clicks, other buttons, and a chart with no height source are left to the later
  // handlers.
  if (event->button() != Qt::LeftButton || event->type() == QEvent::MouseButtonDblClick || !terrain_.HasSource()) return false;
  if (armed_ && !Armed()) Arm(false);  // another placing took over
  if (Armed()) {
    const std::optional<glm::vec3> point = TerrainPointAt(event->position());
    // A click off the terrain is not consumed and the tool stays armed.
    if (!point) return false;
    Place(*point);
    return true;
  }
  // Unarmed, only a click on the shown arrow, line or text is taken, and it hides the tool.
  if (Shown() && HitsTool(event->position())) {
    Hide();
    return true;
  }
  return false;
}

void TBearingControl::Place(const glm::vec3& terrainPoint) {
  const glm::vec3 boat = scene_.BoatCube->absolutePosition();
  // Terrain x and z with the boat's height, which stays when no ground height is found there.
  glm::vec3 anchor(terrainPoint.x, boat.y, terrainPoint.z);
  if (const std::optional<float> ground = scene_.TerrainRenderer1->sceneHeightAt(anchor)) {
    // Scene units per metre of height; for example scale.z 1.28 and height scale 10 give 1.28 × 10
    // / 128 = 0.1.
    const float unitsPerMetre = scene_.TerrainRenderer1->scale().z * static_cast<float>(terrain_.HeightScale()) / 128.0f;
    anchor.y = BearingAnchorHeight(boat.y, *ground, unitsPerMetre);
  }
  scene_.BearingCube->setPosition(anchor);
  // One point an arming.
  Arm(false);
  // Must follow Arm(false), which hides the cube.
  scene_.BearingCube->setVisible(true);
  Refresh();
}

TBearingControl::LatLon TBearingControl::PositionOf(const glm::vec3& scenePoint) const {
  // Scene point to grid cell, then the height source's grid-to-geographic conversion.
  const glm::vec3 grid = scene_.TerrainRenderer1->sceneToGrid(scenePoint);
  const TLatLon at = terrain_.Source().GridToLatLon(grid.x, grid.y);
  return {at.lat, at.lon};
}

void TBearingControl::Refresh() {
  if (!Shown() || !terrain_.HasSource()) return;
  // The origin follows the last menu choice, the boat unless "Bearing From Net" was picked.
  const scene::SceneObject& originObject = fromNet_ ? *scene_.NetCube : *scene_.BoatCube;
  const glm::vec3 origin = originObject.absolutePosition();
  const glm::vec3 anchor = scene_.BearingCube->absolutePosition();
  const glm::vec3 back = origin - anchor;
  // Both nodes are offsets from the anchor: zero, then the vector back to the origin.
  scene_.BearingLine->clearNodes();
  scene_.BearingLine->addNode(glm::vec3(0.0f));
  scene_.BearingLine->addNode(back);
  const LatLon from = PositionOf(origin), to = PositionOf(anchor);
  const double range = Range(to.lat, to.lon, from.lat, from.lon);
  // Extent of the loaded grid, e.g. cell size 25 × 1024 cells = 25600, passed so BearingReading
  // can refuse a reading.
  const double extent = static_cast<double>(terrain_.CellSize()) * terrain_.Source().GridSize();
  const std::optional<std::string> text = BearingReading(range, CompassHeading(anchor - origin), extent);
  // A refused reading hides the tool, which also disarms it.
  if (!text) {
    Hide();
    return;
  }
  scene_.BearingText->setText(*text);
  // The arrow points from the origin to the point, its head on the point.
  const float length = glm::length(back);
  // A zero-length line leaves the arrow with its last shape, avoiding a division by zero.
  if (length > 0.0f) {
    const glm::vec3 along = -back / length;
    // Arrow length is 8% of the line, at least 0.5: a line of 20 gives 1.6, a line of 4 gives 0.5.
    const float arrow = std::max(length * 0.08f, 0.5f);
    scene::ArrowLine::Proportions shape;
    shape.height = arrow;
    shape.headHeight = arrow * 0.4f;
    shape.bottomRadius = shape.topRadius = arrow * 0.04f;
    shape.headRadius = arrow * 0.12f;
    scene_.BearingArrow->setProportions(shape);
    // Set back one arrow length toward the origin, so its length ends at the anchor.
    scene_.BearingArrow->setPosition(-along * arrow);
    scene_.BearingArrow->setDirection(along);
  }
  // The text anchor differs when viewing from the behind camera.
  const bool behind = view_.Viewer().camera() == scene_.BehindCamera;
  const glm::vec3 projected = view_.Viewer().sceneToScreen(BearingTextAnchor(anchor, behind));
  // The view height in device pixels goes with the projected point to place the text corner.
  const float height = static_cast<float>(view_.height() * view_.devicePixelRatioF());
  scene_.BearingText->setScreenPosition(BearingTextCorner(projected, height));
}

void TBearingControl::Hide() {
  Arm(false);
}

std::string TBearingControl::StateText() const {
  if (!Shown()) return "-";
  std::string text = scene_.BearingText->text();
  // Line breaks and blanks are replaced so the port's reply stays one token.
  std::replace(text.begin(), text.end(), '\n', '|');
  std::replace(text.begin(), text.end(), ' ', '_');
  return text;
}

}  // namespace velmara
