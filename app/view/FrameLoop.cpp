/*
 * Runs the chart's per-frame work from Progress, which does nothing while Suspended. Frame times
 * add up in an accumulator. On the first frame past kTick the half-second work runs (plotter
 * cursor, vessel following, bearing tool, sky-anchor levelling, net info), and the accumulator
 * goes back to zero. Keys and TurnKeys set the update and moved flags. UpdatePass then writes
 * depth, rings, position boxes and heads-up lines, but only once the height grid is ready.
 * FollowBoatClicked jumps the chart to the vessel and sets newPosition_, which the next Progress
 * uses and then clears. From then on FollowVessel tracks the vessel on each tick while the box
 * stays ticked.
 */
#include "app/view/FrameLoop.h"

#include "app/logic/BoatRescale.h"
#include "app/shell/ProgramValues.h"
#include "app/logic/FrameLoopLogic.h"
#include "app/logic/NavigationReadout.h"
#include "app/view/SceneView.h"
#include "link/ShipDataX.h"
#include "platform/MessagePort.h"
#include "terrain/ProgressState.h"

#include <QApplication>
#include <QCursor>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <utility>

namespace velmara {
namespace {

// Seconds. With 0.2 s frames the accumulator reads 0.2, 0.4 and 0.6, so the third frame is the
// tick.
constexpr double kTick = 0.5;
// The sky camera's depth of view in the camera table.
constexpr float kSkyTableDepth = 4000.0f;

// Two decimals, rounded: 12.3456 minutes gives "12.35".
std::string Minutes(double minutes) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", minutes);
  return text;
}

}  // namespace

// Position starts at the terrain's. The ship data gets the terrain's height scale now, and
// FollowBoatClicked refreshes it later.
TFrameLoop::TFrameLoop(TMainScene& scene, TSceneView& view, const TMainControls& controls, TChartTerrain& terrain, TGraphicsTest& test,
                       TBoatRescale& rescale)
    : scene_(scene), view_(view), controls_(controls), terrain_(terrain), test_(test), rescale_(rescale), shipData_(std::make_unique<TShipData>()),
      latitude_(terrain.Latitude()), longitude_(terrain.Longitude()) {
  shipData_->HeightScale = terrain_.HeightScale();
}

TFrameLoop::~TFrameLoop() = default;

bool TFrameLoop::SkyCurrent() const { return view_.Viewer().camera() == scene_.SkyCamera; }

// Any outstanding Pause(true), or any load state other than GridReady, suspends frames.
bool TFrameLoop::Suspended() const { return pauses_ > 0 || terrain_.Source().State() != THeightLoadState::GridReady; }

void TFrameLoop::Progress(double deltaTime) {
  if (Suspended()) return;
  accumulator_ += deltaTime;
  const bool frameTick = accumulator_ > kTick;

  // After a finished load, the legend hook runs if following was on at the last click. If the box
  // was ticked only since then, the sky anchor jumps to the boat instead.
  if (terrain_.ProcessHeightChange()) {
    if (Hooks.HeightsChanged) Hooks.HeightsChanged();
    auto* follow = controls_.Get<QCheckBox>("chkFollow");
    if (followAtLastClick_) {
      if (Hooks.LegendChanged) Hooks.LegendChanged();
    } else if (follow && follow->isChecked()) {
      scene_.SkyCube->setPosition(scene_.BoatCube->position());
    }
  }
  if (frameTick && Hooks.PlotterCursor) Hooks.PlotterCursor();
  if (frameTick && followAtLastClick_) {
    if (auto* follow = controls_.Get<QCheckBox>("chkFollow"); follow && follow->isChecked()) FollowVessel();
  }
  if (terrain_.TakeContoursReady() && Hooks.ContoursReady) Hooks.ContoursReady();
  // The progress window goes once frames are being drawn.
  platform::PostMessage("TProgressFrm", {ProgressWindowMessage, 0, 0});

  // A position set by FollowBoatClicked forces an update pass this frame.
  bool update = newPosition_;
  bool moved = false;
  if (test_.Running()) scene_.SkyCamera->moveAroundTarget(0.0f, TGraphicsTest::OrbitDegreesPerFrame);
  // Movement keys need the view to have the keyboard; the turn keys only need an active window.
  if (QApplication::activeWindow() && view_.hasFocus()) Keys(deltaTime, update, moved);
  if (QApplication::activeWindow()) TurnKeys(update, moved);
  if (newPosition_) {
    if (!view_.window()->isMinimized()) view_.setFocus();
    SetBoatOnTerrain();
  }
  if (frameTick && Hooks.BearingUpdate) Hooks.BearingUpdate();
  // The pass needs the loaded heights; while a load runs it waits for a later frame.
  if ((update || recentre_) && terrain_.Source().State() == THeightLoadState::GridReady) {
    recentre_ = false;
    UpdatePass(moved);
  }
  Headings();
  if (frameTick) {
    // Each tick the sky anchor keeps its ground position but takes the boat's height.
    glm::vec3 anchor = scene_.SkyCube->position();
    anchor.y = scene_.BoatCube->position().y;
    scene_.SkyCube->setPosition(anchor);
    if (Hooks.NetInfoRefresh) Hooks.NetInfoRefresh();
    accumulator_ = 0.0;
  }
  // Cleared only after UpdatePass has seen it, so the pass rewrites the position boxes for a new
  // position.
  newPosition_ = false;
}

