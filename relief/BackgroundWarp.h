#pragma once
// The background of a load's window: the catalogue's relief grids warped onto the window's cells
// on the chart's Mercator plane, coarse grids first and finer ones over them, so that each cell
// takes the finest grid that covers it and neighbouring grids join into one mosaic.

#include <string>
#include <vector>

#include "relief/ReliefCatalogue.h"
#include "terrain/RasterWindow.h"

namespace velmara {

struct TUsedGrid {
  std::string Path;
  int OverviewLevel = -1;  // the overview read (0 the first), -1 the full resolution
  int CellsPainted = 0;    // cells this grid gave a value (finer grids may paint over some later)
};

struct TBackgroundWarp {
  int GridSize = 0;
  // GridSize × GridSize heights in metres, positive up, indexed [i * GridSize + j] (i east from the
  // window's west column, j north from its south row); NaN where no grid covers the cell.
  std::vector<float> Metres;
  int CellsFilled = 0;
  std::vector<TUsedGrid> Grids;     // in the order painted, coarse first
  std::vector<std::string> Errors;  // grids that could not be read (moved, damaged), one line each

  float At(int i, int j) const { return Metres[std::size_t(i) * GridSize + j]; }
};

// Warps (bilinear) every catalogue grid that meets the window, reading a grid's overview where the
// window's cells are coarser than its pixels. Opens its own handles: any thread may call it, and
// several threads at once.
TBackgroundWarp WarpBackground(const TRasterWindow& window, const TReliefCatalogue& catalogue);

// The chart's Mercator plane as a PROJ definition: the sphere on which a nautical mile is a minute
// of arc, longitudes not folded back at 180 degrees.
inline constexpr const char* kChartMercator = "+proj=merc +R=6366197.724 +lon_0=0 +units=m +over +no_defs";

}  // namespace velmara
