// The background warp of a 1024 × 1024 window from a 10 000 × 10 000 tiled GeoTIFF with overviews
// (generated once into the temporary folder), against GDAL's own gdalwarp (its library form) on
// the same window, source and resampling in the same run. Windows: fine cells reading the full
// resolution, and two coarse ones reading overviews.
#include <benchmark/benchmark.h>
#include <cpl_string.h>
#include <gdal_priv.h>
#include <gdal_utils.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "relief/BackgroundWarp.h"
#include "relief/ReliefImport.h"

namespace {

using namespace velmara;

// The source is 10 000 × 10 000 cells, so at Step that covers 10 degrees each way.
constexpr int Side = 10000;
constexpr double Step = 0.001;  // degrees: 10 × 10 degrees from 52 N, 0 E
// These give the top-left corner of the grid. Rows run south from 62 N to 52 N.
constexpr double West = 0, North = 62;
// The path is fixed so that the grid built by one run is reused by the next.
const char* const SourcePath = "/tmp/velmara-warp-bench-10000.tif";

// This deleter lets TOwned close datasets through GDALClose.
struct TClose {
  void operator()(GDALDataset* dataset) const { GDALClose(GDALDataset::ToHandle(dataset)); }
};
using TOwned = std::unique_ptr<GDALDataset, TClose>;

// A bed of banks and channels in whole metres, tiled, with overviews down to 1/16.
bool MakeSource() {
  // Registration runs even when the file already exists, because the inspection in Catalogue and
  // the Open in GdalWarpProgram need the drivers.
  GDALAllRegister();
  if (std::filesystem::exists(SourcePath)) return true;
  // The grid is written under a temporary name and renamed once complete. An interrupted build
  // therefore never leaves a partial file that exists() would accept.
  const std::string building = std::string(SourcePath) + ".building";
  GDALDriver* gtiff = GetGDALDriverManager()->GetDriverByName("GTiff");
  CPLStringList options;
  options.SetNameValue("TILED", "YES");
  options.SetNameValue("BLOCKXSIZE", "256");
  options.SetNameValue("BLOCKYSIZE", "256");
  {
    TOwned dataset(gtiff->Create(building.c_str(), Side, Side, 1, GDT_Int16, options.List()));
    if (!dataset) return false;
    // This geotransform is north-up: origin at (0 E, 62 N), 0.001 degrees a cell east and -0.001
    // south.
    double gt[6] = {West, Step, 0, North, 0, -Step};
    dataset->SetGeoTransform(gt);
    OGRSpatialReference wgs84;
    wgs84.SetWellKnownGeogCS("WGS84");
    dataset->SetSpatialRef(&wgs84);
    GDALRasterBand* band = dataset->GetRasterBand(1);
    band->SetNoDataValue(-32768);
    // The buffer holds one strip of 256 rows, matching the block height.
    std::vector<int16_t> rows(std::size_t(Side) * 256);
    for (int top = 0; top < Side; top += 256) {
      // 10 000 is 39 strips of 256 plus 16, so the last strip has 16 rows.
      const int count = std::min(256, Side - top);
      for (int r = 0; r < count; ++r)
        for (int c = 0; c < Side; ++c) {
          // The sample is taken at the cell centre, half a cell in from its edges.
          const double lat = North - (top + r + 0.5) * Step, lon = West + (c + 0.5) * Step;
          // This gives a period of 0.5 degrees in both latitude and longitude.
          const double k = 2 * std::numbers::pi / 0.5;
          // Heights range from -120 to -40, rounded to whole metres.
          rows[std::size_t(r) * Side + c] = int16_t(std::lround(-80 - 40 * std::sin(k * lat) * std::cos(k * lon)));
        }
      if (band->RasterIO(GF_Write, 0, top, Side, count, rows.data(), Side, count, GDT_Int16, 0, 0, nullptr) != CE_None)
        return false;
    }
    // The overviews are 5000, 2500, 1250 and 625 cells a side.
    int factors[] = {2, 4, 8, 16};
    if (dataset->BuildOverviews("AVERAGE", 4, factors, 0, nullptr, nullptr, nullptr, nullptr) != CE_None) return false;
  }
  std::filesystem::rename(building, SourcePath);
  return true;
}

const TReliefCatalogue& Catalogue() {
  // The catalogue is built once. It stays empty if the grid cannot be made or inspected, and both
  // benchmarks skip on that.
  static const TReliefCatalogue catalogue = [] {
    TReliefCatalogue made;
    if (!MakeSource()) return made;
    if (const TImportResult result = InspectReliefFile({SourcePath, TVerticalSign::HeightsUp}); result.Entry)
      made.Put(*result.Entry);
    return made;
  }();
  return catalogue;
}

// state.range(0) is the cell size in metres. For example, 40 m over 1024 cells spans 40.96 km.
TRasterWindow Window(const benchmark::State& state) {
  return TRasterWindow::AtPosition(57.0, 5.0, int(state.range(0)), 10, 1024);
}

void WarpWindow(benchmark::State& state) {
  const TReliefCatalogue& catalogue = Catalogue();
  if (catalogue.Entries.empty()) return state.SkipWithError("the source grid could not be made");
  const TRasterWindow window = Window(state);
  // The value -2 is reported only if the loop never ran.
  int level = -2;
  for (auto _ : state) {
    const TBackgroundWarp warp = WarpBackground(window, catalogue);
    // Every one of the 1024 × 1024 cells must be filled for the timing to count.
    if (warp.CellsFilled != 1024 * 1024) return state.SkipWithError("the window was not filled");
    // The overview level is that of the first grid in the warp.
    level = warp.Grids.front().OverviewLevel;
    benchmark::DoNotOptimize(warp.Metres.data());
  }
  state.counters["overview"] = level;
}

// gdalwarp on the same window: the chart's Mercator, the window's extent and size, bilinear.
void GdalWarpProgram(benchmark::State& state) {
  if (Catalogue().Entries.empty()) return state.SkipWithError("the source grid could not be made");
  const TRasterWindow window = Window(state);
  // Extents at -0.5 and 1023.5 are the outer edges of cells 0 and 1023, which keeps the pixel
  // centres on the window's cells.
  const std::string extent[] = {std::to_string(window.MetresX(-0.5)), std::to_string(window.MetresY(-0.5)),
                                std::to_string(window.MetresX(1023.5)), std::to_string(window.MetresY(1023.5))};
  CPLStringList arguments;
  for (const char* a : {"-of", "MEM", "-ot", "Float32", "-r", "bilinear", "-t_srs", kChartMercator, "-ts", "1024", "1024",
                        "-dstnodata", "nan", "-te"})
    arguments.AddString(a);
  for (const std::string& e : extent) arguments.AddString(e.c_str());
  // The options are parsed and the source opened once, outside the timing. The options are freed
  // after the loop.
  GDALWarpAppOptions* options = GDALWarpAppOptionsNew(arguments.List(), nullptr);
  TOwned source(GDALDataset::Open(SourcePath, GDAL_OF_RASTER | GDAL_OF_READONLY));
  GDALDatasetH sources[] = {GDALDataset::ToHandle(source.get())};
  for (auto _ : state) {
    int usageError = 0;
    // With the MEM driver the destination needs no name. Each result is closed by TOwned at the
    // end of the iteration.
    TOwned warped(GDALDataset::FromHandle(GDALWarp("", nullptr, 1, sources, options, &usageError)));
    if (!warped) {
      state.SkipWithError("gdalwarp failed");
      break;
    }
    // Reading the pixels back puts the timing on the same footing as WarpWindow, whose result is
    // its Metres.
    std::vector<float> out(std::size_t(1024) * 1024);
    if (warped->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, 1024, 1024, out.data(), 1024, 1024, GDT_Float32, 0, 0,
                                           nullptr) != CE_None)
      state.SkipWithError("gdalwarp's result cannot be read");
    benchmark::DoNotOptimize(out.data());
  }
  GDALWarpAppOptionsFree(options);
}

// Cell sizes: 40 m (full resolution), 400 m and 1000 m (overviews).
BENCHMARK(WarpWindow)->Arg(40)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GdalWarpProgram)->Arg(40)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