void TFrameLoop::Keys(double deltaTime, bool& update, bool& moved) {
  const bool sky = SkyCurrent();
  const TMoveSpeed speed = MoveSpeed(deltaTime, view_.KeyDown(Qt::Key_Shift), sky);
  scene::Camera* camera = view_.Viewer().camera();
  if (!camera) return;
  // The roam camera flies only while it is the current camera and the view's cursor is hidden.
  if (camera == scene_.GLCameraRoam && view_.cursor().shape() == Qt::BlankCursor) Roam(speed.step);
  // Z wins when both Z and X are held.
  if (view_.KeyDown(Qt::Key_Z) || view_.KeyDown(Qt::Key_X)) {
    const TZoom now{camera->sceneScale(), camera->focalLength()};
    const TZoom zoom = view_.KeyDown(Qt::Key_Z) ? ZoomIn(now) : ZoomOut(now);
    camera->setSceneScale(zoom.sceneScale);
    camera->setFocalLength(zoom.focalLength);
    moved = true;
    rescale_.Request();
  }
  // Page Up wins over Page Down. In the sky view the camera distance and depth of view change;
  // otherwise the height offset changes and forces an update pass.
  const bool pageUp = view_.KeyDown(Qt::Key_PageUp), pageDown = view_.KeyDown(Qt::Key_PageDown);
  if (pageUp || pageDown) {
    if (sky) {
      const float distance = camera->distanceToTarget();
      const TSkyDistanceChange change = pageUp ? SkyPageUp(distance, camera->depthOfView(), kSkyTableDepth)
                                               : SkyPageDown(distance, camera->depthOfView(), kSkyTableDepth);
      if (change.depthOfView) camera->setDepthOfView(*change.depthOfView);
      if (change.factor) camera->adjustDistanceToTarget(*change.factor);
    } else {
      heightOffset_ = pageUp ? HeightOffsetPageUp(heightOffset_) : HeightOffsetPageDown(heightOffset_);
      update = true;
    }
    moved = true;
    rescale_.Request();
  }
  const std::pair<int, TArrow> arrows[] = {
      {Qt::Key_Up, TArrow::Up}, {Qt::Key_Down, TArrow::Down}, {Qt::Key_Left, TArrow::Left}, {Qt::Key_Right, TArrow::Right}};
  // Every held arrow is applied, so two arrows move diagonally in one frame. The sky view moves
  // its anchor relative to the sky camera; otherwise the boat moves along its own direction and
  // goes back onto the terrain.
  for (const auto& [key, arrow] : arrows) {
    if (!view_.KeyDown(key)) continue;
    if (sky) {
      const glm::vec3 c = scene_.SkyCamera->position();
      scene_.SkyCube->setPosition(scene_.SkyCube->position() + SkyAnchorMove(arrow, {c.x, c.z}, speed.k));
    } else {
      const glm::vec3 d = scene_.BoatCube->direction();
      scene_.BoatCube->setPosition(scene_.BoatCube->position() + BoatMove(arrow, {d.x, d.z}, speed.k));
      SetBoatOnTerrain();
    }
    update = moved = true;
  }
}

