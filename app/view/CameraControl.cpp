/*
 * Drives the main view's cameras and the mouse on them. Camera numbers are 1-based positions in
 * the scene's camera table: ApplyCamera switches to one, and AfterCameraChange refreshes boat
 * markers, asks for a boat rescale and focuses the view. Mouse presses choose a cursor, moves
 * turn, pan or zoom by the difference from the previous move and update the cursor readout, and
 * roaming overrides both until ended. MapUpdate moves the boat to a geographic position and
 * reloads the terrain around it. Stored camera defaults apply only after RegisterDefaults.
 */
#include "app/view/CameraControl.h"

#include "app/forms/CameraFrm.h"
#include "app/logic/BoatRescale.h"
#include "app/logic/FrameLoopLogic.h"
#include "app/logic/PositionInput.h"
#include "app/scene/NetScene.h"
#include "app/shell/ProgramValues.h"
#include "app/view/ChartTerrain.h"
#include "app/view/MainControls.h"
#include "app/view/SceneView.h"
#include "controls/KVTTransBtn.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace velmara {
namespace {

// Hotspot at the top-left; a missing or unreadable picture falls back to the given shape.
QCursor PictureCursor(const char* name, Qt::CursorShape fallback) {
  const QPixmap picture(QString::fromStdString(Program().ProgramDir + "/data/pictures/" + name + ".png"));
  return picture.isNull() ? QCursor(fallback) : QCursor(picture, 0, 0);
}

}  // namespace

TCameraControl::TCameraControl(TMainScene& scene, TSceneView& view, const TMainControls& controls, TChartTerrain& terrain, QWidget& window,
                               TBoatRescale& rescale)
    : scene_(scene),
      view_(view),
      controls_(controls),
      terrain_(terrain),
      window_(window),
      rescale_(rescale),
      leftCursor_(PictureCursor("CURSORLEFT", Qt::OpenHandCursor)),
      rightCursor_(PictureCursor("CURSORRIGHT", Qt::SizeVerCursor)) {}

// Until this runs, RestoreCamera does nothing.
void TCameraControl::RegisterDefaults() { scene_.CameraDefaults.Register(scene_.Cameras()); }

// 0 when the current camera is none of the table's, such as the roam camera.
int TCameraControl::CurrentNumber() const {
  const auto cameras = scene_.Cameras();
  for (int i = 0; i < static_cast<int>(cameras.size()); ++i)
    if (view_.Viewer().camera() == cameras[i]) return i + 1;
  return 0;
}

void TCameraControl::btnCamerasClick() {
  const bool netShown = Hooks.NetShown && Hooks.NetShown();
  TCameraFrm dialog(CurrentNumber(), netShown, &window_);
  dialog.OnReset = [this] {
    const auto cameras = scene_.Cameras();
    for (int number = 1; number <= TCameraDefaults::Count; ++number) RestoreCamera(*cameras[number - 1], number);
  };
  dialog.exec();
  // A choice of 0 or less leaves the camera as it is.
  if (dialog.Chosen() > 0) SelectCamera(dialog.Chosen());
}

// Outside 1 to Count nothing changes; numbers 1, 2 and 4 also move or align their rigs first.
void TCameraControl::ApplyCamera(int number) {
  scene::Camera* camera = nullptr;
  switch (number) {
    case 1:
      camera = scene_.FishingCamera;
      // The fishing camera starts looking along the boat's heading with no follow turn.
      scene_.FishCameraCube->setAbsoluteDirection(scene_.BoatCube->absoluteDirection());
      FollowCameraTurn = 0.0f;
      break;
    case 2:
      // The sky rig is centred on the boat's local position.
      scene_.SkyCube->setPosition(scene_.BoatCube->position());
      camera = scene_.SkyCamera;
      break;
    case 4: camera = scene_.UnderBoatCamera; break;
    default:
      if (number >= 1 && number <= TCameraDefaults::Count) camera = scene_.Cameras()[number - 1];
      break;
  }
  if (!camera) return;
  // Roaming ends first: leaving roam sets the sky camera, which the chosen camera then replaces.
  if (roam_) RoamCamera1Click();
  view_.Viewer().setCamera(camera);
  // From under the boat its lines would cut through the picture.
  scene_.BoatDropLine->setVisible(number != 4);
}

