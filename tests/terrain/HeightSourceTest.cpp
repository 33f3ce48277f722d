/*
 * Tests TPGSBitmapHDS, a height source that loads an N × N window of 16-bit heights from a raster
 * file on a loading thread. It publishes the window's bounds, extremes and grid, and traces
 * contours afterwards. The fixture writes a generated bed to a temporary raster, points the source
 * at it and collects error texts, which most tests expect to stay empty. Tests start loads with
 * StartLoad and mostly wait with WaitUntilReady; others read from extra threads while loads run,
 * or hold a load with HeldLoad to act mid-load. The destructor resets the global Projection, which
 * SetOrigin changes.
 */
#include "terrain/DAZHeightData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "base/Geodesy.h"
#include "tests/terrain/TerrainFixtures.h"

namespace velmara {
namespace {

// Side of the loaded window in samples; a window centred on c reaches from c − 512 to c + 511.
constexpr int N = 1024;

class HeightSourceTest : public ::testing::Test {
protected:
  // bed is declared before raster, so it already holds its heights when raster writes them out.
  HeightSourceTest() : bed(test::RollingBed(N, 11, -800, 120)), raster(bed) {
    source.RasterFile = raster.path();
    source.Sleep = [](int) {};
    source.OnError = [this](const std::string& text) { errors.push_back(text); };
  }
  // SetOrigin sets the process-wide Projection, so each test puts back a default one and none
  // carries into the next.
  ~HeightSourceTest() override { Projection() = TProjection{}; }

  // Loads a window centred on (x, y) and waits for it.
  void LoadAt(double x, double y) {
    source.StartLoad(x, y);
    source.WaitUntilReady();
  }
  // Samples are stored x-major: Bed(x, y) is entry x × N + y, with x counted from the window's
  // Left and y from its Bottom.
  int16_t Bed(int x, int y) const { return bed[std::size_t(x) * N + y]; }

