// The raster a load reads, drawn for its window: a relief grid GDAL wrote, warped to the window
// (checked against the analytic bed); the boat's soundings over it (a bank the relief lacks, a
// spike rejected and marked in the store); a flat bed where nothing covers; deep water clamped
// to what 16 bits of decimetres hold.
#include "relief/RasterProducer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "marks/SoundingStore.h"
#include "relief/ReliefCatalogue.h"
#include "relief/ReliefImport.h"
#include "terrain/RasterFile.h"
#include "tests/marks/TempDatabase.h"
#include "tests/relief/SyntheticGrids.h"
#include "tests/relief/soundings/BoatRun.h"

namespace velmara {
namespace {

class RasterProducerTest : public ::testing::Test {
protected:
  // Registers a grid of 0.005 degree pixels around the window's place.
  void Register(const TRasterWindow& window, std::function<double(double, double)> metres) {
    const TGeoRectangle bounds = window.Bounds();
    // Across the date line the grid runs on past 180 degrees, as grids in 0 ... 360 do.
    const double east = bounds.East < bounds.West ? bounds.East + 360 : bounds.East;
    test::TSyntheticGrid grid;
    grid.West = std::floor(bounds.West * 10) / 10 - 0.1;
    grid.North = std::ceil(bounds.North * 10) / 10 + 0.1;
    grid.Width = static_cast<int>((east - grid.West + 0.2) / grid.Step);
    grid.Height = static_cast<int>((grid.North - bounds.South + 0.2) / grid.Step);
    grid.Metres = std::move(metres);
    const std::filesystem::path file = folder / "relief.tif";
    ASSERT_EQ(test::WriteSyntheticGrid(file, "GTiff", grid), "");
    const TImportResult imported = InspectReliefFile({file, TVerticalSign::HeightsUp});
    ASSERT_TRUE(imported.Entry) << imported.Error;
    TReliefCatalogue catalogue;
    catalogue.Put(*imported.Entry);
    ASSERT_EQ(SaveReliefCatalogue(catalogue, settings.Catalogue), "");
  }

  std::vector<int16_t> Produce(const TRasterWindow& window, TProducedRaster& produced) {
    TRasterProducer producer(settings);
    status.clear();
    producer.Status = [this](int64_t code, int64_t value) { status.emplace_back(code, value); };
    produced = producer.Produce(window, folder / "window.dat");
    std::vector<int16_t> raster(std::size_t(RasterSide) * RasterSide);
    EXPECT_EQ(ReadRaster(raster.data(), (folder / "window.dat").string()).Result, TRasterResult::Read);
    return raster;
  }

  RasterProducerTest() {
    settings.Catalogue = folder / "catalogue.txt";
    settings.Soundings = database.settings();
  }

