/*
 * Places the trawl net in the 3D scene on each update pass, then publishes where it was put.
 * UpdateNet first turns the net to the frame loop's net heading. It then takes one of three paths:
 * the sensor path (terrain match or sensor estimate), the virtual path (worked from the wire out),
 * or the resting place behind the boat. Both placing paths set netDepth_ and reading_, position
 * NetCube, run PlaceRig for doors, bed clamp and cables, and call Publish. reading_, netDepth_,
 * netPosition_, colour_ and rememberedDistance_ carry over between passes and feed the next pass,
 * the cod-end sphere and StateText. Positions go between Mercator metres, grid cells and scene
 * units through the terrain source and TerrainRenderer1.
 */
#include "app/view/NetUpdate.h"

#include "app/forms/NetFrm.h"
#include "app/forms/NetInfoFrm.h"
#include "app/shell/ProgramValues.h"
#include "app/view/CameraControl.h"
#include "app/view/ChartTerrain.h"
#include "app/view/FrameLoop.h"
#include "app/view/MainControls.h"
#include "app/view/SceneView.h"
#include "app/view/UserMessages.h"
#include "base/NumberFormat.h"
#include "link/ShipDataX.h"
#include "views/BearingTool.h"

#include <QAction>
#include <QCheckBox>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

namespace velmara {
namespace {

// Used for the cos(latitude) factors, e.g. 60 degrees gives a factor of 0.5.
constexpr double DegToRad = std::numbers::pi / 180.0;
// Scene units the net rests behind the boat while its place is not known.
constexpr float RestingDistance = 25.0f;

// Gives the colour's word for StateText; Normal falls out of the switch to "normal".
const char* ColourName(TNetColour colour) {
  switch (colour) {
    case TNetColour::Failed: return "failed";
    case TNetColour::LongDeadReckoning: return "orange";
    case TNetColour::NewMatch: return "green";
    case TNetColour::NoReading: return "blue";
    case TNetColour::Normal: break;
  }
  return "normal";
}

// Metres to the program's current depth unit, narrowed to float before converting.
float DisplayDepth(double metres) { return MetresToDisplayDepth(static_cast<float>(metres), Program().DepthUnit); }

}  // namespace

TNetUpdate::TNetUpdate(const TNetUpdateContext& context) : context_(context) {}

// A missing "chkFollow" control counts as unchecked.
bool TNetUpdate::FollowBoat() const {
  const auto* follow = context_.controls.Get<QCheckBox>("chkFollow");
  return follow && follow->isChecked();
}

double TNetUpdate::BoatFactor() const { return context_.cameras.BoatScaleFactor(); }

// Scales metres by the terrain height scale over 128 and by the renderer's z scale, e.g. 10 m at
// HeightScale 64 and z scale 1 gives 5 scene units; callers pass -netDepth_ so depths come out
// below zero.
double TNetUpdate::SceneHeight(double metres) const {
  return metres * context_.terrain.HeightScale() / 128.0 * context_.scene.TerrainRenderer1->scale().z;
}

// Horizontal metres to cells, e.g. 50 m at a 25 m cell size is 2; unlike SceneHeight it ignores
// the height scale.
double TNetUpdate::SceneLength(double metres) const { return metres / context_.terrain.CellSize(); }

// Scene x is the negated grid x, which is why StateText negates scene x again; y is left at 0 for
// the caller to set.
glm::vec3 TNetUpdate::MercatorToScene(const MercatorPoint& point) const {
  const TGridPoint grid = context_.terrain.Source().MetresToGrid(point.x, point.y);
  const glm::vec3 scale = context_.scene.TerrainRenderer1->scale();
  return {static_cast<float>(-grid.x) * scale.x, 0.0f, static_cast<float>(grid.y) * scale.y};
}

// Goes back through the renderer's own sceneToGrid rather than undoing the scale here.
MercatorPoint TNetUpdate::SceneToMercator(const glm::vec3& point) const {
  const glm::vec3 grid = context_.scene.TerrainRenderer1->sceneToGrid(point);
  const TGridPoint metres = context_.terrain.Source().GridToMetres(grid.x, grid.y);
  return {metres.x, metres.y};
}

GeoPoint TNetUpdate::SceneToGeo(const glm::vec3& point) const {
  const glm::vec3 grid = context_.scene.TerrainRenderer1->sceneToGrid(point);
  const TLatLon at = context_.terrain.Source().GridToLatLon(grid.x, grid.y);
  return {at.lat, at.lon};
}

double TNetUpdate::BedHeightAt(const glm::vec3& point) const {
  // Off the loaded terrain nothing holds the net up.
  return context_.scene.TerrainRenderer1->sceneHeightAt(point).value_or(std::numeric_limits<float>::lowest());
}

// Only the horizontal part, as x and z, of NetCube's direction.
TTowDirection TNetUpdate::NetDirection() const {
  const glm::vec3 d = context_.scene.NetCube->direction();
  return {d.x, d.z};
}

// y is zeroed so the net stays level whatever the heading.
void TNetUpdate::TurnNet(double heading) {
  const SceneDirection d = DirectionFromHeading(heading);
  context_.scene.NetCube->setDirection({static_cast<float>(d.x), 0.0f, static_cast<float>(d.z)});
}

// The turn comes first so each path starts from the net heading; SensorPath, VirtualPath and
// Resting may each set another direction afterwards.
void TNetUpdate::UpdateNet(const TNetUpdateInputs& inputs) {
  TurnNet(context_.frames.NetHeading());
  const int option = inputs.State.NetOption;
  bool stale = false;
  // A sensor failure returns false and falls through to Resting with stale telling whether the
  // stale bit caused it.
  if (FollowBoat() && option >= Matchnet && inputs.NetOut) {
    if (SensorPath(inputs, stale)) return PlaceNetDepthLabel();
  } else if (option == VirtualNet && inputs.Dialog && inputs.NetOut) {
    VirtualPath(inputs);
    return PlaceNetDepthLabel();
  }
  // Reached when neither path applied or the sensor read failed; the resting net is shown only
  // when that failure came from the stale bit.
  Resting(stale);
}

// Clears the heads-up lines, then sets the net RestingDistance back along the boat's horizontal
// direction, pointing the way the boat does, e.g. a boat at x 100, z 50 facing +z puts the net at
// x 100, z 25.
void TNetUpdate::Resting(bool shown) {
  TMainScene& scene = context_.scene;
  SetLines(true, false);
  const glm::vec3 boat = scene.BoatCube->position();
  const glm::vec3 direction = scene.BoatCube->direction();
  glm::vec3 net = boat - glm::vec3(direction.x, 0.0f, direction.z) * RestingDistance;
  // Off the loaded terrain the resting net sits at height 0, not at BedHeightAt's lowest float.
  net.y = scene.TerrainRenderer1->sceneHeightAt(net).value_or(0.0f);
  scene.NetCube->setPosition(net);
  scene.NetCube->setDirection({direction.x, 0.0f, direction.z});
  ShowNet(scene, context_.netScene, shown);
}

// Reads the net sensor once per pass. Matchnet estimates the net from the terrain, and other
// options estimate it from the sensor's own position. A position within GridSize of the boat is
// drawn at the sensor depth. A farther one is drawn behind the boat at the last near distance. The
// net is then lifted, rigged and published. Returns true even when no position came out; the net
// then stays where it was but still gets its colour and lines.
bool TNetUpdate::SensorPath(const TNetUpdateInputs& inputs, bool& stale) {
  TMainScene& scene = context_.scene;
  TFrameLoop& frames = context_.frames;
  TNetSensorRecord reading{};
  float average = 0;
  bool noReading = false, staleBit = false;
  const bool ok = frames.ShipData().ReadNetSensor(false, reading, average, noReading, staleBit);
  // On failure reading_ keeps the previous pass's values.
  if (!ok || staleBit) {
    ApplyColour(TNetColour::Failed);
    stale = staleBit;
    return false;
  }
  reading_ = reading;
  const TNetSetup& setup = inputs.Setup;
  // The reading's own latitude gives the factor; Matchnet replaces it with the frame loop's
  // latitude.
  double factor = std::cos(reading.Latitude * DegToRad);
  netDepth_ = reading.NetDepth;
  if (inputs.Info) inputs.Info->SetNetDepth(DisplayDepth(netDepth_));
  scene.hudNetDepth->setText(std::to_string(Round(DisplayDepth(netDepth_))));

  const bool match = inputs.State.NetOption == Matchnet;
  TNetColour colour = TNetColour::Normal;
  std::optional<MercatorPoint> net;
  if (match) {
    factor = std::cos(frames.Latitude() * DegToRad);
    const MercatorPoint boat = SceneToMercator(scene.BoatCube->position());
    // Without the dialog the match runs with a wire out of 0.
    const TMatchInput input{reading.NetDepth, reading.NetHeight, inputs.Dialog ? inputs.Dialog->WireOut() : 0, setup.Sweep, boat.x, boat.y,
                            MatchCourse(frames.NetHeading(), frames.BoatHeading()), static_cast<float>(factor)};
    const TMatchResult result = matching_.EstimateByTerrain(input, context_.terrain.Source());
    matchStatus_ = result.Status;
    // colours_ steps from its previous state, so the same status can give different colours over
    // passes; Reset clears it.
    colour = colours_.Next(result.Status);
    if (result.Found) net = MercatorPoint{result.X, result.Y};
    reading_.Spread = UsedSpread(reading.Spread, setup.Spread);
  } else {
    const TSensorEstimate estimate = EstimateFromSensor(reading, inputs.State.PositionSensor, setup, NetDirection(), factor);
    // Once, not at every update: the skipper sets the rig up and the estimate goes on.
    if (estimate.Failure && *estimate.Failure != TSensorFailure::NoPosition && !failureShown_ && context_.window.isVisible()) {
      failureShown_ = true;
      context_.messages.Show(std::string(NoNetParametersMessage));
    }
    net = estimate.Net;
  }
  // With no position the net is not moved.
  if (net) {
    ShowNet(scene, context_.netScene, true);
    const glm::vec3 point = MercatorToScene(*net);
    const glm::vec3 boat = scene.BoatCube->position();
    // Horizontal distance in scene units, e.g. net 30 east and 40 north of the boat gives 50.
    const double d = std::hypot(point.x - boat.x, point.z - boat.z);
    glm::vec3 at;
    if (d <= Program().GridSize) {
      if (noReading) colour = TNetColour::NoReading;
      at = {point.x, static_cast<float>(SceneHeight(-netDepth_)), point.z};
      // Only the near branch updates the remembered distance, which starts at 25.
      rememberedDistance_ = d;
    } else {
      // Farther than the loaded map: behind the boat at the last good distance.
      const glm::vec3 direction = scene.BoatCube->direction();
      at = boat - glm::vec3(direction.x, 0.0f, direction.z) * static_cast<float>(rememberedDistance_);
      TurnNet(frames.BoatHeading());
      // With no reading the far net rides an opening's length above the bed; with a reading the
      // sensor depth replaces that on the next line.
      at.y = static_cast<float>(BedHeightAt(at) + SceneLength(setup.Opening));
      if (!noReading) at.y = static_cast<float>(SceneHeight(-netDepth_));
      colour = TNetColour::Failed;
    }
    // Swaps the opening's height in height units for its height in cells, e.g. opening 10 m,
    // HeightScale 64, z scale 1, cell 25 m: y drops by 5 and rises by 0.4.
    at.y = static_cast<float>(at.y - SceneHeight(setup.Opening) + SceneLength(setup.Opening));
    scene.NetCube->setPosition(at);
    PlaceRig(setup, factor);
    // The chart tells the logging program where it found the net; a sensor's own position is
    // the logging program's to publish.
    Publish(match);
    if (inputs.Info) {
      // Publish has just set netPosition_, so it holds a value here.
      const GeoPoint shown = match ? *netPosition_ : GeoPoint{reading.Latitude, reading.Longitude};
      inputs.Info->SetLatitude(shown.lat);
      inputs.Info->SetLongitude(shown.lon);
    }
    // The cod-end sphere follows the "mnuShowITISphere" menu action; an absent action hides it.
    const QAction* sphere = context_.controls.Action("mnuShowITISphere");
    if (sphere && sphere->isChecked())
      ShowCodEndSphere(setup, factor);
    else
      scene.GLITINet->setVisible(false);
  }
  // Applied last so the far branch's Failed and the NoReading case win over the match colour.
  ApplyColour(colour);
  SetLines(false, noReading);
  return true;
}

// Sets the net from the wire out: the dialog's distance and offset for the kept depth give an
// offset from the boat along the turned net direction. The depth comes from a valid sensor reading
// while following the boat, otherwise from the modelled bed. Always writes the position back.
// Needs inputs.Dialog set; UpdateNet checks it.
void TNetUpdate::VirtualPath(const TNetUpdateInputs& inputs) {
  TMainScene& scene = context_.scene;
  TFrameLoop& frames = context_.frames;
  const TNetSetup& setup = inputs.Setup;
  const double factor = std::cos(frames.Latitude() * DegToRad);
  ShowNet(scene, context_.netScene, true);
  // The distance is worked from the depth kept from the previous pass; the depth found below is
  // used on the next one.
  const TNetDistance distance = inputs.Dialog->NetDistance(reading_.NetDepth);
  if (distance.CorrectedWireOut && WireOutCorrected) WireOutCorrected();

  const glm::vec3 boat = scene.BoatCube->position();
  const glm::vec3 toBoat = boat - scene.NetCube->position(), boatDirection = scene.BoatCube->direction();
  const SceneDirection heading = DirectionFromHeading(frames.NetHeading());
  const TVirtualNetTurn turn =
      VirtualNetTurn(inputs.JustApplied, {boatDirection.x, boatDirection.z}, toBoat.x, toBoat.z, {heading.x, heading.z});
  scene.NetCube->setDirection({static_cast<float>(turn.Direction.x), 0.0f, static_cast<float>(turn.Direction.z)});
  const double alignment = turn.Alignment;
  const TSceneOffset offset = VirtualNetOffset(distance.Distance, distance.Offset, factor, context_.terrain.CellSize(), NetDirection());
  // The old height is kept until the depth below is known.
  glm::vec3 at(boat.x + static_cast<float>(offset.x), scene.NetCube->position().y, boat.z + static_cast<float>(offset.z));
  scene.NetCube->setPosition(at);
  if (alignment >= 0 && FollowBoat()) TurnNet(frames.NetHeading());

  // A net sensor's depth and height while following the vessel; else the net a mouth's height
  // (and the camera's offset) above the bed.
  TNetSensorRecord reading{};
  float average = 0;
  bool noReading = false, staleBit = false;
  const bool valid = frames.ShipData().ReadNetSensor(false, reading, average, noReading, staleBit) && reading.Valid;
  if (valid && FollowBoat()) {
    reading_.NetDepth = reading.NetDepth;
    reading_.NetHeight = reading.NetHeight;
    reading_.Spread = reading.Spread;
  } else if (context_.terrain.Source().State() == THeightLoadState::GridReady) {
    const glm::vec3 grid = scene.TerrainRenderer1->sceneToGrid(at);
    const double model = context_.terrain.Source().InterpolatedHeight(grid.x, grid.y) / static_cast<double>(context_.terrain.HeightScale());
    reading_.NetHeight = static_cast<float>(setup.Opening + frames.HeightOffset());
    // E.g. a modelled bed of -80, an opening of 10 and a height offset of 2 give a height of 12
    // and a depth of 68.
    reading_.NetDepth = static_cast<float>(-model - reading_.NetHeight);
  }
  reading_.Spread = UsedSpread(reading_.Spread, setup.Spread);
  netDepth_ = reading_.NetDepth;
  scene.hudNetDepth->setText(std::to_string(Round(DisplayDepth(netDepth_))));
  if (inputs.Info) inputs.Info->SetNetDepth(DisplayDepth(netDepth_));
  at.y = static_cast<float>(SceneHeight(-netDepth_));
  scene.NetCube->setPosition(at);
  PlaceRig(setup, factor);
  Publish(true);
  if (inputs.Info) {
    inputs.Info->SetLatitude(netPosition_->lat);
    inputs.Info->SetLongitude(netPosition_->lon);
  }
  SetLines(false, false);
}

// Places the doors from sweep and spread in cells. When the grid is ready it clamps the net and
// each door to the bed heights under them, using the door half-heights. The cables are attached
// last so they follow the clamped positions.
void TNetUpdate::PlaceRig(const TNetSetup& setup, double factor) {
  TMainScene& scene = context_.scene;
  const double cellSize = context_.terrain.CellSize();
  PlaceDoors(scene, setup.Sweep / cellSize, static_cast<float>(setup.Spread / cellSize), cellSize, factor, BoatFactor(), setup.NetType == 2);
  if (context_.terrain.Source().State() == THeightLoadState::GridReady) {
    const glm::vec3 net = scene.NetCube->position();
    // The door positions are read as absolute positions, after PlaceDoors has moved them.
    const TBedClamp clamp = ClampNetToBed(net.y, SceneLength(setup.Opening), BedHeightAt(net), BedHeightAt(scene.Port_door->absolutePosition()),
                                          BedHeightAt(scene.StarBoard_Door->absolutePosition()), scene.Port_door->scale().y / 2.0,
                                          scene.StarBoard_Door->scale().y / 2.0);
    scene.NetCube->setPosition({net.x, static_cast<float>(clamp.NetHeight), net.z});
    // When the clamp reports MeshOnGroup, the net mesh's own y offset is zeroed.
    if (clamp.MeshOnGroup) {
      glm::vec3 mesh = scene.Netform->position();
      mesh.y = 0.0f;
      scene.Netform->setPosition(mesh);
    }
    auto lift = [](scene::Plane& door, double height) {
      glm::vec3 p = door.position();
      p.y = static_cast<float>(height);
      door.setPosition(p);
    };
    lift(*scene.Port_door, clamp.PortDoorHeight);
    lift(*scene.StarBoard_Door, clamp.StarboardDoorHeight);
  }
  AttachCables(scene);
}

// netPosition_ is updated on every call. Write-back sends a copy of reading_ with latitude and
// longitude replaced by the drawn position. NetPoint, when set, gets the depth in metres.
void TNetUpdate::Publish(bool writeBack) {
  const GeoPoint at = SceneToGeo(context_.scene.NetCube->position());
  netPosition_ = at;
  if (writeBack) {
    TNetSensorRecord record = reading_;
    record.Latitude = at.lat;
    record.Longitude = at.lon;
    context_.frames.ShipData().WriteNetPosition(record);
  }
  if (NetPoint) NetPoint(at.lat, at.lon, static_cast<float>(netDepth_));
}

// Estimates the cod end from the kept reading as if from the CodEndSensor position, and hides the
// sphere when no estimate comes out.
void TNetUpdate::ShowCodEndSphere(const TNetSetup& setup, double factor) {
  TMainScene& scene = context_.scene;
  const TSensorEstimate estimate = EstimateFromSensor(reading_, CodEndSensor, setup, NetDirection(), factor);
  if (!estimate.Net) {
    scene.GLITINet->setVisible(false);
    return;
  }
  glm::vec3 at = MercatorToScene(*estimate.Net);
  at.y = static_cast<float>(SceneHeight(-reading_.NetDepth));
  scene.GLITINet->setRadius(0.5f);
  // The sphere's position is given in NetCube's local frame through absoluteToLocal.
  scene.GLITINet->setPosition(scene.NetCube->absoluteToLocal(at));
  scene.GLITINet->setVisible(true);
}

// clear blanks both heads-up lines; otherwise they are written from netDepth_ and reading_ in the
// current unit.
void TNetUpdate::SetLines(bool clear, bool noReading) {
  TGLKVTMenu& menu = *context_.scene.hudDisplayInfo;
  const TDepthUnit unit = Program().DepthUnit;
  menu.SetItem("Net Depth", clear ? std::string() : NetDepthLine(noReading, netDepth_, unit));
  menu.SetItem("Net Height", clear ? std::string() : NetHeightLine(reading_.NetHeight, unit));
}

// Stores the colour for Colour and StateText, then sets emission and ambient with alpha 1 on each
// net material found by name.
void TNetUpdate::ApplyColour(TNetColour colour) {
  colour_ = colour;
  const TNetColourValues values = NetColourValues(colour);
  for (const std::string& name : context_.scene.NetMaterials.names())
    if (scene::Material* material = context_.scene.NetMaterials.find(name)) {
      material->emission = {values.Emission[0], values.Emission[1], values.Emission[2], 1.0f};
      material->ambient = {values.Ambient[0], values.Ambient[1], values.Ambient[2], 1.0f};
    }
}

// The anchor depends on whether the behind camera is active. Screen y is flipped against the
// device-pixel height, e.g. 800 px at ratio 1.5 gives 1200, and projected y 300 lands at 884.
void TNetUpdate::PlaceNetDepthLabel() {
  TMainScene& scene = context_.scene;
  TSceneView& view = context_.view;
  const bool behind = view.Viewer().camera() == scene.BehindCamera;
  const glm::vec3 projected = view.Viewer().sceneToScreen(BearingTextAnchor(scene.NetCube->absolutePosition(), behind));
  const float height = static_cast<float>(view.height() * view.devicePixelRatioF());
  scene.hudNetDepth->setScreenPosition({projected.x, height - projected.y - 16.0f});
}

void TNetUpdate::DrawSearchArea(bool shown, double netDepth) {
  scene::Polygon& area = *context_.scene.GLSearchArea;
  // Hidden when not asked for or while the matcher has no far limit.
  if (!shown || matching_.Far() <= 0) {
    area.setVisible(false);
    return;
  }
  const glm::vec3 boat = context_.scene.BoatCube->position();
  const float y = static_cast<float>(SceneHeight(-netDepth));
  std::vector<glm::vec3> nodes;
  for (const TSceneOffset& node : SearchAreaNodes(context_.frames.NetHeading(), matching_.Near(), matching_.Far(), context_.terrain.CellSize()))
    nodes.emplace_back(boat.x + static_cast<float>(node.x), y, boat.z + static_cast<float>(node.z));
  area.setNodes(std::move(nodes));
  scene::Material& material = area.material();
  // Grey, keeping the diffuse alpha before the opacity is set to 0.3.
  material.diffuse = {0.25f, 0.25f, 0.25f, material.diffuse.a};
  material.setOpacity(0.3f);
  material.culling = scene::FaceCulling::Back;
  area.setVisible(true);
}

// reading_, rememberedDistance_ and the net's place are left as they are.
void TNetUpdate::Reset() {
  matching_.ResetMatching();
  colours_ = {};
  failureShown_ = false;
  context_.scene.GLSearchArea->setVisible(false);
}

std::string TNetUpdate::StateText() const {
  const TMainScene& scene = context_.scene;
  const glm::vec3 net = scene.NetCube->position();
  const std::optional<float> bed = scene.TerrainRenderer1->sceneHeightAt(net);
  const double perMetre = SceneHeight(1.0);
  // Scene height over one metre's scene height, e.g. net 2 above the bed at 0.5 per metre gives 4
  // m; 0 off the terrain or when the scale is not positive.
  const double aboveBed = bed && perMetre > 0 ? (net.y - *bed) / perMetre : 0.0;
  // The heads-up "Net Depth" value, blanks as "|".
  std::string line = "-";
  // The line stays "-" when the item is missing or empty; spaces become '|' so the field reads as
  // one word.
  if (const int at = scene.hudDisplayInfo->IndexOfTitle("Net Depth"); at >= 0 && !scene.hudDisplayInfo->Lines()[static_cast<std::size_t>(at)].Item.empty())
    line = scene.hudDisplayInfo->Lines()[static_cast<std::size_t>(at)].Item;
  std::replace(line.begin(), line.end(), ' ', '|');
  // Where the net is drawn from the boat, in cells east and north.
  const glm::vec3 fromBoat = net - scene.BoatCube->position();
  // The sensor position the estimate was made from, as the logging program published it.
  char text[320];
  // Text past the 320-byte buffer is cut off; the depth line is appended afterwards.
  std::snprintf(text, sizeof text,
                " netLat=%.6f netLon=%.6f netDepth=%.1f netStatus=%d netColour=%s netAboveBed=%.1f netEast=%.1f netNorth=%.1f searchArea=%d"
                " netReadLat=%.8f netReadLon=%.8f netDepthLine=",
                netPosition_ ? netPosition_->lat : 0.0, netPosition_ ? netPosition_->lon : 0.0, netDepth_, matchStatus_, ColourName(colour_),
                aboveBed, static_cast<double>(-fromBoat.x), static_cast<double>(fromBoat.z), scene.GLSearchArea->visible() ? 1 : 0,
                reading_.Latitude, reading_.Longitude);
  return text + line;
}

}  // namespace velmara
