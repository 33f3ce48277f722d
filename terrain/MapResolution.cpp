/*
 * Maps an index into the six-entry resolution list, clamped, to a label and a window width in
 * nautical miles, from an inshore or a deep-sea table. It also turns a width into the cell size in
 * metres of a 1024-cell grid at a latitude, and gives the terrain's vertical scale.
 */
#include "terrain/MapResolution.h"

#include <algorithm>
#include <cmath>

#include "base/NumberFormat.h"

namespace velmara {
namespace {

constexpr double Pi = 3.14159265358979323846;

// Nominal cell sizes (metres) the list labels are made from, and the widths actually used.
constexpr int NominalCellInshore[MapResolutionCount] = {2, 3, 9, 18, 36, 180};
constexpr int NominalCellDeepSea[MapResolutionCount] = {9, 18, 36, 54, 108, 180};
constexpr double WidthInshore[MapResolutionCount] = {1, 2, 5, 10, 20, 100};
constexpr double WidthDeepSea[MapResolutionCount] = {5, 10, 20, 30, 60, 100};

int ClampIndex(int index) { return std::clamp(index, 0, MapResolutionCount - 1); }

}  // namespace

std::string MapResolutionLabel(int index, bool inshore) {
  const int cell = (inshore ? NominalCellInshore : NominalCellDeepSea)[ClampIndex(index)];
  // 0.5399568034557235 / 1000 is 1/1852, so the label is the window's width of cell × 1024 metres
  // in nautical miles. Inshore index 2 gives 9216 / 1852 ≈ 4.98, labelled "5 nm", matching its
  // width of 5.
  return std::to_string(Round(cell * 1024 * 0.5399568034557235 / 1000)) + " nm";
}

double MapResolutionWidthNm(int index, bool inshore) {
  return (inshore ? WidthInshore : WidthDeepSea)[ClampIndex(index)];
}

int CellSizeFor(double widthNm, double latitude) {
  // The width is spread over 1024 cells and widened by 1/cos(lat) for Mercator stretch. For
  // example, 5 nm at 60° gives 9260 / 0.5 / 1024 ≈ 18 metres.
  return static_cast<int>(Round(widthNm * 1852.0 / std::cos(latitude * Pi / 180.0) / 1024.0));
}

int CellSizeFor(int index, bool inshore, double latitude) {
  return CellSizeFor(MapResolutionWidthNm(index, inshore), latitude);
}

double TerrainScaleZ(double verticalExaggeration, int cellSize, int heightScale) {
  // An exaggeration of 0 falls back to 0.5; with a cell size of 40 and a height scale of 1, that
  // gives 0.5 × 128 / 40 = 1.6.
  const double exaggeration = verticalExaggeration == 0 ? 0.5 : verticalExaggeration;
  return exaggeration * 128.0 / cellSize / heightScale;
}

}  // namespace velmara
