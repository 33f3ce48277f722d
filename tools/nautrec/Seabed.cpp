/*
 * Loads a square raster of 16-bit heights and places it on the chart's grid around a start
 * position, so a latitude and longitude can be turned into a depth. The constructor reads the
 * raster and sets the frame's cell size and origin. It then fixes the window's left and bottom
 * edges from the start's truncated grid point. DepthAt and InInnerThird both convert positions
 * through that frame and measure against those edges or the centre.
 */
#include "tools/nautrec/Seabed.h"

#include "base/NumberFormat.h"
#include "terrain/DAZHeightData.h"
#include "terrain/MapResolution.h"
#include "terrain/RasterFile.h"

#include <cmath>
#include <stdexcept>

namespace velmara::nautrec {

Seabed::Seabed(const std::string& rasterFile, bool inshore, int mapResolution, double startLat, double startLon)
    : frame_(std::make_unique<TPGSBitmapHDS>(16)), heights_(std::size_t(RasterSide) * RasterSide), heightScale_(inshore ? 10 : 1) {
  const TRasterRead read = ReadRaster(heights_.data(), rasterFile);
  if (read.Result != TRasterResult::Read) throw std::runtime_error("cannot read the sea bed " + rasterFile + ": " + read.Error);
  frame_->CellSize = CellSizeFor(mapResolution, inshore, startLat);
  frame_->SetOrigin(startLon, startLat);
  // The load goes round the start's grid point truncated, the window half a grid either side.
  const TGridPoint start = frame_->LatLonToGrid(startLon, startLat);
  centreX_ = static_cast<int>(Trunc(start.x));
  centreY_ = static_cast<int>(Trunc(start.y));
  left_ = centreX_ - RasterSide / 2;
  // For example, with a side of 1024 and a centre row of 5000, bottom is 5000 + 512 − 1024 + 1 =
  // 4489, and the top row, 5512, lies 512 above the centre.
  bottom_ = centreY_ + RasterSide / 2 - RasterSide + 1;
}

Seabed::~Seabed() = default;

int Seabed::CellSize() const { return frame_->CellSize; }

std::optional<double> Seabed::DepthAt(double lat, double lon) const {
  const TGridPoint grid = frame_->LatLonToGrid(lon, lat);
  const double fx = grid.x - left_, fy = grid.y - bottom_;
  // The upper bound is side − 2 so that the far corners i + 1 and j + 1 stay inside the raster.
  if (fx < 0 || fy < 0 || fx > RasterSide - 2 || fy > RasterSide - 2) return std::nullopt;
  const int i = static_cast<int>(fx), j = static_cast<int>(fy);
  const double dx = fx - i, dy = fy - j;
  auto h = [&](int a, int c) -> double { return heights_[std::size_t(i + a) * RasterSide + (j + c)]; };
  // Interpolates on one of the cell's two triangles, split along the diagonal. When dx + dy > 1
  // the point is in the triangle with corner (1,1), otherwise in the one with corner (0,0). At dx
  // = dy = 0.5 the result is the mean of h(1,0) and h(0,1).
  const double height = dx + dy > 1 ? h(1, 1) + (1 - dy) * (h(1, 0) - h(1, 1)) + (1 - dx) * (h(0, 1) - h(1, 1))
                                     : h(0, 0) + dy * (h(0, 1) - h(0, 0)) + dx * (h(1, 0) - h(0, 0));
  // Heights count upward, so the sign is flipped to give a depth below the surface.
  return -height / heightScale_;
}

bool Seabed::InInnerThird(double lat, double lon) const {
  const TGridPoint grid = frame_->LatLonToGrid(lon, lat);
  const int third = RasterSide / 3;
  // Measured from the truncated centre: up to a third of the side on each axis.
  return std::fabs(grid.x - centreX_) <= third && std::fabs(grid.y - centreY_) <= third;
}

}  // namespace velmara::nautrec
