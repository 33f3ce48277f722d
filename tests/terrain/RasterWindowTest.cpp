// The window a load fills, as producers of rasters see it: the same window the height-data source
// loads for a position, cells and positions both ways (date line, high latitudes), its bounds and
// the clamp of heights to 16 bits.
#include "terrain/RasterWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "terrain/DAZHeightData.h"

namespace velmara {
namespace {

struct Place {
  const char* name;
  double lat, lon;
  int cellSize;
};
const Place Places[] = {
    {"North Sea", 57.1, 1.9, 5},         {"high latitude", 78.2, 15.6, 48},     {"south", -41.2, 174.3, 12},
    {"west of the line", -17.8, 179.95, 48}, {"east of the line", 51.9, -179.9, 48}, {"Greenwich", 50.0, 0.0, 7},
};

TEST(RasterWindow, IsTheWindowTheSourceLoadsForAPosition) {
  for (const Place& place : Places) {
    SCOPED_TRACE(place.name);
    TPGSBitmapHDS source;
    source.CellSize = place.cellSize;
    source.SetOrigin(place.lon, place.lat);
    const TGridPoint grid = source.LatLonToGrid(place.lon, place.lat);
    source.StartLoad(grid.x, grid.y);
    source.WaitUntilReady();
    const TRasterWindow window = TRasterWindow::AtPosition(place.lat, place.lon, place.cellSize, 10);
    EXPECT_EQ(window.OriginX, source.OriginX());
    EXPECT_EQ(window.OriginY, source.OriginY());
    const TWindowBounds bounds = source.Bounds();
    EXPECT_EQ(window.Left, bounds.Left);
    EXPECT_EQ(window.Bottom, bounds.Bottom);
    EXPECT_EQ(window.Right(), bounds.Right);
    EXPECT_EQ(window.Top(), bounds.Top);
    // Cell (i, j) of the window is the source's grid cell (Left + i, Bottom + j).
    for (const auto& [i, j] : {std::pair{0, 0}, {1023, 1023}, {512, 300}}) {
      const TLatLon fromWindow = window.CellToLatLon(i, j), fromSource = source.CellToLatLon(bounds.Left + i, bounds.Bottom + j);
      EXPECT_NEAR(fromWindow.lat, fromSource.lat, 1e-9);
      EXPECT_NEAR(fromWindow.lon, fromSource.lon, 1e-9);
    }
    const TGridPoint here = window.LatLonToCell(place.lat, place.lon);
    EXPECT_NEAR(here.x, 512, 1.0);
    EXPECT_NEAR(here.y, 511, 1.0);
  }
}

TEST(RasterWindow, CellsAndPositionsConvertBothWaysAcrossTheWindow) {
  for (const Place& place : Places) {
    SCOPED_TRACE(place.name);
    const TRasterWindow window = TRasterWindow::AtPosition(place.lat, place.lon, place.cellSize, 1);
    for (const auto& [i, j] : {std::pair{-0.499, -0.499}, {0.0, 0.0}, {1023.499, 1023.499}, {17.25, 900.75}}) {
      const TLatLon position = window.CellToLatLon(i, j);
      EXPECT_GE(position.lon, -180.0);
      EXPECT_LE(position.lon, 180.0);
      const TGridPoint cell = window.LatLonToCell(position.lat, position.lon);
      EXPECT_NEAR(cell.x, i, 1e-6);
      EXPECT_NEAR(cell.y, j, 1e-6);
      EXPECT_TRUE(window.Contains(cell));
    }
    EXPECT_FALSE(window.Contains({-0.6, 10}));
    EXPECT_FALSE(window.Contains({10, 1023.6}));
  }
}

TEST(RasterWindow, AWindowAcrossTheDateLineIsContinuous) {
  // 48 m cells give a window of about 49 km: at 179.95 E it reaches well past 180.
  const TRasterWindow window = TRasterWindow::AtPosition(-17.8, 179.95, 48, 1);
  const TGridPoint west = window.LatLonToCell(-17.8, 179.99), east = window.LatLonToCell(-17.8, -179.99);
  EXPECT_GT(east.x, west.x);
  EXPECT_NEAR(east.x - west.x, 0.02 * 111194.9 / 48, 0.5);  // 0.02 degrees of the chart's sphere
  const TGeoRectangle bounds = window.Bounds();
  EXPECT_GT(bounds.West, 0);
  EXPECT_LT(bounds.East, 0) << "the window crosses the date line: West > East";
  EXPECT_LT(bounds.South, -17.8);
  EXPECT_GT(bounds.North, -17.8);

  const TGeoRectangle plain = TRasterWindow::AtPosition(57.1, 1.9, 5, 10).Bounds();
  EXPECT_LT(plain.West, 1.9);
  EXPECT_GT(plain.East, 1.9);
  // 1024 cells of 5 m at 57.1 N: about 5120 m / cos(57.1°) of Mercator plane north to south.
  EXPECT_NEAR((plain.North - plain.South) * 111194.9, 1024 * 5 * std::cos(57.1 * 3.14159265 / 180), 30);
}

TEST(RasterWindow, HeightsAreStoredInTheScalesUnitAndClampedTo16Bits) {
  TRasterWindow inshore;
  inshore.HeightScale = 10;
  bool clamped = false;
  EXPECT_EQ(inshore.ToStored(-42.37, clamped), -424);
  EXPECT_EQ(inshore.ToStored(12.0, clamped), 120);
  EXPECT_FALSE(clamped);
  EXPECT_EQ(inshore.ToStored(-4000.0, clamped), -32767) << "4000 m is beyond 16 bits of decimetres";
  EXPECT_TRUE(clamped);
  TRasterWindow deepSea;
  deepSea.HeightScale = 1;
  clamped = false;
  EXPECT_EQ(deepSea.ToStored(-4000.0, clamped), -4000);
  EXPECT_FALSE(clamped);
}

}  // namespace
}  // namespace velmara
