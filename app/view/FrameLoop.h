#pragma once
// The chart's per-frame handler: applies the loader's hand-overs, moves cameras and boat from the
// keys held, runs the update pass (model depth, position, heads-up lines) and keeps the headings
// current; and "Follow Boat", which moves the chart to the vessel's live position. Calls into
// parts built elsewhere (net update, plotter cursor, bearing tool) go through the hooks, which do
// nothing until those parts set them.

#include "base/Geodesy.h"
#include "app/scene/MainScene.h"
#include "app/view/ChartTerrain.h"
#include "app/logic/GraphicsTest.h"
#include "app/view/MainControls.h"

#include <functional>
#include <memory>
#include <optional>

namespace velmara {

class TBoatRescale;
class TSceneView;
class TShipData;

struct TFrameLoopHooks {
  std::function<void()> LegendChanged;        // after a load while following the boat
  std::function<void()> ContoursReady;        // the tracer's lines are ready
  std::function<void()> NetUpdate;            // the net's place and heads-up values
  std::function<void()> PlotterCursor;        // the plotter's cursor checks
  std::function<void()> BearingUpdate;        // the bearing tool
  std::function<void(double heading)> HeadingChanged;  // heading-dependent lighting
  std::function<void(std::uint16_t status)> IncomingStatus;  // after a position was read
  std::function<void()> HeightsChanged;       // after the hand-over of a finished load
  std::function<void()> NetInfoRefresh;       // each half-second tick: the trawl window
};

class TFrameLoop {
public:
  // The operating scale is the terrain's and the depth unit the program's, both as they are now.
  // `rescale` is asked for a boat rescale when the keys zoom or page the view.
  TFrameLoop(TMainScene& scene, TSceneView& view, const TMainControls& controls, TChartTerrain& terrain, TGraphicsTest& test,
             TBoatRescale& rescale);
  ~TFrameLoop();

  TFrameLoopHooks Hooks;
  // A map-resolution change or a range apply runs (true) or ended (false); they may nest.
  void Pause(bool on) { pauses_ += on ? 1 : -1; }
  // While the terrain loads or a pause runs, frames do nothing.
  bool Suspended() const;
  // GLCadencer1Progress.
  void Progress(double deltaTime);
  // chkFollowClick.
  void FollowBoatClicked();
  // Boat and net heading (degrees true); the boat turns to it (F11/F12, a map update, following).
  // The net update turns the net.
  void SetBoatHeading(double heading);
  // Forces the next update pass.
  void RequestUpdate() { recentre_ = true; }
  // The terrain's heights or scale changed under the boat: it and its rings go back on the bed.
  void TerrainChanged();

  double Latitude() const { return latitude_; }
  double Longitude() const { return longitude_; }
  double BoatHeading() const { return boatHeading_; }
  // The heading the net is towed on: the boat's as last set (degrees true).
  double NetHeading() const { return netHeading_; }
  // Page Up and Down raise and lower the non-sky cameras (and the virtual net) by this much.
  float HeightOffset() const { return heightOffset_; }
  double CameraHeading() const { return cameraHeading_; }
  // Vertical distance the roam camera flew since start-up.
  float RoamHeight() const { return roamHeight_; }
  TShipData& ShipData() { return *shipData_; }

private:
  // The keys held while the 3D view has the keyboard: speed, zoom, paging and arrows.
  void Keys(double deltaTime, bool& update, bool& moved);
  // F11 and F12, whatever control has the keyboard.
  void TurnKeys(bool& update, bool& moved);
  // The roam camera flies with the mouse while the view's cursor is hidden.
  void Roam(double step);
  // While "Follow Boat" is ticked, each half-second: the vessel's position moves boat and chart.
  void FollowVessel();
  // Writes the instrument lines of the heads-up list from our logger's navigation block; the
  // heading it publishes, if any.
  std::optional<double> ShowInstruments();
  void UpdatePass(bool moved);
  void Headings();
  void SetBoatOnTerrain();
  // Model depth (metres, positive down) under a scene point.
  double ModelDepth(const glm::vec3& scenePoint) const;
  void SetHud(const char* title, const std::string& value);
  bool SkyCurrent() const;

  TMainScene& scene_;
  TSceneView& view_;
  const TMainControls& controls_;
  TChartTerrain& terrain_;
  TGraphicsTest& test_;
  TBoatRescale& rescale_;
  std::unique_ptr<TShipData> shipData_;
  int pauses_ = 0;
  double accumulator_ = 0.0;
  bool newPosition_ = false;
  // The half-second follow moved the boat to the vessel: the position boxes and lines follow it.
  bool followed_ = false;
  bool recentre_ = true;
  bool followAtLastClick_ = false;
  double boatHeading_ = 0.0;
  double netHeading_ = 0.0;
  double cameraHeading_ = 0.0;
  double shownBoatHeading_ = -1.0;
  double shownCameraHeading_ = -1.0;
  float heightOffset_ = 0.0f;
  float roamHeight_ = 0.0f;
  // Where the followed vessel was when its heading was last taken (grid, x east, y north).
  glm::vec2 courseFrom_{0.0f};
  double latitude_;
  double longitude_;
};

}  // namespace velmara
