#pragma once
// The four demonstration scenes of the "Demo options" panel: each names its place in a message,
// sets position, cell size, vertical scale, contour interval, resolution text, raster file and
// operating scale, and then goes to the position as "Goto Location" does. Owned by the main
// window; main thread only.

#include "app/logic/DemoSceneTable.h"

#include <QString>

#include <array>
#include <functional>
#include <string>

namespace velmara {

class TChartTerrain;
class TPositionEntry;
class TUserMessages;
struct TMainControls;

class TDemoScenes {
public:
  TDemoScenes(const TMainControls& controls, TChartTerrain& terrain, TPositionEntry& position, const TUserMessages& messages);

  // The folder the raster files are in (the program's data folder).
  std::string DataDir;
  // Called before a scene sets its raster: the chart reads prepared rasters while scenes are shown.
  std::function<void()> UsePreparedRaster;

  // btnScene1Click … btnScene4Click: index 0 … 3.
  void SceneClick(int index);

private:
  const TMainControls& controls_;
  TChartTerrain& terrain_;
  TPositionEntry& position_;
  const TUserMessages& messages_;
};

}  // namespace velmara