// F11 turns 2° left and F12 2° right, and F11 wins when both are held. From 1°, F11 gives fmod(1 −
// 2 + 360, 360) = 359°. In the sky view the keys only force an update pass.
void TFrameLoop::TurnKeys(bool& update, bool& moved) {
  const bool f11 = view_.KeyDown(Qt::Key_F11), f12 = view_.KeyDown(Qt::Key_F12);
  if (!f11 && !f12) return;
  if (SkyCurrent()) {
    update = true;
    return;
  }
  SetBoatHeading(std::fmod(boatHeading_ + (f11 ? -2.0 : 2.0) + 360.0, 360.0));
  moved = true;
}

// The net heading is set together with the boat's; only the boat's direction turns here.
void TFrameLoop::SetBoatHeading(double heading) {
  boatHeading_ = netHeading_ = heading;
  const SceneDirection d = DirectionFromHeading(boatHeading_);
  scene_.BoatCube->setDirection({static_cast<float>(d.x), 0.0f, static_cast<float>(d.z)});
}

// RoamAdvance decides the advance from the left and right buttons. The camera then moves along its
// line of sight, and roamHeight_ adds up the vertical part.
void TFrameLoop::Roam(double step) {
  scene::Camera& camera = *scene_.GLCameraRoam;
  const Qt::MouseButtons buttons = view_.ButtonsDown();
  const double advance = RoamAdvance(buttons & Qt::LeftButton, buttons & Qt::RightButton, step);
  if (advance != 0.0) {
    const glm::vec3 look = camera.lookPoint() - camera.absolutePosition();
    const glm::vec3 move = glm::normalize(look) * static_cast<float>(advance);
    scene_.DCRoam->setPosition(scene_.DCRoam->position() + move);
    roamHeight_ += move.y;
  }
  // Mouse look: the camera turns towards the mouse, which goes back to the middle of the view.
  const QPoint centre = view_.mapToGlobal(view_.rect().center());
  const QPoint mouse = QCursor::pos();
  const TRoamTurn turn = RoamTurn({static_cast<float>(centre.x()), static_cast<float>(centre.y())},
                                  {static_cast<float>(mouse.x()), static_cast<float>(mouse.y())});
  // The cursor is put back at the centre only when there was a turn or pitch.
  if (turn.turn == 0.0f && turn.pitch == 0.0f) return;
  scene_.DCRoam->turn(turn.turn);
  scene_.DCRoam->pitch(turn.pitch);
  QCursor::setPos(centre);
}

void TFrameLoop::FollowVessel() {
  double lat = 0.0, lon = 0.0;
  std::uint16_t status = 0;
  // A failed read, or a position of exactly 0,0, leaves everything as it was.
  if (!shipData_->ReadPosition(lat, lon, status) || (lat == 0.0 && lon == 0.0)) return;
  TPGSBitmapHDS& source = terrain_.Source();
  const TGridPoint grid = source.LatLonToGrid(lon, lat);
  const glm::vec2 at(static_cast<float>(grid.x), static_cast<float>(grid.y));
  // The gyro or compass gives the heading when our logger publishes one; else the course made
  // good turns the boat once it has moved a cell.
  const std::optional<double> heading = ShowInstruments();
  // courseFrom_ moves on only when CourseMadeGood gives a course. A heading from the instruments
  // overrides that course.
  if (const std::optional<double> course = CourseMadeGood(courseFrom_, at)) {
    if (!heading) SetBoatHeading(*course);
    courseFrom_ = at;
  }
  if (heading) SetBoatHeading(*heading);
  latitude_ = lat;
  longitude_ = lon;
  const glm::vec3 scale = scene_.TerrainRenderer1->scale();
  const glm::vec3 boat = scene_.BoatCube->position();
  // Scene x is minus grid x times the renderer's x scale, and scene z is grid y times its y scale.
  // Height is kept, and the sky anchor moves by the same amount as the boat.
  scene_.BoatCube->setPosition({static_cast<float>(-grid.x) * scale.x, boat.y, static_cast<float>(grid.y) * scale.y});
  scene_.SkyCube->setPosition(scene_.SkyCube->position() + scene_.BoatCube->position() - boat);
  // A vessel near the edge of the loaded window brings a load around it.
  source.FollowPosition(grid.x, grid.y);
  SetBoatOnTerrain();
  followed_ = true;
  // followed_ and the forced pass make the next UpdatePass rewrite the position boxes, even while
  // following.
  RequestUpdate();
}