  std::vector<int16_t> bed;
  test::TempRaster raster;
  std::vector<std::string> errors;
  TPGSBitmapHDS source;
};

TEST_F(HeightSourceTest, AProducerDrawsTheRasterOfTheWindowBeforeTheLoadReadsIt) {
  source.CellSize = 12;
  source.HeightScale = 1;
  source.SetOrigin(-4.5, 58.25);
  std::atomic<bool> onLoadingThread{false};
  const std::thread::id main = std::this_thread::get_id();
  TRasterWindow produced;
  // Runs before the load reads the file and writes a grid of −x − y. The extremes then show the
  // file was read: the minimum is −(1023 + 1023) = −2046 at the far corner, the maximum 0 at (0,
  // 0).
  source.ProduceRaster = [&](const TRasterWindow& window, const std::string& file) {
    onLoadingThread = std::this_thread::get_id() != main;
    produced = window;
    std::vector<int16_t> grid(std::size_t(N) * N);
    for (int x = 0; x < N; ++x)
      for (int y = 0; y < N; ++y) grid[std::size_t(x) * N + y] = int16_t(-x - y);
    WriteRaster(grid.data(), file);
  };
  LoadAt(30.2, 40.9);
  EXPECT_TRUE(onLoadingThread);
  const TWindowBounds bounds = source.Bounds();
  EXPECT_EQ(produced.Left, bounds.Left);
  EXPECT_EQ(produced.Bottom, bounds.Bottom);
  EXPECT_EQ(produced.CellSize, 12);
  EXPECT_EQ(produced.HeightScale, 1);
  EXPECT_EQ(produced.OriginX, source.OriginX());
  EXPECT_EQ(produced.OriginY, source.OriginY());
  EXPECT_EQ(source.MinHeight(), -2046);
  EXPECT_EQ(source.MaxHeight(), 0);
}

TEST_F(HeightSourceTest, LoadPublishesGridBoundsAndExtremes) {
  std::atomic<int> heightEvents{0}, contourEvents{0};
  source.OnHeightChanged = [&](THeightLoadThread&) { ++heightEvents; };
  source.OnContoursReady = [&](THeightLoadThread&) { ++contourEvents; };
  // Before any load the state reads Loading.
  EXPECT_EQ(source.State(), THeightLoadState::Loading);
  LoadAt(100.7, -50.2);
  const TWindowBounds b = source.Bounds();
  // The centre (100.7, −50.2) truncates to (100, −50): Left = −412, Right = 611, Top = 462, Bottom
  // = −561.
  EXPECT_EQ(b.Left, 100 - 512);
  EXPECT_EQ(b.Right, b.Left + N - 1);
  EXPECT_EQ(b.Top, -50 + 512);
  EXPECT_EQ(b.Bottom, b.Top - N + 1);
  EXPECT_EQ(source.LoadCentreX(), 100);
  EXPECT_EQ(source.LoadCentreY(), -50);
  EXPECT_EQ(source.MinHeight(), *std::min_element(bed.begin(), bed.end()));
  EXPECT_EQ(source.MaxHeight(), *std::max_element(bed.begin(), bed.end()));
  source.ReadGrid([&](const int16_t* grid) { EXPECT_TRUE(std::equal(bed.begin(), bed.end(), grid)); });
  // Exactly one height event per load.
  EXPECT_EQ(heightEvents, 1);
  while (contourEvents == 0) std::this_thread::yield();  // the event follows the ready flag
  EXPECT_TRUE(source.ContoursReady());
  EXPECT_EQ(source.Contours().State, 2);
  EXPECT_TRUE(errors.empty());
}

TEST_F(HeightSourceTest, MissingRasterStillEndsReady) {
  source.RasterFile = "/nonexistent/raster.dat";
  LoadAt(0, 0);
  // An unreadable raster still ends GridReady. The extremes stay at 32767 and −32767, minimum
  // above maximum, and sample 12345 reads 0.
  EXPECT_EQ(source.State(), THeightLoadState::GridReady);
  EXPECT_EQ(source.MinHeight(), 32767);
  EXPECT_EQ(source.MaxHeight(), -32767);
  source.ReadGrid([](const int16_t* grid) { EXPECT_EQ(grid[12345], 0); });
  // A later load of a real raster, then a missing one: the heights stay those of the last load.
  source.RasterFile = raster.path();
  LoadAt(0, 0);
  source.RasterFile = "/nonexistent/raster.dat";
  LoadAt(0, 0);
  // A missing file after a good load leaves the good load's heights in the grid.
  source.ReadGrid([&](const int16_t* grid) { EXPECT_EQ(grid[12345], bed[12345]); });
}

TEST_F(HeightSourceTest, FollowPositionLoadsBeyondAThirdOfTheWindow) {
  LoadAt(0, 0);
  int loads = 0;
  source.OnHeightChanged = [&](THeightLoadThread&) { ++loads; };
  // A third of the window is 1024 / 3 ≈ 341.3 cells. 341 from the centre only moves the position;
  // 342.5 goes beyond it and loads again around 342.
  source.FollowPosition(341, -341);
  source.WaitUntilReady();
  // The counter was hooked after the first load, so it counts only loads that the moves start.
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(source.PositionX(), 341);
  EXPECT_EQ(source.PositionY(), -341);
  source.FollowPosition(0, 342.5);
  source.WaitUntilReady();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(source.LoadCentreY(), 342);
}

TEST_F(HeightSourceTest, TilesInsideTheWindowOnly) {
  LoadAt(0, 0);
  const TWindowBounds b = source.Bounds();
  scene::THeightTile tile;
  tile.Size = 32;
  // A tile covers Size columns from XLeft and Size rows upward from YTop. Its data is row-major,
  // entry row × Size + column, so entry 5 × 32 + 31 is window column N − 1, row 5.
  tile.XLeft = b.Right - 31;  // touches the last column
  tile.YTop = b.Bottom;
  source.StartPreparingData(tile);
  ASSERT_TRUE(tile.Ready);
  ASSERT_EQ(tile.DataType, scene::THeightTileData::SmallInt);
  EXPECT_EQ(tile.SmallIntData[0], Bed(N - 32, 0));
  EXPECT_EQ(tile.SmallIntData[5 * 32 + 31], Bed(N - 1, 5));

  scene::THeightTile beyond = tile;
  // One column further, the tile pokes out of the window: it is answered Ready, but with no data.
  beyond.XLeft += 1;
  beyond.DataType = scene::THeightTileData::SmallInt;
  source.StartPreparingData(beyond);
  EXPECT_TRUE(beyond.Ready);
  EXPECT_FALSE(beyond.HasData());

  scene::THeightTile asFloat;
  asFloat.Size = 32;
  asFloat.XLeft = b.Left;
  asFloat.YTop = b.Top - 31;
  // Asking for Float gets floats back. Row 31 of a tile whose YTop is Top − 31 is the window's top
  // row.
  asFloat.DataType = scene::THeightTileData::Float;
  source.StartPreparingData(asFloat);
  ASSERT_EQ(asFloat.DataType, scene::THeightTileData::Float);
  EXPECT_EQ(asFloat.FloatData[31 * 32], Bed(0, N - 1));
}

TEST_F(HeightSourceTest, InterpolationClampsAndPicksTheTriangle) {
  LoadAt(0, 0);
  const TWindowBounds b = source.Bounds();
  auto h = [&](int x, int y) { return double(Bed(x, y)); };
  // At a sample, the sample.
  EXPECT_FLOAT_EQ(source.InterpolatedHeight(b.Left + 10, b.Bottom + 20), h(10, 20));
  // dx + dy = 1 exactly: the lower triangle.
  const float lower = source.InterpolatedHeight(b.Left + 10.25f, b.Bottom + 20.75f);
  // dx = 0.25 and dy = 0.75 add up to exactly 1, which counts as the lower triangle. It is
  // interpolated from sample (10, 20) and its neighbours up in y and east in x.
  EXPECT_FLOAT_EQ(lower, h(10, 20) + 0.75 * (h(10, 21) - h(10, 20)) + 0.25 * (h(11, 20) - h(10, 20)));
  // Beyond the window the position is clamped to [0, N - 2]: there dx (or dy) is 0.
  EXPECT_FLOAT_EQ(source.InterpolatedHeight(b.Left - 500, b.Bottom + 20), h(0, 20));
  EXPECT_FLOAT_EQ(source.InterpolatedHeight(b.Right + 500, b.Top + 500), h(N - 2, N - 2));
  const float upper = source.InterpolatedHeight(b.Left + 10.75f, b.Bottom + 20.75f);
  // dx + dy = 1.5 lies in the upper triangle, interpolated from (11, 21) back toward (11, 20) and
  // (10, 21).
  EXPECT_FLOAT_EQ(upper, h(11, 21) + 0.25 * (h(11, 20) - h(11, 21)) + 0.25 * (h(10, 21) - h(11, 21)));
}

TEST_F(HeightSourceTest, HeightRangeAroundThePointOfInterest) {
  LoadAt(0, 0);
  source.FollowPosition(200, 0);  // within a third: no load, the point of interest moves
  const THeightRange range = source.HeightRangeAround();
  // The square reaches from the point of interest to the window's edge (200 cells east of centre).
  int16_t low = 32767, high = -32768;
  // The expected extremes span window columns 200 to N − 1 and every row.
  for (int x = 200; x < N; ++x)
    for (int y = 0; y < N; ++y) {
      low = std::min(low, Bed(x, y));
      high = std::max(high, Bed(x, y));
    }
  EXPECT_EQ(range.Min, low);
  EXPECT_EQ(range.Max, high);
}

TEST_F(HeightSourceTest, PositionsAndCellsConvertBothWays) {
  source.CellSize = 7;
  source.SetOrigin(5.25, 62.5);
  // Longitude comes first in these calls, as GridToLatLon's lat of 62.52 for LatLonToGrid(5.30,
  // 62.52) shows.
  EXPECT_FALSE(source.WrapLongitude());
  const TGridPoint origin = source.LatLonToGrid(5.25, 62.5);
  EXPECT_NEAR(origin.x, 0, 0.5);
  EXPECT_NEAR(origin.y, 0, 0.5);
  const TGridPoint p = source.LatLonToGrid(5.30, 62.52);
  const TLatLon back = source.GridToLatLon(p.x, p.y);
  EXPECT_NEAR(back.lat, 62.52, 1e-9);
  EXPECT_NEAR(back.lon, 5.30, 1e-9);
  const TGridCell cell = source.LatLonToCell(5.30, 62.52);
  // A cell is its grid point taken to whole samples, so it lies within half a cell of it.
  EXPECT_NEAR(cell.x, p.x, 0.5 + 1e-9);
  EXPECT_NEAR(cell.y, p.y, 0.5 + 1e-9);
  const TGridPoint metres = source.GridToMetres(p.x, p.y);
  const TGridPoint again = source.MetresToGrid(metres.x, metres.y);
  EXPECT_NEAR(again.x, p.x, 1e-9);

  // Across the date line the window is continuous and longitudes read back west of 180.
  source.SetOrigin(179.9, -41.0);
  // With the origin at 179.9 the projection counts longitudes 0 to 360, which puts −179.95 east of
  // 179.95.
  EXPECT_TRUE(source.WrapLongitude());
  EXPECT_TRUE(Projection().Longitudes0To360);
  const TGridPoint east = source.LatLonToGrid(179.95, -41.0), west = source.LatLonToGrid(-179.95, -41.0);
  EXPECT_GT(west.x, east.x);
  EXPECT_NEAR(source.GridToLatLon(west.x, west.y).lon, -179.95, 1e-9);
}

TEST_F(HeightSourceTest, ReadersKeepWorkingWhileLoadsRun) {
  LoadAt(0, 0);
  std::atomic<bool> stop{false};
  std::atomic<long> tiles{0};
  // The reader never waits for a load; its requests walk tile starts −512 to 480 along the
  // window's bottom.
  std::thread reader([&] {
    // A renderer thread of its own: its tile requests are answered "not ready" while loads run.
    while (!stop) {
      scene::THeightTile tile;
      tile.Size = 32;
      tile.XLeft = -512 + 32 * int(tiles % 32);
      tile.YTop = -511;
      source.StartPreparingData(tile);
      source.InterpolatedHeight(3.5f, -7.25f);
      ++tiles;
    }
  });
  for (int k = 0; k < 6; ++k) {
    // Six loads start without waiting, alternating centres 0 and 400; the last, k = 5, must be the
    // one that stays.
    source.StartLoad(k % 2 ? 400 : 0, 0);
    source.InterpolatedHeight(1.0f, 1.0f);
    (void)source.HeightRangeAround();
  }
  source.WaitUntilReady();
  stop = true;
  reader.join();
  EXPECT_GT(tiles, 0);
  EXPECT_EQ(source.LoadCentreX(), 400);
}

// Holds a load on its thread right after its grid was read, until released.
class HeldLoad {
public:
  // Hooks the height callback, which the first test shows runs off the main thread. It signals
  // reached_ and then blocks until Release. Each promise can be fulfilled only once, so a HeldLoad
  // holds a single load.
  explicit HeldLoad(TPGSBitmapHDS& source) {
    source.OnHeightChanged = [this](THeightLoadThread&) {
      reached_.set_value();
      release_.get_future().wait();
    };
  }
  void WaitUntilHeld() { reached_.get_future().wait(); }
  void Release() { release_.set_value(); }

private:
  std::promise<void> reached_, release_;
};

TEST_F(HeightSourceTest, TilesAskedForDuringALoadAreNotReadyAndAskedForAgainAfterIt) {
  LoadAt(0, 0);
  HeldLoad held(source);
  source.StartLoad(0, 0);
  held.WaitUntilHeld();
  // Taken while the load is held, to see the generation move once the load ends.
  const uint64_t generation = source.DirtyGeneration();
  scene::THeightTile tile;
  tile.Size = 33;
  tile.XLeft = -100;
  tile.YTop = -100;
  // Asked from the renderer's thread while the load runs: answered at once, without data.
  auto asked = std::async(std::launch::async, [&] { source.StartPreparingData(tile); });
  ASSERT_EQ(asked.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "a tile request waited for the load";
  EXPECT_FALSE(tile.Ready);
  EXPECT_FALSE(tile.HasData());
  held.Release();
  source.WaitUntilReady();
  EXPECT_GT(source.DirtyGeneration(), generation) << "the renderer is not told to ask again";
  tile.DataType = scene::THeightTileData::SmallInt;
  source.StartPreparingData(tile);
  EXPECT_TRUE(tile.Ready);
  ASSERT_TRUE(tile.HasData());
  // The tile's first sample is window column −100 − Left = 412 and row −100 − Bottom = 411, with
  // Left = −512 and Bottom = −511 around centre 0.
  EXPECT_EQ(tile.SmallIntData[0], Bed(-100 + 512, -100 + 511));
}

TEST_F(HeightSourceTest, ALoadKeepsTheSettingsItStartedWith) {
  // The contour levels of a load with these settings, for comparison.
  auto tracedLevels = [&] {
    while (!source.ContoursReady()) std::this_thread::yield();
    std::vector<int> levels;
    for (const TContour& line : source.Contours().Lines) levels.push_back(line.Level);
    return levels;
  };
  // A bed on both sides of the water line, so that every setting traces lines of its own.
  const std::vector<int16_t> shore = test::RollingBed(N, 5, -300, 300);
  const test::TempRaster shoreRaster(shore);
  source.RasterFile = shoreRaster.path();
  source.HeightScale = 1;
  source.ContourDisplay = false;
  LoadAt(0, 0);
  const std::vector<int> levels = tracedLevels();
  ASSERT_FALSE(levels.empty());

  HeldLoad held(source);
  source.StartLoad(0, 0);
  held.WaitUntilHeld();
  // The next load's settings, written while this one runs (as a demonstration scene does).
  source.RasterFile = "/nonexistent/raster.dat";
  source.HeightScale = 3;
  source.ContourDisplay = true;
  source.CellSize = 5;
  held.Release();
  source.WaitUntilReady();
  EXPECT_EQ(tracedLevels(), levels) << "the load traced with settings written after it started";
  EXPECT_TRUE(errors.empty()) << errors.front();
  source.ReadGrid([&](const int16_t* grid) { EXPECT_TRUE(std::equal(shore.begin(), shore.end(), grid)); });
}

// Run under ThreadSanitizer (VELMARA_TSAN) this shows that nothing the main thread changes between
// loads is read by a load already running.
TEST_F(HeightSourceTest, SceneChangesWhileTilesAreAskedFor) {
  LoadAt(0, 0);
  std::atomic<bool> stop{false};
  std::atomic<long> answered{0};
  // Tiles of 33 samples start every 32, so neighbours share an edge; 31 × 31 starts walk the
  // window from (−512, −511).
  std::thread renderer([&] {
    scene::THeightTile tile;
    tile.Size = 33;
    for (long k = 0; !stop; ++k) {
      tile.XLeft = -512 + 32 * int(k % 31);
      tile.YTop = -511 + 32 * int((k / 31) % 31);
      tile.DataType = scene::THeightTileData::SmallInt;
      source.StartPreparingData(tile);
      if (tile.Ready) ++answered;
    }
  });
  const struct {
    const char* name;
    int cellSize, heightScale;
    bool contours;
    double lat, lon;
  } scenes[] = {{"inshore", 5, 10, true, -41.2, 174.3}, {"deep sea", 12, 1, false, -41.6, 174.8}, {"wide", 48, 1, true, -41.6, 174.8}};
  for (int round = 0; round < 2; ++round)
    for (const auto& scene : scenes) {
      // As a demonstration scene does it: once the grid is published, the next scene's settings.
      while (source.State() != THeightLoadState::GridReady) std::this_thread::yield();
      source.CellSize = scene.cellSize;
      source.HeightScale = scene.heightScale;
      source.ContourDisplay = scene.contours;
      source.RasterFile = raster.path();
      source.SetOrigin(scene.lon, scene.lat);
      source.StartLoad(0, 0);
      SCOPED_TRACE(scene.name);
    }
  source.WaitUntilReady();
  while (!source.ContoursReady()) std::this_thread::yield();
  stop = true;
  renderer.join();
  EXPECT_GT(answered, 0);
  EXPECT_TRUE(errors.empty());
  // The last scene's cell size stays with the source after its load.
  EXPECT_EQ(source.CellSize, 48);
}

}  // namespace
}  // namespace velmara