void TCameraControl::AfterCameraChange() {
  // Marker option 1 when no hook is set.
  const int option = Hooks.BoatMarkerOption ? Hooks.BoatMarkerOption() : 1;
  ShowBoatMarkers(scene_, option, view_.Viewer().camera() == scene_.AtBottomCamera);
  rescale_.Request();
  if (!window_.isMinimized()) view_.setFocus();
}

void TCameraControl::SelectCamera(int number) {
  ApplyCamera(number);
  AfterCameraChange();
}

void TCameraControl::RestoreCamera(scene::Camera& camera, int number) const {
  // Before RegisterDefaults nothing is restored.
  if (scene_.CameraDefaults.Registered()) scene_.CameraDefaults.Restore(camera, number);
}

void TCameraControl::actResetCamExecute() {
  const auto cameras = scene_.Cameras();
  for (int number = 1; number <= TCameraDefaults::Count; ++number) RestoreCamera(*cameras[number - 1], number);
  // Looking from the net, the camera stays where it is.
  const int current = CurrentNumber();
  // With no current camera, ApplyCamera(0) changes nothing but the markers and rescale still
  // follow.
  if (current != 5 && current != 6) ApplyCamera(current);
  AfterCameraChange();
}

void TCameraControl::btnNorthClick() {
  if (scene::Camera* camera = view_.Viewer().camera()) PointCameraNorth(*camera);
}

void TCameraControl::RoamCamera1Click() {
  roam_ = !roam_;
  // Roaming starts 20 units up over the boat, facing its heading, with the cursor hidden.
  if (roam_) {
    const glm::vec3 boat = scene_.BoatForm->absolutePosition();
    scene_.DCRoam->setPosition({boat.x, 20.0f, boat.z});
    scene_.DCRoam->setDirection(scene_.BoatCube->absoluteDirection());
    view_.Viewer().setCamera(scene_.GLCameraRoam);
    SetViewCursor(QCursor(Qt::BlankCursor));
  } else {
    view_.unsetCursor();
    // Leaving roam always goes to the sky camera, whichever camera was current before.
    view_.Viewer().setCamera(scene_.SkyCamera);
  }
  if (QAction* item = controls_.Action("RoamCamera1")) item->setChecked(roam_);
}

// Ends roaming, restores every camera default, then selects the sky camera.
void TCameraControl::ResetForTest() {
  if (roam_) RoamCamera1Click();
  const auto cameras = scene_.Cameras();
  for (int number = 1; number <= TCameraDefaults::Count; ++number) RestoreCamera(*cameras[number - 1], number);
  SelectCamera(2);
}

bool TCameraControl::SourceReady() const { return terrain_.HasSource() && terrain_.Source().State() == THeightLoadState::GridReady; }

void TCameraControl::SetViewCursor(const QCursor& cursor) { view_.setCursor(cursor); }

void TCameraControl::GLSceneViewer1MouseDown(QMouseEvent* event) {
  // While roaming only a middle click counts, and it ends the roam.
  if (roam_) {
    if (event->button() == Qt::MiddleButton) RoamCamera1Click();
    return;
  }
  if (!SourceReady()) return;
  // Drag deltas are measured from here.
  last_ = event->position();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  // Middle or Ctrl+right: move cursor; left: the pointing hand while a mark is selected or
  // placing, else the left picture; plain right: the right picture.
  if (event->button() == Qt::MiddleButton || (event->button() == Qt::RightButton && ctrl))
    SetViewCursor(QCursor(Qt::SizeAllCursor));
  else if (event->button() == Qt::LeftButton)
    SetViewCursor((Hooks.MarkSelected && Hooks.MarkSelected()) || Placing() ? QCursor(Qt::PointingHandCursor) : leftCursor_);
  else if (event->button() == Qt::RightButton)
    SetViewCursor(rightCursor_);
}

void TCameraControl::GLSceneViewer1MouseUp(QMouseEvent*) {
  // The pointing hand stays after release while placing goes on.
  if (Placing())
    SetViewCursor(QCursor(Qt::PointingHandCursor));
  else
    view_.unsetCursor();
}

bool TCameraControl::Placing() const { return Hooks.Placing && Hooks.Placing(); }