std::optional<double> TFrameLoop::ShowInstruments() {
  TNavigationRecord navigation{};
  // With no navigation block read, the instrument lines keep their old text.
  if (!shipData_->ReadNavigation(navigation)) return std::nullopt;
  auto value = [&navigation](double field, uint16_t bit) {
    return (navigation.Valid & bit) ? std::optional<double>(field) : std::nullopt;
  };
  const TInstrumentLines lines =
      InstrumentLines({value(navigation.SounderDepth, NavDepthValid), value(navigation.SpeedOverGround, NavSpeedValid),
                       value(navigation.CourseOverGround, NavCourseValid)},
                      Program().DepthUnit);
  SetHud("Sounder Depth", lines.sounderDepth);
  SetHud("Speed Over Ground", lines.speed);
  SetHud("Course Over Ground", lines.course);
  return value(navigation.HeadingTrue, NavHeadingValid);
}

void TFrameLoop::TerrainChanged() {
  SetBoatOnTerrain();
  RequestUpdate();
}

void TFrameLoop::SetBoatOnTerrain() {
  // The boat floats: at the sea surface, or on the ground where that is higher.
  glm::vec3 boat = scene_.BoatCube->position();
  // Where the terrain gives no height, the ground counts as 0.
  const float ground = scene_.TerrainRenderer1->sceneHeightAt(boat).value_or(0.0f);
  boat.y = BoatHeightOver(ground, BoatHeightOffset, terrain_.WaterSurfaceHeight());
  scene_.BoatCube->setPosition(boat);
}

double TFrameLoop::ModelDepth(const glm::vec3& scenePoint) const {
  const glm::vec3 grid = scene_.TerrainRenderer1->sceneToGrid(scenePoint);
  // Grid heights are divided by the height scale, and depth is the water surface's altitude minus
  // that. With altitude 0 and height −25, depth is 25.
  const double height = terrain_.Source().InterpolatedHeight(grid.x, grid.y) / static_cast<double>(terrain_.HeightScale());
  // Depths are read from the water surface: the lake's on a lake.
  return terrain_.Lake().Altitude() - height;
}

void TFrameLoop::SetHud(const char* title, const std::string& value) {
  TGLKVTMenu& menu = *scene_.hudDisplayInfo;
  // The line is made visible only when SetItem reports that it set the item.
  if (menu.SetItem(title, value)) menu.Lines()[static_cast<std::size_t>(menu.IndexOfTitle(title))].Visible = true;
}

void TFrameLoop::UpdatePass(bool moved) {
  if (Hooks.NetUpdate) Hooks.NetUpdate();
  const glm::vec3 boat = scene_.BoatCube->position();
  const double depth = ModelDepth(boat);
  // The marker rings lie on the bed under the boat.
  const float bed = scene_.TerrainRenderer1->sceneHeightAt(boat).value_or(0.0f) + (depth >= 10.0 ? 2.0f : 0.1f);
  for (scene::Disk* disk : {scene_.GLDisk1, scene_.GLDisk2}) disk->setPosition({0.0f, bed - boat.y, 0.0f});
  const TDepthUnit unit = Program().DepthUnit;
  SetHud("Model Depth", ModelDepthLine(depth, unit));
  const std::string boatDepth = BoatDepthText(depth, unit, terrain_.Inshore());
  if (auto* label = controls_.Get<QLabel>("txtDepth")) label->setText(QString::fromStdString(boatDepth));
  scene_.hudBoatDepth->setText(boatDepth);

  auto* follow = controls_.Get<QCheckBox>("chkFollow");
  // followed_ is used up here, so one follow step rewrites the boxes only once.
  const bool followed = std::exchange(followed_, false);
  if (!(follow && follow->isChecked()) || newPosition_ || moved || followed) {
    const glm::vec3 grid = scene_.TerrainRenderer1->sceneToGrid(boat);
    const TLatLon position = terrain_.Source().GridToLatLon(grid.x, grid.y);
    // Nothing is written when latitude or longitude is exactly zero.
    if (position.lat != 0.0 && position.lon != 0.0) {
      latitude_ = position.lat;
      longitude_ = position.lon;
      const DegreesMinutes lat = SplitForEntry(latitude_), lon = SplitForEntry(longitude_);
      auto set = [&](const char* name, const std::string& text) {
        if (auto* edit = controls_.Get<QLineEdit>(name)) edit->setText(QString::fromStdString(text));
      };
      set("Lat_1", std::to_string(lat.degrees));
      set("Lat_2", Minutes(lat.minutes));
      set("Long_1", std::to_string(lon.degrees));
      set("Long_2", Minutes(lon.minutes));
      // Zero counts as N or E.
      if (auto* ns = controls_.Get<QComboBox>("cbxN")) ns->setCurrentText(latitude_ >= 0 ? "N" : "S");
      if (auto* ew = controls_.Get<QComboBox>("cbxE")) ew->setCurrentText(longitude_ >= 0 ? "E" : "W");
      SetHud("Latitude", PositionText(latitude_, true, PositionStyle::MinuteMarked));
      SetHud("Longitude", PositionText(longitude_, false, PositionStyle::MinuteMarked));
    }
  }
}

