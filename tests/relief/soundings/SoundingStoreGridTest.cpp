// The soundings' way from the store into the grid and the filter's verdict back into the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "marks/SoundingStore.h"
#include "relief/soundings/SoundingGrid.h"
#include "tests/marks/TempDatabase.h"
#include "tests/relief/soundings/BoatRun.h"

namespace velmara {
namespace {

// Turns stored rows into gridder input, one for one and in order. Each keeps its store Id, so the
// Ids in RejectedIds name rows the store can mark. Each also gets the same 1.0f in its fifth
// field.
std::vector<TGridSounding> ForGridding(const std::vector<TNumberedSounding>& rows) {
  std::vector<TGridSounding> soundings;
  for (const TNumberedSounding& row : rows)
    soundings.push_back({row.Sounding.Lat, row.Sounding.Lng, row.Sounding.Depth, row.Sounding.Tide, 1.0f, row.Id});
  return soundings;
}

TEST(SoundingStoreGridTest, RejectedSpikesAreWrittenBackAndNotReadAgain) {
  const TRasterWindow window = TRasterWindow::AtPosition(57.3, 9.5, 5, 10);
  test::TBoatRunPlan plan;
  plan.FirstCell = 500;
  plan.LastCell = 540;
  plan.Noise = 0.2;
  const auto bed = test::HillyBed(6);
  test::TBoatRun run = test::RunBoat(window, plan, bed);
  // One spike 12 m above the bed, in the middle of a line.
  TGridSounding& spike = run.Soundings[run.Soundings.size() / 2];
  // Depth shrinks by 12, so the spike reads the bottom 12 m too high; its non-zero tide is what
  // picks it out again once the rows come back from the store.
  spike.Depth -= 12.0f;
  spike.Tide = 0.5f;
  // Taken from the position the spike keeps in the store, so the second grid can be checked in
  // this very cell.
  const TGridPoint spikeCell = window.LatLonToCell(spike.Lat, spike.Lon);

  test::TempDatabase database;
  TSoundingStore store(database.settings());
  std::vector<TStoredSounding> batch;
  for (const TGridSounding& s : run.Soundings) {
    TStoredSounding stored;
    // Each sounding gets a time of its own, 1.8e9 plus its index, so no two rows share one.
    stored.Time = 1.8e9 + static_cast<double>(batch.size());
    stored.Lat = s.Lat;
    stored.Lng = s.Lon;
    stored.Depth = s.Depth;
    stored.Tide = s.Tide;
    stored.Quality = 2;
    batch.push_back(stored);
  }
  ASSERT_TRUE(store.Store(batch)) << store.LastError();

  const auto rows = store.ReadNumbered(window.Bounds());
  ASSERT_TRUE(rows) << store.LastError();
  ASSERT_EQ(rows->size(), batch.size());
  // Takes the first row whose Tide converts to true, which is the spike as long as the run's other
  // soundings carry a zero tide.
  const auto spikeRow = std::find_if(rows->begin(), rows->end(), [](const TNumberedSounding& row) { return row.Sounding.Tide; });
  ASSERT_NE(spikeRow, rows->end());

  const TSoundingGrid first = GridSoundings(window, ForGridding(*rows));
  ASSERT_TRUE(first.Cleaned);
  EXPECT_NE(std::find(first.RejectedIds.begin(), first.RejectedIds.end(), spikeRow->Id), first.RejectedIds.end());
  // Fewer than one row in a hundred may be rejected: 5000 rows allow at most 49.
  EXPECT_LT(first.RejectedIds.size(), rows->size() / 100) << "hardly a good sounding rejected";
  ASSERT_TRUE(store.MarkRejected(first.RejectedIds)) << store.LastError();

  const auto again = store.ReadNumbered(window.Bounds());
  ASSERT_TRUE(again) << store.LastError();
  EXPECT_EQ(again->size(), rows->size() - first.RejectedIds.size());
  for (const TNumberedSounding& row : *again) ASSERT_NE(row.Id, spikeRow->Id) << "the spike is read again";
  const TSoundingGrid second = GridSoundings(window, ForGridding(*again));
  // Metres is laid out with the rounded x as the outer index: cell (12.4, 7.6) is entry 12 ×
  // GridSize + 8.
  const std::size_t cell = static_cast<std::size_t>(std::lround(spikeCell.x) * window.GridSize + std::lround(spikeCell.y));
  EXPECT_NEAR(second.Metres[cell], bed(std::round(spikeCell.x), std::round(spikeCell.y)), 0.5);
  EXPECT_TRUE(second.RejectedIds.empty()) << second.RejectedIds.size() << " more rejected";
  const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  // NaN cells count as equal so empty cells match. Equal grids mean the first pass already left
  // the rejected soundings out of its heights.
  EXPECT_TRUE(std::equal(first.Metres.begin(), first.Metres.end(), second.Metres.begin(), second.Metres.end(), same))
      << "the grid without the rejected soundings is the grid that left them out";
}

}  // namespace
}  // namespace velmara