void TCameraControl::GLSceneViewer1MouseMove(QMouseEvent* event) {
  if (roam_) return;
  const QPointF at = event->position();
  // The readout is only taken on a loaded grid and an enabled view.
  if (SourceReady() && view_.isEnabled()) CursorReadoutAt(at);
  scene::Camera* camera = view_.Viewer().camera();
  const Qt::MouseButtons buttons = event->buttons();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  // Previous minus current: moving 10 pixels right gives dx −10.
  const TMouseDelta delta{static_cast<float>(last_.x() - at.x()), static_cast<float>(last_.y() - at.y())};
  const bool sky = camera == scene_.SkyCamera;
  if (buttons == Qt::NoButton) {
    // The placing hand stays until the placing ends.
    if (!Placing()) view_.unsetCursor();
  } else if (!camera) {
  } else if (const TMouseDrag drag = MouseDrag(buttons & Qt::LeftButton, buttons & Qt::MiddleButton, buttons & Qt::RightButton, ctrl);
             drag == TMouseDrag::Turn) {
    // Turning is skipped while a mark is selected.
    if (!(Hooks.MarkSelected && Hooks.MarkSelected())) camera->moveAroundTarget(delta.dy, delta.dx);
  } else if (drag == TMouseDrag::Pan) {
    // The sky camera pans by moving its rig; any other camera pans by moving the boat along its
    // heading.
    if (sky)
      scene_.SkyCube->setPosition(scene_.SkyCube->position() + SkyPanOffset(delta, scene_.SkyCamera->position()));
    else
      scene_.BoatCube->setPosition(scene_.BoatCube->position() + BoatPanOffset(delta, scene_.BoatCube->direction()));
  } else if (drag == TMouseDrag::Zoom) {
    const float f = ZoomFactor(sky, delta);
    // The sky camera changes distance only when SkyZoomAllowed lets it; the others change scene
    // scale and focal length together.
    if (sky) {
      if (SkyZoomAllowed(camera->distanceToTarget(), f)) camera->adjustDistanceToTarget(f);
    } else {
      const TLens lens = ZoomLens({camera->sceneScale(), camera->focalLength()}, f);
      camera->setSceneScale(lens.SceneScale);
      camera->setFocalLength(lens.FocalLength);
    }
    // The boat follows the new zoom on the next rescale check.
    rescale_.Request();
  }
  // Deltas are per move, not from the press.
  last_ = at;
  // The net depth label is repositioned during any drag.
  if (buttons != Qt::NoButton && Hooks.PlaceNetDepthLabel) Hooks.PlaceNetDepthLabel();
}

void TCameraControl::CursorReadoutAt(const QPointF& at) {
  auto* txtMouse = controls_.Get<QLabel>("txtMouse");
  const std::optional<glm::vec3> hit = scene_.TerrainRenderer1->rayCastIntersect(view_.Viewer().rayFromScreen(view_.WindowPoint(at)));
  // Off the terrain the label is cleared and nothing else changes.
  if (!hit) {
    if (txtMouse) txtMouse->clear();
    return;
  }
  TPGSBitmapHDS& source = terrain_.Source();
  const scene::TerrainRenderer& renderer = *scene_.TerrainRenderer1;
  const glm::vec3 boat = scene_.BoatForm->absolutePosition();
  const glm::vec3 boatGrid = renderer.sceneToGrid(boat);
  const glm::vec3 pointGrid = renderer.sceneToGrid(*hit);
  const TLatLon from = source.GridToLatLon(boatGrid.x, boatGrid.y);
  const TLatLon to = source.GridToLatLon(pointGrid.x, pointGrid.y);
  const GeoPoint point{to.lat, to.lon};
  const double range = Range(from.lat, from.lon, to.lat, to.lon);
  const double extent = static_cast<double>(terrain_.CellSize()) * source.GridSize();
  const double bearing = CompassHeading(*hit - boat);
  // Grid height back to metres by the terrain's height scale.
  const double height = source.InterpolatedHeight(pointGrid.x, pointGrid.y) / static_cast<double>(terrain_.HeightScale());
  // Lake mode gives depth below the lake altitude (300 − 280 = 20); otherwise depth is the negated
  // height (−35 → 35).
  const double depth = Hooks.LakeMode && Hooks.LakeMode() ? (Hooks.LakeAltitude ? Hooks.LakeAltitude() : 0.0) - height : -height;
  const TDepthUnit unit = Program().DepthUnit;
  const std::optional<TCursorReadout> readout = CursorReadout(range, bearing, depth, unit, extent, point);
  // A refused readout leaves the label and HUD as they were.
  if (!readout) return;
  if (txtMouse) txtMouse->setText(QString::fromStdString(readout->Mouse));
  TGLKVTMenu& hud = *scene_.hudDisplayInfo;
  auto line = [&](const char* title) -> TGLKVTMenuLine* {
    for (TGLKVTMenuLine& l : hud.Lines())
      if (l.Title == title) return &l;
    return nullptr;
  };
  // The HUD lines are written only while "Latitude at Cursor" is shown.
  if (TGLKVTMenuLine* first = line("Latitude at Cursor"); first && first->Visible) {
    first->Item = readout->Latitude;
    if (TGLKVTMenuLine* l = line("Longitude at Cursor")) l->Item = readout->Longitude;
    if (TGLKVTMenuLine* l = line("Depth at Cursor")) l->Item = readout->Depth;
    if (TGLKVTMenuLine* l = line("Boat to Cursor Bearing")) l->Item = readout->Bearing;
    if (TGLKVTMenuLine* l = line("Boat to Cursor Range")) l->Item = readout->Range;
  }
  // Range goes out in nautical miles: 3704 m / 1852 = 2.
  if (Hooks.MouseInfo) Hooks.MouseInfo(range / 1852.0, bearing, MetresToDisplayDepth(static_cast<float>(depth), unit), point);
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  // The plotter gets the cursor only when neither left nor middle is held.
  if (!(buttons & (Qt::LeftButton | Qt::MiddleButton)) && Hooks.SendCursorToPlotter) Hooks.SendCursorToPlotter(point);
}

