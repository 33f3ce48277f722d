// The background of a load's window warped from relief files GDAL writes here: a known analytic
// bed at known places (North Sea, across the date line, high latitude) in each format comes back
// at every cell within the interpolation error; finer grids win over coarser ones; cells no grid
// covers stay empty; a coarse window reads the overviews.
#include "relief/BackgroundWarp.h"

#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <thread>

#include "relief/ReliefImport.h"
#include "tests/relief/SyntheticGrids.h"

namespace velmara {
namespace {

using test::AnalyticBed;
using test::TSyntheticGrid;

// Registers the file as velmara-import does.
TReliefEntry Imported(const std::filesystem::path& file, std::optional<TVerticalSign> sign) {
  // The import inspects the file and yields either an entry or an error message; an explicit sign
  // overrides what the file states, and nullopt leaves the sign to the file's own metadata.
  const TImportResult result = InspectReliefFile({file, sign});
  EXPECT_TRUE(result.Entry) << result.Error;
  // A failed import has already failed the test; an empty entry is returned so the case still runs
  // to its end.
  return result.Entry.value_or(TReliefEntry{});
}

// The largest difference between the warp and the bed over the window's cells (every cell when
// stride is 1); NaN cells count as infinitely far.
double WorstError(const TBackgroundWarp& warp, const TRasterWindow& window,
                  const std::function<double(double, double)>& bed, int stride = 1) {
  double worst = 0;
  for (int i = 0; i < window.GridSize; i += stride)
    for (int j = 0; j < window.GridSize; j += stride) {
      const TLatLon at = window.CellToLatLon(i, j);
      const float value = warp.At(i, j);
      // An empty cell counts as infinitely far, so one NaN anywhere fails every finite bound.
      worst = std::max(worst, std::isnan(value) ? INFINITY : std::abs(value - bed(at.lat, at.lon)));
    }
  return worst;
}

// One place to warp: the window's centre and cell size, the files written there with one GDAL
// driver, and the sign given at import, where nullopt leaves it to the file.
struct PlaceCase {
  const char* name;
  double lat, lon;  // the window's centre
  int cellSize;
  std::vector<std::pair<const char*, TSyntheticGrid>> files;  // name and grid
  const char* driver;
  std::optional<TVerticalSign> flag;
};

// A grid running width × step degrees east of west and height × step south of north; Around(2.5,
// 56.5, 0.005, 200, 200) spans 2.5 to 3.5 E and 55.5 to 56.5 N.
TSyntheticGrid Around(double west, double north, double step, int width, int height) {
  TSyntheticGrid grid;
  grid.West = west;
  grid.North = north;
  grid.Step = step;
  grid.Width = width;
  grid.Height = height;
  return grid;
}

TEST(BackgroundWarp, BringsBackTheAnalyticBedAtKnownPlacesFromEachFormat) {
  TSyntheticGrid tiled = Around(2.5, 56.5, 0.005, 200, 200);
  tiled.CreateOptions = {"TILED=YES", "BLOCKXSIZE=64", "BLOCKYSIZE=64"};
  tiled.Overviews = {2, 4};
  // Starts at 179.5 E and runs one degree east to 180.5, so the window at -179.98 falls inside it
  // only when that longitude is taken as 180.02.
  TSyntheticGrid depthsNetcdf = Around(179.5, -16.0, 0.005, 200, 200);  // 0 ... 360 longitudes
  depthsNetcdf.WriteDepths = true;
  depthsNetcdf.BandMetadata = {{"NETCDF_VARNAME", "z"}, {"positive", "down"}, {"units", "m"}};
  // Two grids that meet at the date line, 179 to 180 E and -180 to -179, with the window
  // straddling both.
  TSyntheticGrid west = Around(179.0, -16.0, 0.005, 200, 200), east = Around(-180.0, -16.0, 0.005, 200, 200);
  TSyntheticGrid arctic = Around(19.0, 70.5, 0.005, 200, 200);
  arctic.NoData = -9999;
  TSyntheticGrid biscay = Around(-9.5, 44.0, 0.005, 200, 200);

  const PlaceCase Cases[] = {
      {"North Sea, tiled GeoTIFF with overviews", 56.0, 3.0, 20, {{"north-sea.tif", tiled}}, "GTiff", TVerticalSign::HeightsUp},
      {"date line, NetCDF of depths in 0 to 360", -16.5, -179.98, 40, {{"fiji.nc", depthsNetcdf}}, "netCDF", std::nullopt},
      {"date line, two GeoTIFFs meeting at 180", -16.5, -179.98, 40, {{"west.tif", west}, {"east.tif", east}}, "GTiff",
       TVerticalSign::HeightsUp},
      {"70 north, ESRI ASCII grid", 70.2, 19.3, 40, {{"troms.asc", arctic}}, "AAIGrid", TVerticalSign::HeightsUp},
      {"Biscay, XYZ", 43.7, -9.2, 40, {{"biscay.xyz", biscay}}, "XYZ", TVerticalSign::HeightsUp},
  };
  for (const PlaceCase& c : Cases) {
    SCOPED_TRACE(c.name);
    // Each case writes into a fresh folder and catalogue, so no case sees another's files.
    test::TTempFolder folder;
    TReliefCatalogue catalogue;
    for (const auto& [name, grid] : c.files) {
      ASSERT_EQ(test::WriteSyntheticGrid(folder / name, c.driver, grid), "");
      catalogue.Put(Imported(folder / name, c.flag));
    }
    // The last argument is the window's side in cells, as the 256 × 256 count below shows; 256
    // cells of 40 m is about 10 km, well inside grids a degree across.
    const TRasterWindow window = TRasterWindow::AtPosition(c.lat, c.lon, c.cellSize, 10, 256);
    const TBackgroundWarp warp = WarpBackground(window, catalogue);
    // The message reads the first error only when the check fails, that is only when the list is
    // not empty.
    EXPECT_TRUE(warp.Errors.empty()) << warp.Errors.front();
    EXPECT_EQ(warp.CellsFilled, 256 * 256);
    // Every file written must contribute, both halves included where two grids meet at 180.
    EXPECT_EQ(warp.Grids.size(), c.files.size());
    // The grids' 0.005 degree step bounds how far interpolation may stray from the smooth bed,
    // with a thousandth of a metre added for rounding.
    const double bound = test::AnalyticBedInterpolationBound(0.005) + 1e-3;
    EXPECT_LE(WorstError(warp, window, AnalyticBed), bound);
  }
}

TEST(BackgroundWarp, FinerGridsPaintOverCoarserOnes) {
  test::TTempFolder folder;
  TSyntheticGrid coarse = Around(2.0, 57.0, 0.02, 100, 100);
  // Covers 3 to 4 E and 57 to 55 N, while the coarse grid covers 2 to 4 E over the same latitudes,
  // so with the window centred on 3 E only its east half has the fine grid.
  TSyntheticGrid fine = Around(3.0, 57.0, 0.005, 200, 400);  // the east half of the window
  // The 5 m offset shows which grid painted a cell.
  fine.Metres = [](double lat, double lon) { return AnalyticBed(lat, lon) + 5; };
  ASSERT_EQ(test::WriteSyntheticGrid(folder / "coarse.tif", "GTiff", coarse), "");
  ASSERT_EQ(test::WriteSyntheticGrid(folder / "fine.tif", "GTiff", fine), "");
  TReliefCatalogue catalogue;  // the fine grid first: the order of import does not matter
  catalogue.Put(Imported(folder / "fine.tif", TVerticalSign::HeightsUp));
  catalogue.Put(Imported(folder / "coarse.tif", TVerticalSign::HeightsUp));

  const TRasterWindow window = TRasterWindow::AtPosition(56.0, 3.0, 40, 10, 256);
  const TBackgroundWarp warp = WarpBackground(window, catalogue);
  ASSERT_EQ(warp.Grids.size(), 2u);
  // Grids come back coarsest first whatever the order of import.
  EXPECT_EQ(warp.Grids[0].Path, (folder / "coarse.tif").string());
  EXPECT_EQ(warp.Grids[1].Path, (folder / "fine.tif").string());
  EXPECT_EQ(warp.CellsFilled, 256 * 256);
  // The window column of 3 E, the fine grid's west edge; columns above it are expected from the
  // fine grid.
  const double edge = window.LatLonToCell(56.0, 3.0).x;
  int fineCells = 0, coarseCells = 0;
  for (int i = 0; i < 256; i += 3)
    for (int j = 0; j < 256; j += 3) {
      if (std::abs(i - edge) < 3) continue;  // the seam is a blend of both
      const TLatLon at = window.CellToLatLon(i, j);
      const bool inFine = i > edge;
      const double expected = AnalyticBed(at.lat, at.lon) + (inFine ? 5 : 0);
      // Each side is held to its own grid's interpolation bound, for 0.005 or 0.02 degree steps.
      const double bound = test::AnalyticBedInterpolationBound(inFine ? 0.005 : 0.02) + 1e-3;
      ASSERT_NEAR(warp.At(i, j), expected, bound) << "cell " << i << ", " << j;
      ++(inFine ? fineCells : coarseCells);
    }
  // Every third cell of 256 gives 86 × 86 = 7396 samples, so each half must hold well over 1000 of
  // them.
  EXPECT_GT(fineCells, 1000);
  EXPECT_GT(coarseCells, 1000);
}

TEST(BackgroundWarp, CellsNoGridCoversStayEmpty) {
  test::TTempFolder folder;
  // The south-west quarter of the window, with a hole of no-data pixels near its north-east corner.
  TSyntheticGrid corner = Around(2.5, 56.0, 0.005, 100, 100);
  corner.NoData = -32768;
  // Columns 93 to 96 and rows 1 to 3 span 2.965 to 2.985 E and 55.995 to 55.98 N, centred on the
  // 55.9875, 2.975 checked below.
  for (int column = 93; column <= 96; ++column)
    for (int row = 1; row <= 3; ++row) corner.NoDataPixels.emplace_back(column, row);
  ASSERT_EQ(test::WriteSyntheticGrid(folder / "corner.tif", "GTiff", corner), "");
  TReliefCatalogue catalogue;
  catalogue.Put(Imported(folder / "corner.tif", TVerticalSign::HeightsUp));
  // A copy under a path that does not exist is put as a second file, since the catalogue tells
  // entries apart by path.
  TReliefEntry moved = catalogue.Entries[0];  // registered, then moved away
  moved.Path = (folder / "moved.tif").string();
  catalogue.Put(moved);
  // A global relief entry whose file holds only text; the warp passes it by without an error, as
  // only the moved file is reported below.
  std::ofstream(folder / "etopo1.bi2") << "never read";
  TReliefEntry global;
  global.Path = (folder / "etopo1.bi2").string();
  global.GlobalRelief = true;
  catalogue.Put(global);

  const TRasterWindow window = TRasterWindow::AtPosition(56.0, 3.0, 40, 10, 256);
  const TBackgroundWarp warp = WarpBackground(window, catalogue);
  ASSERT_EQ(warp.Errors.size(), 1u);
  EXPECT_NE(warp.Errors[0].find("moved.tif"), std::string::npos) << warp.Errors[0];
  // Only the corner grid is used; neither the missing nor the global file is listed.
  ASSERT_EQ(warp.Grids.size(), 1u);

  // The window cell of the grid's north-east corner; cells with both indices more than one below
  // it lie over the grid, cells more than one beyond it on either index lie off it.
  const TGridPoint cornerNE = window.LatLonToCell(56.0, 3.0);
  const TGridPoint hole = window.LatLonToCell(55.9875, 2.975);
  int filled = 0;
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < 256; ++j) {
      const bool inside = i < cornerNE.x - 1 && j < cornerNE.y - 1;
      const bool outside = i > cornerNE.x + 1 || j > cornerNE.y + 1;
      const bool inHole = std::abs(i - hole.x) < 10 && std::abs(j - hole.y) < 10;
      // Cells outside the 10-cell core but within this wider margin around the hole are left
      // unchecked, as values beside no-data pixels may be filled or left empty.
      const bool nearHole = std::abs(i - hole.x) < 70 && std::abs(j - hole.y) < 90;
      if (outside || inHole) {
        EXPECT_TRUE(std::isnan(warp.At(i, j))) << "cell " << i << ", " << j;
      } else if (inside && !nearHole) {
        EXPECT_FALSE(std::isnan(warp.At(i, j))) << "cell " << i << ", " << j;
      }
      filled += !std::isnan(warp.At(i, j));
    }
  // CellsFilled must count exactly the cells that hold a value.
  EXPECT_EQ(warp.CellsFilled, filled);
  // The quarter is about 128 × 128 = 16384 cells, less what lies around the hole.
  EXPECT_GT(filled, 10000);
}

TEST(BackgroundWarp, ACoarseWindowReadsTheOverviewItsCellsNeed) {
  test::TTempFolder folder;
  TSyntheticGrid grid = Around(2.5, 56.5, 0.001, 1000, 1000);
  grid.CreateOptions = {"TILED=YES"};
  grid.Overviews = {2, 4, 8};
  const auto file = folder / "fine.tif";
  ASSERT_EQ(test::WriteSyntheticGrid(file, "GTiff", grid), "");
  {
    // Each overview gets a level of its own, so the warp shows which one it read.
    GDALDatasetUniquePtr dataset(GDALDataset::Open(file.c_str(), GDAL_OF_RASTER | GDAL_OF_UPDATE));
    ASSERT_TRUE(dataset);
    GDALRasterBand* band = dataset->GetRasterBand(1);
    // Factors 2, 4 and 8 give overview indices 0, 1 and 2.
    ASSERT_EQ(band->GetOverviewCount(), 3);
    for (int k = 0; k < 3; ++k) {
      GDALRasterBand* overview = band->GetOverview(k);
      // Overview k is filled with -1000 - k, so a warped value names the level it came from.
      ASSERT_EQ(overview->Fill(-1000 - k), CE_None);
    }
  }
  TReliefCatalogue catalogue;
  catalogue.Put(Imported(file, TVerticalSign::HeightsUp));
  ASSERT_TRUE(catalogue.Entries[0].HasOverviews);

  // Pixels are 62 m east-west at 56 N; a window cell covers CellSize × cos(56°) of ground.
  const struct {
    const char* name;
    int cellSize;
    int level;
  } Cases[] = {{"finer than the grid", 50, -1}, {"twice as coarse", 250, 0}, {"nine times as coarse", 1000, 2}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.name);
    // A 64 × 64 window at the centre of the grid, which spans 2.5 to 3.5 E and 55.5 to 56.5 N.
    const TRasterWindow window = TRasterWindow::AtPosition(56.0, 3.0, c.cellSize, 10, 64);
    const TBackgroundWarp warp = WarpBackground(window, catalogue);
    ASSERT_EQ(warp.Grids.size(), 1u);
    EXPECT_EQ(warp.Grids[0].OverviewLevel, c.level);
    EXPECT_EQ(warp.CellsFilled, 64 * 64);
    if (c.level < 0) {
      EXPECT_LE(WorstError(warp, window, AnalyticBed), test::AnalyticBedInterpolationBound(0.001) + 1e-3);
    } else {
      // Every cell of an overview holds one value, so two cells far apart suffice.
      EXPECT_EQ(warp.At(10, 20), -1000 - c.level);
      EXPECT_EQ(warp.At(60, 3), -1000 - c.level);
    }
  }
}

TEST(BackgroundWarp, ThreadsWarpingAtOnceGetTheSameBackground) {
  test::TTempFolder folder;
  ASSERT_EQ(test::WriteSyntheticGrid(folder / "bed.tif", "GTiff", Around(2.5, 56.5, 0.005, 200, 200)), "");
  TReliefCatalogue catalogue;
  catalogue.Put(Imported(folder / "bed.tif", TVerticalSign::HeightsUp));
  const TRasterWindow window = TRasterWindow::AtPosition(56.0, 3.0, 40, 10, 128);
  TBackgroundWarp first, second;
  // Both warps of the same window and catalogue run at once; joining before the checks makes sure
  // first is complete.
  std::thread other([&] { first = WarpBackground(window, catalogue); });
  second = WarpBackground(window, catalogue);
  other.join();
  EXPECT_EQ(first.CellsFilled, 128 * 128);
  // The whole arrays of metres must match, not just their counts.
  EXPECT_EQ(first.Metres, second.Metres);
}

}  // namespace
}  // namespace velmara