void TFrameLoop::Headings() {
  if (const scene::Camera* camera = view_.Viewer().camera())
    cameraHeading_ = SceneHeading(camera->lookPoint() - camera->absolutePosition());
  auto* follow = controls_.Get<QCheckBox>("chkFollow");
  // While following, the boat heading comes from SetBoatHeading and not from the boat's direction.
  if (!(follow && follow->isChecked())) boatHeading_ = SceneHeading(scene_.BoatCube->direction());
  // The shown headings start at −1, so the first call always writes the lines. After that, lines
  // and hook run only on a change, and the hook gets the heading truncated to whole degrees.
  if (boatHeading_ == shownBoatHeading_ && cameraHeading_ == shownCameraHeading_) return;
  shownBoatHeading_ = boatHeading_;
  shownCameraHeading_ = cameraHeading_;
  SetHud("Boat Heading", HeadingText(boatHeading_));
  SetHud("Camera Heading", HeadingText(cameraHeading_));
  if (Hooks.HeadingChanged) Hooks.HeadingChanged(std::trunc(boatHeading_));
}

void TFrameLoop::FollowBoatClicked() {
  // Waits for any running load before reading the box and the vessel's position.
  terrain_.Source().WaitUntilReady();
  auto* follow = controls_.Get<QCheckBox>("chkFollow");
  const bool ticked = follow && follow->isChecked();
  if (!ticked) {
    scene_.InfoText->setText("");
    scene_.InfoText->setVisible(false);
  }
  followAtLastClick_ = ticked;
  shipData_->HeightScale = terrain_.HeightScale();
  double lat = 0.0, lon = 0.0;
  std::uint16_t status = 0;
  const bool read = shipData_->ReadPosition(lat, lon, status);
  if (read && Hooks.IncomingStatus) Hooks.IncomingStatus(status);
  // A position of exactly 0,0 counts as none, as it does in FollowVessel.
  if (ticked && read && (lat != 0.0 || lon != 0.0)) {
    latitude_ = lat;
    longitude_ = lon;
    const TGridPoint grid = terrain_.MoveTo(lat, lon);
    // The main thread waits half a second before the boat is placed.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const glm::vec3 scale = scene_.TerrainRenderer1->scale();
    // The boat is placed at height 0. The next Progress puts it on the terrain because
    // newPosition_ is set.
    scene_.BoatCube->setPosition({static_cast<float>(-grid.x) * scale.x, 0.0f, static_cast<float>(grid.y) * scale.y});
    newPosition_ = true;
    scene_.SkyCube->setPosition(scene_.BoatCube->position());
    // The sky camera as it started: position, direction, scale and focal length.
    if (scene_.CameraDefaults.Registered()) scene_.CameraDefaults.Restore(*scene_.SkyCamera, 2);
    terrain_.Source().FollowPosition(grid.x, grid.y);
    courseFrom_ = {static_cast<float>(grid.x), static_cast<float>(grid.y)};
    terrain_.Source().WaitUntilReady();
  }
  // Ticking sets newPosition_ even when no position was read, so the next frame still runs an
  // update pass. Unticking clears it.
  newPosition_ = ticked;
  if (!view_.window()->isMinimized()) view_.setFocus();
}

}  // namespace velmara