glm::vec3 TCameraControl::BoatPosition() const { return scene_.BoatForm->absolutePosition(); }

// Scene x is the negated grid x, as MapUpdate lays the boat out.
glm::vec2 TCameraControl::FollowGrid(const glm::vec3& p) { return {-p.x, p.z}; }

void TCameraControl::MapUpdate(double latitude, double longitude, double heading) {
  // A 0,0 position is taken as none: the map view button is released and nothing moves.
  if (latitude == 0.0 && longitude == 0.0) {
    if (auto* button = controls_.Get<TKVTTransparentButton>("btnMapView")) button->SetDown(false);
    return;
  }
  if (auto* follow = controls_.Get<QCheckBox>("chkFollow")) follow->setChecked(false);
  TPGSBitmapHDS& source = terrain_.Source();
  // The source takes longitude first; the grid's y maps to scene z through scale.y.
  const TGridPoint grid = source.LatLonToGrid(longitude, latitude);
  const glm::vec3 scale = scene_.TerrainRenderer1->scale();
  glm::vec3 boat(static_cast<float>(-grid.x) * scale.x, 0.0f, static_cast<float>(grid.y) * scale.y);
  // The boat stays at height 0 where the terrain gives no height.
  if (const std::optional<float> height = scene_.TerrainRenderer1->sceneHeightAt(boat)) boat.y = BoatHeightOver(*height, BoatHeightOffset, terrain_.WaterSurfaceHeight());
  scene_.BoatCube->setPosition(boat);
  scene_.SkyCube->setPosition(boat);
  const SceneDirection d = DirectionFromHeading(heading);
  scene_.BoatCube->setDirection({static_cast<float>(d.x), 0.0f, static_cast<float>(d.z)});
  if (Hooks.SetBoatHeading) Hooks.SetBoatHeading(heading);
  // The sky camera is reset to its stored default around the new position.
  RestoreCamera(*scene_.SkyCamera, 2);
  if (Hooks.NetPositionUpdate) Hooks.NetPositionUpdate();
  view_.setFocus();
  const auto* follow = controls_.Get<QCheckBox>("chkFollow");
  scene::Camera* camera = view_.Viewer().camera();
  // The boat's position is used unless the sky camera is current with Follow off, which holds once
  // 824 has unchecked Follow unless something checks it again.
  const bool fromBoat = camera != scene_.SkyCamera || (follow && follow->isChecked()) || !camera;
  const glm::vec2 at = FollowGrid(fromBoat ? BoatPosition() : camera->absolutePosition());
  source.FollowPosition(at.x, at.y);
  // Blocks until the grid around the new position is ready, before the bearing tool and recentre
  // read it.
  source.WaitUntilReady();
  if (Hooks.UpdateBearingTool) Hooks.UpdateBearingTool();
  if (Hooks.RequestRecentre) Hooks.RequestRecentre();
  view_.update();
}

float TCameraControl::BoatScaleFactor() const {
  const bool sky = view_.Viewer().camera() == scene_.SkyCamera;
  return velmara::BoatScaleFactor(sky, sky ? scene_.SkyCamera->distanceToTarget() : 0.0f);
}

}  // namespace velmara
