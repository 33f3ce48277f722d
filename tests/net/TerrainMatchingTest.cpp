#include "net/TerrainMatching.h"

#include "terrain/DAZHeightData.h"
#include "tests/net/TerrainMatchingReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace velmara {
namespace {

constexpr double Pi = std::numbers::pi;

// A bed of gentle ridges that never repeat within the fixture, heights in the grid's units.
struct TBed {
  int Size = 256;
  double CellSize = 10;
  int HeightScale = 1;
  std::vector<std::int16_t> Heights;
  TMatchGrid Grid(double originX = 0, double originY = 0) const {
    return {Heights.data(), Size, CellSize, originX, originY, HeightScale};
  }
};

double Ridges(double x, double y) {
  return 7 * std::sin(0.13 * x + 0.7) + 5 * std::sin(0.071 * y + 1.3) + 4 * std::sin(0.05 * (x + y)) + 3 * std::sin(0.11 * (x - 0.6 * y)) +
         2 * std::sin(0.31 * x * 0.8 + 0.23 * y);
}

// Around 100 m deep; `turned` lays the ridges across the other axis.
TBed SyntheticBed(int heightScale, bool turned) {
  TBed bed;
  bed.HeightScale = heightScale;
  bed.Heights.resize(static_cast<std::size_t>(bed.Size) * bed.Size);
  for (int x = 0; x < bed.Size; ++x)
    for (int y = 0; y < bed.Size; ++y) {
      const double metres = -100 + (turned ? Ridges(y, x) : Ridges(x, y));
      bed.Heights[static_cast<std::size_t>(x) * bed.Size + y] = static_cast<std::int16_t>(std::lround(metres * heightScale));
    }
  return bed;
}

// A level bed 100 m deep (also the small fixture of the score test).
TBed FlatBed(int size) {
  TBed bed;
  bed.Size = size;
  bed.Heights.assign(static_cast<std::size_t>(size) * size, -100);
  return bed;
}

TEST(TerrainMatching, SearchRingFromDepthWireAndSweep) {
  const TSearchRing ring = SearchRing(100, 300, 50, 1, 10);
  EXPECT_NEAR(ring.Scope, 190.7, 0.05);
  EXPECT_NEAR(ring.Wired, 327.2, 0.05);
  EXPECT_NEAR(ring.M, 65.4, 0.05);
  EXPECT_NEAR(ring.Near, 261.8, 0.06);
  EXPECT_NEAR(ring.Far, 392.6, 0.05);  // 300 ≤ 4 × 100: the wired distance plus m
  // A wire shorter than the net is deep is raised to the depth: nothing of it lies along the bed.
  EXPECT_NEAR(SearchRing(80, 60, 50, 1, 10).Wired, 50.0, 1e-9);
  EXPECT_NEAR(SearchRing(80, 60, 50, 0.5, 10).Wired, 100.0, 1e-9);
  // A long wire in shallow water: the far distance of the scope falls short of the near one, and
  // the ring is two cells deep.
  const TSearchRing shallow = SearchRing(20, 300, 50, 1, 10);
  EXPECT_LT(shallow.Scope + shallow.M, shallow.Near);
  EXPECT_NEAR(shallow.Far, shallow.Near + 20, 1e-9);
}

TEST(TerrainMatching, ScoresMatchWithinFiveUnitsWalkTheHistoryAndNeverReachZero) {
  const TBed bed = FlatBed(8);
  const TMatchGrid grid = bed.Grid();
  TMatchHistory history;
  const struct {
    const char* name;
    float target;
    float expected;
  } cases[] = {
      {"exactly 5 off is no match", -105.0f, 0.0f},
      {"4.5 off matches", -104.5f, 4.5f},
      {"a perfect match keeps a weight", -100.0f, MinimumScore},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(ScoreCandidate(grid, history, 4, 4, c.target, 10000), c.expected) << c.name;

  // Two entries back along the y axis, 2 cells each: the walk meets (4, 2) and (4, 0).
  history.Add(static_cast<float>(Pi / 2), -101.0f);
  history.Newest().Distance = 20;
  history.Add(static_cast<float>(Pi / 2), -103.0f);
  history.Newest().Distance = 20;
  EXPECT_FLOAT_EQ(ScoreCandidate(grid, history, 4, 4, -100, 10000), 3.0f + 1.0f);
  // The walk stops once the score reaches the worst kept candidate.
  EXPECT_FLOAT_EQ(ScoreCandidate(grid, history, 4, 4, -100, 2.0f), 3.0f);
  EXPECT_FLOAT_EQ(ScoreCandidate(grid, history, 4, 4, -100, 2.0f, false), 4.0f);
  // A walk off the grid counts a miss of 5 for each point off it.
  EXPECT_FLOAT_EQ(ScoreCandidate(grid, history, 4, 2, -100, 10000), 3.0f + 5.0f);
}

TEST(TerrainMatching, HistoryKeepsTheSixteenNewestAndTheSeventeenthOverwritesTheFirst) {
  TMatchHistory history;
  for (int k = 1; k <= 17; ++k) history.Add(0, static_cast<float>(k));
  EXPECT_EQ(history.Count(), 16);
  EXPECT_EQ(history.WriteIndex(), 1);
  EXPECT_FLOAT_EQ(history.Back(0).Bottom, 17.0f);  // in the first entry's place
  EXPECT_FLOAT_EQ(history.Back(15).Bottom, 2.0f);  // the oldest kept
}

TEST(TerrainMatching, CandidatesStayInScoreOrderAndAFullListDropsItsWorst) {
  TCandidateList list;
  EXPECT_FLOAT_EQ(list.Worst(), 10000.0f);
  EXPECT_FLOAT_EQ(list.Best(), 10000.0f);
  list.Insert({3, 1, 0, 0});
  list.Insert({1, 2, 0, 0});
  list.Insert({3, 3, 0, 0});  // after the equal score already there
  list.Insert({2, 4, 0, 0});
  const int order[] = {2, 4, 1, 3};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(list[k].X, order[k]) << k;
  // As the search does: only what beats the worst kept.
  for (int k = 0; k < 30; ++k)
    if (const float score = 0.5f + k * 0.01f; score < list.Worst()) list.Insert({score, 100 + k, 0, 0});
  EXPECT_EQ(list.Count(), TCandidateList::Capacity);
  EXPECT_FLOAT_EQ(list.Best(), 0.5f);
  EXPECT_NEAR(list.Worst(), 0.74f, 1e-6);
}

TEST(TerrainMatching, CombineCandidatesWeighsTheNeighboursOfTheChosenOne) {
  auto listOf = [](std::initializer_list<TCandidate> candidates) {
    TCandidateList list;
    for (const TCandidate& c : candidates) list.Insert(c);
    return list;
  };
  const struct {
    const char* name;
    TCandidateList list;
    double reference;
    double x, y;
  } cases[] = {
      {"one candidate", listOf({{2, 10, 20, 300}}), 300, 10, 20},
      {"neighbours scoring alike are weighed by 1/score", listOf({{1, 10, 20, 300}, {2, 12, 20, 300}}), 300, (10 + 12 * 0.5) / 1.5, 20},
      {"a poor neighbour stays out", listOf({{1, 10, 20, 300}, {8, 12, 20, 300}}), 300, 10, 20},
      // In line but far off in the other direction: another place, not a neighbour.
      {"a far candidate in the same row stays out", listOf({{1, 10, 20, 300}, {1.5f, 40, 20, 300}}), 300, 10, 20},
      {"a much nearer distance wins among near scores", listOf({{1, 10, 20, 400}, {3, 50, 50, 250}}), 250, 50, 50},
      {"but not by 80 m or less", listOf({{1, 10, 20, 330}, {3, 50, 50, 250}}), 250, 10, 20},
      {"nor past a clearly worse score", listOf({{1, 10, 20, 400}, {7, 50, 50, 250}}), 250, 10, 20},
      {"a perfect match does not swamp the mean", listOf({{MinimumScore, 10, 20, 300}, {MinimumScore, 11, 20, 300}}), 300, 10.5, 20},
  };
  for (const auto& c : cases) {
    const TCellPoint cell = CombineCandidates(c.list, c.reference);
    EXPECT_NEAR(cell.X, c.x, 1e-9) << c.name;
    EXPECT_NEAR(cell.Y, c.y, 1e-9) << c.name;
  }
}

TEST(TerrainMatching, SectorIsWithinEighteenDegreesOfTheCourseLineBetweenNearAndFar) {
  // Course 0: θ = 90°, the course line runs north-south through the boat at (1000, 1000).
  const TSearchSector sector{1000, 1000, 0, 1, 300, 250, 350};
  const struct {
    const char* name;
    double bearing, range;  // from the boat
    bool inside;
  } cases[] = {
      {"astern", 180, 300, true},       {"17° off astern", 197, 300, true}, {"19° off astern", 199, 300, false},
      {"too near", 180, 240, false},    {"too far", 180, 360, false},       {"ahead on the line", 0, 300, true},
      {"abeam", 90, 300, false},
  };
  for (const auto& c : cases) {
    const double b = c.bearing * Pi / 180;
    EXPECT_EQ(sector.At(1000 + c.range * std::sin(b), 1000 + c.range * std::cos(b)).Inside, c.inside) << c.name;
  }
}

TEST(TerrainMatching, SearchBoxCoversTheWholeSectorOnAGridAxisCourse) {
  // A course due north: the old box was one column wide, the sector spans ±18° of it.
  const TSearchSector sector{1280, 1280, 0, 1, 327, 262, 393};
  const TCellBox box = SectorBox(sector, 10, 256);
  const double halfWidth = 393 * std::sin(18 * Pi / 180) / 10;
  EXPECT_LE(box.Left, 128 - halfWidth);
  EXPECT_GE(box.Right, 128 + halfWidth);
  EXPECT_LE(box.Bottom, 128 - 39.3);
  EXPECT_GE(box.Top, 128 - 24.9);
  EXPECT_LT(box.Top, 128);  // behind the boat only
  // Near the grid's edge it is clipped, not given up.
  const TCellBox edge = SectorBox({1280, 200, 0, 1, 327, 262, 393}, 10, 256);
  EXPECT_EQ(edge.Bottom, 0);
  EXPECT_TRUE(edge.Empty());
}

// A tow over the synthetic bed: the net 10° off the course line at the expected distance,
// towed two cells a call; the estimator and the literal search are fed the same readings.
struct TTowCase {
  const char* name;
  double course;
  int heightScale;
};

class TowTest : public testing::TestWithParam<TTowCase> {};

TEST_P(TowTest, NetOffTheCourseLineIsFoundWithinACellOnceTheHistoryFills) {
  const TTowCase& c = GetParam();
  const bool turned = c.course != 0;
  const TBed bed = SyntheticBed(c.heightScale, turned);
  const TMatchGrid grid = bed.Grid(5000, 7000);
  const double course = c.course * Pi / 180;
  const int stepX = static_cast<int>(std::lround(2 * std::sin(course))), stepY = static_cast<int>(std::lround(2 * std::cos(course)));
  // The net 327 m from the boat, bearing course + 190°.
  const double bearing = course + Pi + 10 * Pi / 180;
  const double offX = 327 * std::sin(bearing), offY = 327 * std::cos(bearing);
  int netX = turned ? 40 : 128, netY = turned ? 128 : 40;
  TTerrainMatching estimator;
  test::TLiteralMatching literal;
  const float netHeight = 5;
  for (int call = 0; call < 40; ++call, netX += stepX, netY += stepY) {
    TMatchInput input;
    input.NetHeight = netHeight;
    input.NetDepth = -static_cast<float>(bed.Heights[static_cast<std::size_t>(netX) * bed.Size + netY]) / c.heightScale - netHeight;
    input.Wire = 300;
    input.Sweep = 50;
    input.BoatX = grid.OriginX + netX * bed.CellSize - offX;
    input.BoatY = grid.OriginY + netY * bed.CellSize - offY;
    input.Course = c.course;
    const TMatchResult fast = estimator.EstimateByTerrain(input, grid);
    const TMatchResult slow = literal.EstimateByTerrain(input, grid);
    ASSERT_TRUE(fast.Found) << c.name << " call " << call;
    // The same cells searched with the same results.
    EXPECT_EQ(fast.X, slow.X) << c.name << " call " << call;
    EXPECT_EQ(fast.Y, slow.Y) << c.name << " call " << call;
    EXPECT_EQ(fast.Status, slow.Status) << c.name << " call " << call;
    EXPECT_EQ(fast.Tested, slow.Tested) << c.name << " call " << call;
    EXPECT_EQ(fast.BestScore, slow.BestScore) << c.name << " call " << call;
    EXPECT_GT(fast.Tested, 200) << c.name << " the whole sector is searched";
    if (call == 0) {
      EXPECT_EQ(fast.Status, MatchNew) << c.name;
    }
    if (call < TMatchHistory::Capacity + 1) continue;
    const double missX = fast.X - (grid.OriginX + netX * bed.CellSize), missY = fast.Y - (grid.OriginY + netY * bed.CellSize);
    EXPECT_LE(std::hypot(missX, missY), bed.CellSize) << c.name << " call " << call;
    // Two cells on from the last estimate, as the net moved: confirmed, not new.
    EXPECT_EQ(fast.Status, MatchConfirmed) << c.name << " call " << call;
  }
}

INSTANTIATE_TEST_SUITE_P(Tows, TowTest,
                         testing::Values(TTowCase{"north_metres", 0, 1}, TTowCase{"east_metres", 90, 1}, TTowCase{"north_decimetres", 0, 10},
                                         TTowCase{"east_decimetres", 90, 10}),
                         [](const testing::TestParamInfo<TTowCase>& info) { return std::string(info.param.name); });

TEST(TerrainMatching, SearchGivesTheLiteralResultsWhenTheWalkMeetsHalfCells) {
  // Steps of one and a half cells put every other history point on a cell's edge, where the
  // rounding must come out as the point-by-point walk has it.
  const TBed bed = SyntheticBed(10, false);
  const TMatchGrid grid = bed.Grid();
  for (const double course : {0.0, 60.0, 225.0}) {
    TTerrainMatching estimator;
    test::TLiteralMatching literal;
    const double ux = std::sin(course * Pi / 180), uy = std::cos(course * Pi / 180);
    for (int call = 0; call < 30; ++call) {
      const TMatchInput input{static_cast<float>(95 + call % 7), 5, 300, 50, 1280 + call * 15 * ux, 1280 + call * 15 * uy, course, 1};
      const TMatchResult fast = estimator.EstimateByTerrain(input, grid);
      const TMatchResult slow = literal.EstimateByTerrain(input, grid);
      ASSERT_EQ(fast.X, slow.X) << course << " call " << call;
      ASSERT_EQ(fast.Y, slow.Y) << course << " call " << call;
      ASSERT_EQ(fast.Tested, slow.Tested) << course << " call " << call;
      ASSERT_EQ(fast.BestScore, slow.BestScore) << course << " call " << call;
      ASSERT_EQ(fast.MatchPercent, slow.MatchPercent) << course << " call " << call;
    }
  }
}

TEST(TerrainMatching, ElevenUnconfirmedFollowingsForceAFullSearch) {
  const TBed bed = FlatBed(128);
  const TMatchGrid grid = bed.Grid();
  TTerrainMatching estimator;
  TMatchInput input;
  input.NetHeight = 5;
  input.NetDepth = 95;  // the flat bed at 100 m
  input.Wire = 300;
  input.Sweep = 50;
  input.BoatX = 640;
  input.BoatY = 1000;
  const TMatchResult first = estimator.EstimateByTerrain(input, grid);
  ASSERT_TRUE(first.Found);
  ASSERT_GT(first.Tested, 0);
  // The net now reads 6 m deeper than the bed: no following confirms it.
  input.NetDepth = 101;
  for (int k = 1; k <= 10; ++k) {
    input.BoatY += 1;
    const TMatchResult followed = estimator.EstimateByTerrain(input, grid);
    EXPECT_EQ(followed.Tested, 0) << k;
    EXPECT_EQ(followed.Status, MatchConfirmed) << k;
    EXPECT_EQ(estimator.MissCount(), k);
  }
  input.BoatY += 1;
  const TMatchResult searched = estimator.EstimateByTerrain(input, grid);
  EXPECT_GT(searched.Tested, 0);
  EXPECT_EQ(searched.Status, MatchDeadReckoning);  // nothing on the bed matches
}

TEST(TerrainMatching, FollowedCellOffTheGridIsUnconfirmed) {
  const TBed bed = FlatBed(64);
  const TMatchGrid grid = bed.Grid();
  TTerrainMatching estimator;
  // The boat north of the loaded window towing north, the net behind it near the window's top.
  TMatchInput input{95, 5, 300, 50, 320, 900, 0, 1};
  const TMatchResult first = estimator.EstimateByTerrain(input, grid);
  ASSERT_TRUE(first.Found);
  ASSERT_LT(first.Y, 640);
  bool offTheGrid = false;
  for (int k = 0; k < 12; ++k) {
    input.BoatY += 9;  // less than a cell: the net is followed
    const TMatchResult result = estimator.EstimateByTerrain(input, grid);
    ASSERT_TRUE(result.Found) << k;
    EXPECT_EQ(result.Status, MatchConfirmed) << k;
    const bool off = std::lround(result.Y / bed.CellSize) >= bed.Size;
    // On the flat bed every followed cell on the grid agrees; off it none can.
    EXPECT_EQ(estimator.MissCount() > 0, off) << k;
    offTheGrid = offTheGrid || off;
  }
  EXPECT_TRUE(offTheGrid);
}

TEST(TerrainMatching, SectorPartlyOffTheGridIsStillSearched) {
  const TBed bed = FlatBed(64);
  TTerrainMatching estimator;
  // The boat 10 cells from the grid's south edge, towing north: most of the sector is off the grid.
  const TMatchResult result = estimator.EstimateByTerrain({95, 5, 300, 50, 320, 380, 0, 1}, bed.Grid());
  EXPECT_TRUE(result.Found);
  EXPECT_NE(result.Status, MatchDeadReckoning);
  EXPECT_GT(result.Tested, 0);
}

TEST(TerrainMatching, SourceNotReadyGivesDeadReckoningAndNoPosition) {
  TPGSBitmapHDS source(16);
  TTerrainMatching estimator;
  const TMatchResult result = estimator.EstimateByTerrain({95, 5, 300, 50, 0, 0, 0, 1}, source);
  EXPECT_FALSE(result.Found);
  EXPECT_EQ(result.Status, MatchDeadReckoning);
}

TEST(TerrainMatching, WithoutAHeightReadingTheNetIsDeadReckonedWhileInTheSector) {
  const TBed bed = FlatBed(128);
  TTerrainMatching estimator;
  TMatchInput input{95, 5, 300, 50, 640, 1000, 0, 1};
  const TMatchResult first = estimator.EstimateByTerrain(input, bed.Grid());
  ASSERT_TRUE(first.Found);
  input.NetHeight = 0;
  input.BoatY += 5;
  const TMatchResult reckoned = estimator.EstimateByTerrain(input, bed.Grid());
  EXPECT_EQ(reckoned.Status, MatchDeadReckoning);
  EXPECT_NEAR(reckoned.Y - first.Y, 5, 1e-9);
  EXPECT_EQ(estimator.MissCount(), 5);
  EXPECT_EQ(reckoned.Tested, 0);
}

}  // namespace
}  // namespace velmara
