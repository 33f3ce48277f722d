#pragma once
// The four demonstration scenes of the "Demo options" panel as data: each names its place in a
// message and gives the position, cell size, contour interval, resolution text, raster file and
// operating scale it sets.

#include <array>

namespace velmara {

struct TDemoScene {
  const char* Button;
  const char* Caption;
  const char* Message;
  double Latitude;
  double Longitude;
  int CellSize;            // metres per cell the raster was prepared for
  const char* ContourInterval;
  const char* Resolution;  // the text of the map resolution list
  int MapResolution;       // the list index that gives CellSize at the scene's latitude
  const char* RasterFile;  // in the program's data folder
  bool Inshore;
};

const std::array<TDemoScene, 4>& DemoSceneTable();

}  // namespace velmara
