/*
 * Converts between a load window's cells, plane metres on the chart's spherical Mercator plane and
 * geographic positions, and turns metres into 16-bit stored heights. AtPosition picks the origin
 * and the centre cell, and CentredOn fixes the window's west column and south row around it. Every
 * later conversion reads only the window's fields.
 */
#include "terrain/RasterWindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Geodesy.h"
#include "base/NumberFormat.h"

namespace velmara {
namespace {

constexpr double Radius = ChartEarthRadius;
constexpr double DegToRad = std::numbers::pi / 180.0;

double MercatorX(double lon) { return Radius * lon * DegToRad; }
// Spherical Mercator northing; Latitude below is its exact inverse, and both use the same radius
// as MercatorX.
double MercatorY(double lat) { return Radius * std::log(std::tan((45.0 + lat / 2.0) * DegToRad)); }
double Latitude(double y) { return 90.0 - 2.0 * std::atan(std::exp(-y / Radius)) / DegToRad; }
double Longitude(double x) { return x / Radius / DegToRad; }
// The result lies in [-180, 180): 190 gives 190 − 360 × floor(370 / 360) = −170, and 180 itself
// comes back as −180.
double Wrapped(double lon) { return lon - 360.0 * std::floor((lon + 180.0) / 360.0); }  // -180 ... 180

}  // namespace

TRasterWindow TRasterWindow::CentredOn(int x, int y, int gridSize, int cellSize, int originX, int originY, int heightScale) {
  TRasterWindow window;
  window.GridSize = gridSize;
  window.CellSize = cellSize;
  window.OriginX = originX;
  window.OriginY = originY;
  window.HeightScale = heightScale;
  // With gridSize 1024 the centre cell sits at column 512 and row 511, so the window reaches x −
  // 512 … x + 511 and y − 511 … y + 512. With an odd size such as 5 it is symmetric: x − 2 … x +
  // 2.
  window.Left = x - gridSize / 2;
  window.Bottom = y + gridSize / 2 - gridSize + 1;
  return window;
}

TRasterWindow TRasterWindow::AtPosition(double lat, double lon, int cellSize, int heightScale, int gridSize) {
  // As the height-data source sets its origin (with negative longitudes past 120 W taken + 360)
  // and starts the load on the position's cell.
  const bool wrap = lon > 90 || lon < -120;
  // A longitude of −150 becomes 210, so the origin's plane X lies east of the date line and a
  // window around the Pacific stays continuous.
  if (wrap && lon < 0) lon += 360;
  const int originX = static_cast<int>(Round(MercatorX(lon) / cellSize));
  const int originY = static_cast<int>(Round(MercatorY(lat) / cellSize));
  // The position's cell offset from the rounded origin cell, which CentredOn then places at the
  // window's centre.
  const int x = static_cast<int>(Trunc(MercatorX(lon) / cellSize - originX));
  const int y = static_cast<int>(Trunc(MercatorY(lat) / cellSize - originY));
  return CentredOn(x, y, gridSize, cellSize, originX, originY, heightScale);
}

TLatLon TRasterWindow::CellToLatLon(double i, double j) const {
  return {Latitude(MetresY(j)), Wrapped(Longitude(MetresX(i)))};
}

TGridPoint TRasterWindow::LatLonToCell(double lat, double lon) const {
  const double centreLon = Longitude(MetresX((GridSize - 1) / 2.0));
  // Brings the longitude within 180 degrees of the window's centre column. With the centre at 210,
  // a longitude of −150 gives Wrapped(−360) = 0, so it is taken as 210.
  lon = centreLon + Wrapped(lon - centreLon);
  return {MercatorX(lon) / CellSize - OriginX - Left, MercatorY(lat) / CellSize - OriginY - Bottom};
}

bool TRasterWindow::Contains(const TGridPoint& cell) const {
  return cell.x >= -0.5 && cell.y >= -0.5 && cell.x <= GridSize - 0.5 && cell.y <= GridSize - 0.5;
}

TGeoRectangle TRasterWindow::Bounds() const {
  const TLatLon southWest = CellToLatLon(-0.5, -0.5), northEast = CellToLatLon(GridSize - 0.5, GridSize - 0.5);
  return {southWest.lat, southWest.lon, northEast.lat, northEast.lon};
}

// `clamped` is only ever set, never cleared, so the caller must reset it before a run of
// conversions. The range is ±32767, so −32768 never occurs. For example, 4000 m at HeightScale 10
// rounds to 40000, which is stored as 32767.
int16_t TRasterWindow::ToStored(double metres, bool& clamped) const {
  const double stored = std::round(metres * HeightScale);
  const double limited = std::clamp(stored, -32767.0, 32767.0);
  if (limited != stored) clamped = true;
  return static_cast<int16_t>(limited);
}

}  // namespace velmara
