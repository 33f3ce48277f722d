#pragma once
// The terrain commands of the main window: the map-resolution list and its change, "Refresh
// Terrain", "Display Sea Surface", and the mode and sea-state texts after a load.

#include "app/scene/MainScene.h"
#include "app/view/ChartTerrain.h"
#include "app/view/MainControls.h"

#include <functional>

namespace velmara {

class TSceneView;

class TTerrainCommands {
public:
  // The operating scale and the map resolution in force are the terrain's.
  TTerrainCommands(TMainScene& scene, TSceneView& view, const TMainControls& controls, TChartTerrain& terrain);

  // Where the chart is now (the boat's position): the resolution change reloads around it.
  std::function<void(double& lat, double& lon)> CurrentPosition;
  // Called around a change that reloads (pauses the frame loop while true).
  std::function<void(bool busy)> SetBusy;
  // "Goto Location" for a position: the chart moves there at the new resolution. False when it
  // was not taken (another move still running): the resolution then stays as it was.
  std::function<bool(double lat, double lon)> GotoLocation;
  // The net before the reload at resolution index k and after it.
  std::function<void(int k)> NetBeforeReload;
  std::function<void(int k)> NetAfterReload;

  // After "Refresh Terrain" has reloaded: the boat and its read-outs follow the new heights.
  std::function<void()> TerrainReloaded;

  // Asked before a change to resolution index k (a running net track may object): false keeps the
  // resolution in force.
  std::function<bool(int k)> MayChange;

  void FillMapResolutions(int savedIndex);
  void MapResolutionChanged(int index);
  void Refresh();
  void ShowSeaSurface(bool show);
  // The mode and lake texts in the colours of the panel scheme.
  void StatusTexts(bool darkPanel, bool roughSeas);

private:
  TMainScene& scene_;
  TSceneView& view_;
  const TMainControls& controls_;
  TChartTerrain& terrain_;
  bool changing_ = false;
};

}  // namespace velmara