  test::TTempFolder folder;
  test::TempDatabase database;
  TRasterProducerSettings settings;
  std::vector<std::pair<int64_t, int64_t>> status;  // what the progress window was told
};

bool Told(const std::vector<std::pair<int64_t, int64_t>>& status, int64_t code, int64_t value) {
  return std::find(status.begin(), status.end(), std::pair<int64_t, int64_t>(code, value)) != status.end();
}

double At(const std::vector<int16_t>& raster, int i, int j, int heightScale) {
  return raster[std::size_t(i) * RasterSide + j] / double(heightScale);
}

TEST_F(RasterProducerTest, TheReliefOfTheWindowsPlaceIsDrawnInTheOperatingScalesUnit) {
  const struct {
    const char* name;
    double lat, lon;
    int cellSize, heightScale;
  } places[] = {{"North Sea, inshore", 57.1, 1.9, 40, 10}, {"Barents Sea, deep-sea", 71.5, 25.3, 48, 1}, {"across the date line", -17.8, 179.97, 48, 1}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    const TRasterWindow window = TRasterWindow::AtPosition(place.lat, place.lon, place.cellSize, place.heightScale);
    Register(window, test::AnalyticBed);
    TProducedRaster produced;
    const std::vector<int16_t> raster = Produce(window, produced);
    EXPECT_TRUE(produced.Written);
    EXPECT_TRUE(produced.Covered);
    EXPECT_EQ(produced.BackgroundCells, RasterSide * RasterSide);
    // The progress window: "Extracting...Etopo..." with the count of background points.
    EXPECT_TRUE(Told(status, -1, 0));
    EXPECT_TRUE(Told(status, -6, RasterSide * RasterSide));
    const double tolerance = test::AnalyticBedInterpolationBound(0.005) + 0.5 / place.heightScale + 0.01;
    for (int i = 0; i < RasterSide; i += 97)
      for (int j = 0; j < RasterSide; j += 89) {
        const TLatLon position = window.CellToLatLon(i, j);
        ASSERT_NEAR(At(raster, i, j, place.heightScale), test::AnalyticBed(position.lat, position.lon), tolerance) << i << "," << j;
      }
  }
}

TEST_F(RasterProducerTest, OwnSoundingsShowABankTheReliefLacksAndTheirSpikesAreMarkedInTheStore) {
  const TRasterWindow window = TRasterWindow::AtPosition(57.1, 1.9, 5, 10);
  Register(window, test::AnalyticBed);
  // A bank 8 m above the relief across a block of cells, sounded in lines with one spike.
  auto relief = [&](double i, double j) {
    const TLatLon position = window.CellToLatLon(i, j);
    return test::AnalyticBed(position.lat, position.lon);
  };
  test::TBoatRunPlan plan;
  plan.FirstCell = 400;
  plan.LastCell = 600;
  plan.Noise = 0.2;
  test::TBoatRun run = test::RunBoat(window, plan, [&](double i, double j) { return relief(i, j) + 8.0; });
  run.Soundings[run.Soundings.size() / 2].Depth -= 12.0f;
  std::vector<TStoredSounding> batch;
  for (const TGridSounding& s : run.Soundings) {
    TStoredSounding stored;
    stored.Time = 1.8e9 + double(batch.size());
    stored.Lat = s.Lat;
    stored.Lng = s.Lon;
    stored.Depth = s.Depth;
    stored.Quality = 2;
    batch.push_back(stored);
  }
  TSoundingStore store(database.settings());
  ASSERT_TRUE(store.Store(batch)) << store.LastError();

  TProducedRaster produced;
  const std::vector<int16_t> raster = Produce(window, produced);
  EXPECT_EQ(produced.SoundingsUsed + produced.SoundingsRejected, batch.size());
  EXPECT_TRUE(Told(status, 1, int64_t(batch.size()))) << "the depth points read";
  EXPECT_TRUE(Told(status, -5, 0)) << "\"Gridding......\"";
  EXPECT_GE(produced.SoundingsRejected, 1u);
  EXPECT_LT(produced.SoundingsRejected, batch.size() / 100);
  // The bank within the sounder's noise (0.2 m), cell by cell no worse than a few times it.
  double squares = 0, worst = 0;
  int cells = 0;
  for (int i = 410; i <= 590; i += 7)
    for (int j = 410; j <= 590; j += 7, ++cells) {
      const double error = At(raster, i, j, 10) - (relief(i, j) + 8.0);
      squares += error * error;
      worst = std::max(worst, std::abs(error));
    }
  EXPECT_LT(std::sqrt(squares / cells), 0.2) << "the bank's RMS error";
  EXPECT_LT(worst, 0.7) << "the bank's worst cell";
  EXPECT_NEAR(At(raster, 100, 100, 10), relief(100, 100), 0.3) << "the relief far from the soundings";
  // No step where the soundings end: along a row through the bank the 8 m fade over 8 cells,
  // never the whole 8 m at once.
  for (int i = 300; i < 700; ++i)
    EXPECT_LE(std::abs(At(raster, i + 1, 500, 10) - At(raster, i, 500, 10)), 1.5 * 8.0 / 8 + 0.2) << "a step at column " << i;
  const auto left = store.Read(window.Bounds());
  ASSERT_TRUE(left);
  EXPECT_EQ(left->size(), batch.size() - produced.SoundingsRejected) << "the rejected soundings are marked in the store";
}

TEST_F(RasterProducerTest, NothingCoveringAWindowGivesAFlatBedAndSaysSo) {
  const TRasterWindow window = TRasterWindow::AtPosition(-33.9, 151.3, 40, 10);
  TProducedRaster produced;
  const std::vector<int16_t> raster = Produce(window, produced);
  EXPECT_TRUE(produced.Written);
  EXPECT_FALSE(produced.Covered);
  EXPECT_EQ(produced.Min, -200);
  EXPECT_EQ(produced.Max, -200);
  EXPECT_EQ(raster.front(), -200);
  EXPECT_EQ(ProducedRasterText(produced, settings.FlatBedMetres), "No relief grid or sounding covers this area: a flat bed at 20 m is shown");
}

TEST_F(RasterProducerTest, DeepWaterBeyondSixteenBitsOfDecimetresIsClampedWithANote) {
  const TRasterWindow window = TRasterWindow::AtPosition(40.0, -30.0, 48, 10);
  Register(window, [](double, double) { return -4100.0; });
  TProducedRaster produced;
  const std::vector<int16_t> raster = Produce(window, produced);
  EXPECT_TRUE(produced.Clamped);
  EXPECT_EQ(produced.Min, -32767);
  EXPECT_NE(ProducedRasterText(produced, settings.FlatBedMetres).find("clamped"), std::string::npos);
}

}  // namespace
}  // namespace velmara
