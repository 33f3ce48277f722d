#include "relief/soundings/SoundingGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "tests/relief/soundings/BoatRun.h"

namespace velmara {
namespace {

struct TWindowCase {
  std::string name;
  double lat, lon;
  int cellSize;
  double hills;  // metres; the bed rises at most a 40th of it a cell
  friend void PrintTo(const TWindowCase& c, std::ostream* os) { *os << c.name; }
};

class BoatRunOverAKnownBed : public testing::TestWithParam<TWindowCase> {};

// A boat runs lines two cells apart over a hilly bed with a noisy sounder and 1 % spikes: every
// cell of the block gets a value (the cells between the lines filled), the grid lies closer to the
// bed than the sounder's noise, every spike is rejected and reported, and hardly a good sounding.
TEST_P(BoatRunOverAKnownBed, GridsCloserToTheBedThanTheNoiseWithoutTheSpikes) {
  const TWindowCase& where = GetParam();
  const TRasterWindow window = TRasterWindow::AtPosition(where.lat, where.lon, where.cellSize, 10);
  test::TBoatRunPlan plan;
  plan.FirstCell = 400;
  plan.LastCell = 600;
  plan.Noise = 0.3;
  plan.SpikeShare = 0.01;
  const auto bed = test::HillyBed(where.hills);
  const test::TBoatRun run = test::RunBoat(window, plan, bed);
  ASSERT_GT(run.SpikeIds.size(), 50u);

  const TSoundingGrid grid = GridSoundings(window, run.Soundings);
  ASSERT_TRUE(grid.Cleaned);
  EXPECT_EQ(grid.Outside, 0u);

  std::vector<int64_t> rejected = grid.RejectedIds;
  std::sort(rejected.begin(), rejected.end());
  EXPECT_TRUE(std::includes(rejected.begin(), rejected.end(), run.SpikeIds.begin(), run.SpikeIds.end()))
      << rejected.size() << " rejected, " << run.SpikeIds.size() << " spikes";
  const std::size_t goodRejected = rejected.size() - run.SpikeIds.size();
  EXPECT_LT(goodRejected, run.Soundings.size() / 200) << "good soundings rejected";
  EXPECT_EQ(grid.Used + rejected.size(), run.Soundings.size());

  double squares = 0;
  int cells = 0;
  const int n = window.GridSize;
  for (int i = plan.FirstCell + 1; i < plan.LastCell; ++i)
    for (int j = plan.FirstCell + 1; j < plan.LastCell; ++j) {
      const float value = grid.Metres[static_cast<std::size_t>(i * n + j)];
      ASSERT_FALSE(std::isnan(value)) << "cell " << i << ", " << j;
      squares += std::pow(value - bed(i, j), 2);
      ++cells;
    }
  const double rms = std::sqrt(squares / cells);
  EXPECT_LT(rms, 0.7 * plan.Noise) << "RMS error " << rms << " m";
  EXPECT_GT(grid.CellsFilled, 0u);
  // Beyond the block and its fill margin nothing was sounded.
  EXPECT_TRUE(std::isnan(grid.Metres[static_cast<std::size_t>(100 * n + 100)]));
  EXPECT_TRUE(std::isnan(grid.Metres[static_cast<std::size_t>((plan.LastCell + 4) * n + 500)]));
}

INSTANTIATE_TEST_SUITE_P(Windows, BoatRunOverAKnownBed,
                         testing::Values(TWindowCase{"NorthSeaInshore", 57.3, 9.5, 5, 6},
                                         TWindowCase{"SteepBanks", 57.3, 9.5, 5, 60},
                                         TWindowCase{"AcrossTheDateLine", -17.0, 179.99, 20, 6},
                                         TWindowCase{"HighLatitude", 70.2, 19.0, 12, 6}),
                         [](const testing::TestParamInfo<TWindowCase>& info) { return info.param.name; });

TEST(SoundingGridTest, TheDateLineLeavesNoSeam) {
  // A window whose middle column lies on 180 degrees: soundings either side land in neighbouring
  // cells, west longitudes east of the east ones.
  const TRasterWindow window = TRasterWindow::AtPosition(-17.0, 180.0, 20, 10);
  const TGridPoint east = window.LatLonToCell(-17.0, 179.9999), west = window.LatLonToCell(-17.0, -179.9999);
  ASSERT_NEAR(west.x - east.x, 0.0002 * 111195.0 / 20.0 * 0.9999, 0.05);  // about 1.1 cells apart
  std::vector<TGridSounding> soundings;
  for (int k = 0; k < 4; ++k) {
    soundings.push_back({-17.0, 179.9999, 12.0f, {}, 1, 2 * k + 1});
    soundings.push_back({-17.0, -179.9999, 14.0f, {}, 1, 2 * k + 2});
  }
  TSoundingGridSettings settings;
  settings.Clean = false;
  settings.FillCells = 0;
  const TSoundingGrid grid = GridSoundings(window, soundings, settings);
  const int n = window.GridSize;
  EXPECT_EQ(grid.Used, 8u);
  EXPECT_FLOAT_EQ(grid.Metres[static_cast<std::size_t>(std::lround(east.x) * n + std::lround(east.y))], -12.0f);
  EXPECT_FLOAT_EQ(grid.Metres[static_cast<std::size_t>(std::lround(west.x) * n + std::lround(west.y))], -14.0f);
}

// What one cell takes from the soundings in it.
TEST(SoundingGridTest, ACellTakesTheWeightedMeanOfItsBedHeights) {
  struct TCase {
    const char* name;
    std::vector<TGridSounding> soundings;
    float expected;
  };
  const float noTide = std::nanf("");
  const TCase cases[] = {
      {"depth without tide is the bed below the datum", {{0, 0, 20.0f, {}, 1, 1}}, -20.0f},
      {"a tide lifts the surface: the bed lies that much deeper under it", {{0, 0, 20.0f, 1.5f, 1, 1}}, -18.5f},
      {"a tide that is not a number is no tide", {{0, 0, 20.0f, noTide, 1, 1}}, -20.0f},
      {"negative tide", {{0, 0, 20.0f, -0.5f, 1, 1}}, -20.5f},
      {"weights", {{0, 0, 10.0f, {}, 1, 1}, {0, 0, 14.0f, {}, 3, 2}}, -13.0f},
      {"no weight leaves a sounding out", {{0, 0, 10.0f, {}, 1, 1}, {0, 0, 99.0f, {}, 0, 2}}, -10.0f},
      {"tides per sounding", {{0, 0, 10.0f, 2.0f, 1, 1}, {0, 0, 10.0f, {}, 1, 2}}, -9.0f},
  };
  const TRasterWindow window = TRasterWindow::AtPosition(57.3, 9.5, 5, 10, 16);
  TSoundingGridSettings settings;
  settings.Clean = false;
  for (const TCase& c : cases) {
    std::vector<TGridSounding> soundings = c.soundings;
    const TLatLon at = window.CellToLatLon(7, 9);
    for (TGridSounding& s : soundings) {
      s.Lat = at.lat;
      s.Lon = at.lon;
    }
    const TSoundingGrid grid = GridSoundings(window, soundings, settings);
    EXPECT_FLOAT_EQ(grid.Metres[7 * 16 + 9], c.expected) << c.name;
    EXPECT_EQ(grid.CellsSounded, 1u) << c.name;
  }
}

// One column of soundings at i = 10 (-10 m) and one at i = 14 (-14 m): the cells between are
// filled, the cells more than three cells from both are not.
TEST(SoundingGridTest, GapsAreFilledUpToTheLimitAndNoFurther) {
  const int n = 32;
  const TRasterWindow window = TRasterWindow::AtPosition(57.3, 9.5, 5, 10, n);
  std::vector<TGridSounding> soundings;
  for (int j = 0; j < n; ++j)
    for (const int i : {10, 14}) {
      const TLatLon at = window.CellToLatLon(i, j);
      soundings.push_back({at.lat, at.lon, static_cast<float>(i), {}, 1, static_cast<int64_t>(soundings.size() + 1)});
    }
  TSoundingGridSettings settings;
  settings.Clean = false;
  settings.FillCells = 3;
  const TSoundingGrid grid = GridSoundings(window, soundings, settings);
  auto at = [&](int i, int j) { return grid.Metres[static_cast<std::size_t>(i * n + j)]; };
  for (const int j : {0, 16, n - 1}) {
    EXPECT_NEAR(at(12, j), -12.0f, 1e-4) << "half-way between the columns";
    EXPECT_GT(at(11, j), -12.0f);
    EXPECT_LT(at(11, j), -10.0f);
    EXPECT_FLOAT_EQ(at(7, j), -10.0f) << "three cells out: filled from the near column";
    EXPECT_TRUE(std::isnan(at(6, j))) << "four cells out";
    EXPECT_FALSE(std::isnan(at(17, j)));
    EXPECT_TRUE(std::isnan(at(18, j)));
  }
  EXPECT_EQ(grid.CellsSounded, 2u * n);
  EXPECT_EQ(grid.CellsFilled, 9u * n);  // 3 between, 3 either side

  settings.FillCells = 0;
  EXPECT_EQ(GridSoundings(window, soundings, settings).CellsFilled, 0u);
}

TEST(SoundingGridTest, NothingToGridGivesAnEmptyGrid) {
  const TRasterWindow window = TRasterWindow::AtPosition(57.3, 9.5, 5, 10, 64);
  const std::vector<std::vector<TGridSounding>> inputs = {
      {},
      {{10.0, 9.5, 20.0f, {}, 1, 1}, {57.3, 120.0, 20.0f, {}, 1, 2}},  // far outside the window
      {{57.3, 9.5, std::nanf(""), {}, 1, 1}},                           // no depth
  };
  for (const auto& soundings : inputs) {
    const TSoundingGrid grid = GridSoundings(window, soundings);
    EXPECT_EQ(grid.Metres.size(), 64u * 64u);
    EXPECT_TRUE(std::all_of(grid.Metres.begin(), grid.Metres.end(), [](float v) { return std::isnan(v); }));
    EXPECT_EQ(grid.Used, 0u);
    EXPECT_EQ(grid.Outside, soundings.size());
    EXPECT_TRUE(grid.RejectedIds.empty());
  }
}

// A sounding the filter cannot judge, having too few neighbours, is gridded and not reported:
// once the boat has sounded around it the filter judges it again.
TEST(SoundingGridTest, ALoneSoundingIsKeptNotRejected) {
  const TRasterWindow window = TRasterWindow::AtPosition(57.3, 9.5, 5, 10, 64);
  const TLatLon lone = window.CellToLatLon(10, 10), pair = window.CellToLatLon(50, 50);
  const std::vector<TGridSounding> soundings = {
      {lone.lat, lone.lon, 20.0f, {}, 1, 7}, {pair.lat, pair.lon, 30.0f, {}, 1, 8}, {pair.lat, pair.lon, 31.0f, {}, 1, 9}};
  const TSoundingGrid grid = GridSoundings(window, soundings);
  EXPECT_TRUE(grid.Cleaned);
  EXPECT_TRUE(grid.RejectedIds.empty());
  EXPECT_FLOAT_EQ(grid.Metres[10 * 64 + 10], -20.0f);
  EXPECT_FLOAT_EQ(grid.Metres[50 * 64 + 50], -30.5f);
}

}  // namespace
}  // namespace velmara
