/*
 * Tests TSoundingStore against a temporary database: how SoundingKey orders positions, Store
 * followed by Read over a rectangle (including one across the date line and the equator),
 * numbering and rejecting rows with ReadNumbered and MarkRejected, the upgrade of an older
 * soundings table, and the errors given when the database cannot be opened. Each fixture test gets
 * a fresh TempDatabase and a store on its settings. Reads come back as optional vectors; when one
 * is empty or a call returns false, LastError holds the reason, which the assertions print.
 */
#include "marks/SoundingStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <QVariant>

#include "marks/DataModule.h"

#include "tests/marks/TempDatabase.h"

namespace velmara {
namespace {

// Time and source are fixed, so soundings differ only in position and depth; Tide keeps its
// default unless a test sets it.
TStoredSounding At(double lat, double lng, float depth) {
  TStoredSounding s;
  s.Time = 1.7e9;
  s.Lat = lat;
  s.Lng = lng;
  s.Depth = depth;
  s.Source = "nmea:/dev/ttyUSB1";
  return s;
}

TEST(SoundingStoreTest, KeysFollowTheChartsFrame) {
  // Keys grow with x first within a cell pair: further east or north never sorts below the
  // south-west corner of its cell, and the sign flip keeps the unsigned order.
  EXPECT_LT(SoundingKey(0.0, 0.0), SoundingKey(0.0, 180.0));
  EXPECT_LT(SoundingKey(-60.0, 10.0), SoundingKey(60.0, 10.0));
  // -9.75 + 360 = 350.25, so both forms of the same longitude give one key.
  EXPECT_EQ(SoundingKey(57.5, -9.75), SoundingKey(57.5, 350.25)) << "west longitudes lie east of 180";
  // A latitude past 85 gets the same key as 85.
  EXPECT_EQ(SoundingKey(89.0, 10.0), SoundingKey(85.0, 10.0)) << "the frame ends at 85 degrees";
}

class SoundingStoreFixture : public testing::Test {
protected:
  test::TempDatabase database;
  TSoundingStore store{database.settings()};
};

TEST_F(SoundingStoreFixture, ARectangleGivesExactlyTheSoundingsInsideIt) {
  std::vector<TStoredSounding> batch;
  // A 40 by 40 grid in 0.025 degree steps from 57.0, 9.0 to 57.975, 9.975, with depth i + j.
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 40; ++j) batch.push_back(At(57.0 + i * 0.025, 9.0 + j * 0.025, static_cast<float>(i + j)));
  // batch[7] is i = 0, j = 7, at 57.0, 9.175: the only sounding in the narrow rectangle read
  // further down.
  batch[7].Tide = 1.25f;
  ASSERT_TRUE(store.Store(batch)) << store.LastError();

  // Latitudes 57.2 to 57.5 take i = 8 to 20 and longitudes 9.3 to 9.6 take j = 12 to 24: 13 of
  // each, with both edges included.
  const TGeoRectangle area{57.2, 9.3, 57.5, 9.6};
  const std::optional<std::vector<TStoredSounding>> found = store.Read(area);
  ASSERT_TRUE(found) << store.LastError();
  std::vector<TStoredSounding> expected;
  // The filter includes all four edges, so soundings on the border must come back from Read as
  // well.
  std::copy_if(batch.begin(), batch.end(), std::back_inserter(expected), [&](const TStoredSounding& s) {
    return s.Lat >= area.South && s.Lat <= area.North && s.Lng >= area.West && s.Lng <= area.East;
  });
  // Read promises no order, so both lists are sorted by latitude and longitude before comparing.
  auto order = [](const TStoredSounding& a, const TStoredSounding& b) {
    return std::tie(a.Lat, a.Lng) < std::tie(b.Lat, b.Lng);
  };
  std::vector<TStoredSounding> got = *found;
  std::sort(got.begin(), got.end(), order);
  std::sort(expected.begin(), expected.end(), order);
  EXPECT_EQ(got.size(), 13u * 13u);
  EXPECT_EQ(got, expected);

  // A rectangle of zero height at 57.0 from 9.17 to 9.18 holds only batch[7], so its stored tide
  // can be checked.
  const auto withTide = store.Read({57.0, 9.17, 57.0, 9.18});
  ASSERT_TRUE(withTide && withTide->size() == 1u);
  EXPECT_EQ(withTide->front().Tide, 1.25f);
}

TEST_F(SoundingStoreFixture, TheDateLineAndTheEquatorAreNoEdges) {
  ASSERT_TRUE(store.Store({At(-0.001, 179.999, 10), At(0.001, -179.999, 11), At(0.001, 179.0, 12),
                           At(0.001, -179.0, 13)}));
  // West 179.99 lies east of East -179.99, so the rectangle spans the date line, and -0.01 to 0.01
  // spans the equator; depths 10 and 11 lie inside, while 12 and 13, a degree away, do not.
  const auto found = store.Read({-0.01, 179.99, 0.01, -179.99});
  ASSERT_TRUE(found) << store.LastError();
  std::vector<float> depths;
  for (const TStoredSounding& s : *found) depths.push_back(s.Depth);
  std::sort(depths.begin(), depths.end());
  EXPECT_EQ(depths, (std::vector<float>{10, 11}));
}

// The ids come back sorted, so lists compare as sets and adjacent_find finds duplicates.
std::vector<int64_t> IdsOf(const std::vector<TNumberedSounding>& rows) {
  std::vector<int64_t> ids;
  for (const TNumberedSounding& row : rows) ids.push_back(row.Id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST_F(SoundingStoreFixture, RejectedSoundingsAreNoLongerReadButStayNumbered) {
  std::vector<TStoredSounding> batch;
  // Depths 20 to 29, so the filter at 28 below rejects the last two.
  for (int i = 0; i < 10; ++i) batch.push_back(At(57.0 + i * 0.001, 9.0, 20.0f + static_cast<float>(i)));
  ASSERT_TRUE(store.Store(batch)) << store.LastError();
  const TGeoRectangle area{56.9, 8.9, 57.1, 9.1};
  const auto numbered = store.ReadNumbered(area);
  ASSERT_TRUE(numbered) << store.LastError();
  const std::vector<int64_t> ids = IdsOf(*numbered);
  ASSERT_EQ(ids.size(), 10u);
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "every row has a number of its own";
  EXPECT_GT(ids.front(), 0);

  // The two deepest go; a number of no row changes nothing.
  std::vector<int64_t> rejected;
  for (const TNumberedSounding& row : *numbered)
    if (row.Sounding.Depth >= 28.0f) rejected.push_back(row.Id);
  // A number no row has, to show MarkRejected ignores it and still succeeds.
  rejected.push_back(ids.back() + 1000);
  ASSERT_TRUE(store.MarkRejected(rejected)) << store.LastError();
  const auto after = store.ReadNumbered(area);
  ASSERT_TRUE(after) << store.LastError();
  // Expects the rejected two to hold the two highest numbers, that is, ids rising in the order the
  // batch was stored.
  EXPECT_EQ(IdsOf(*after), std::vector<int64_t>(ids.begin(), ids.end() - 2));
  for (const TNumberedSounding& row : *after) EXPECT_LT(row.Sounding.Depth, 28.0f);
  const auto plain = store.Read(area);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->size(), 8u);

  // Rows stored later get numbers of their own.
  ASSERT_TRUE(store.Store({At(57.0, 9.05, 30)}));
  const auto grown = store.ReadNumbered(area);
  ASSERT_TRUE(grown && grown->size() == 9u);
  EXPECT_GT(IdsOf(*grown).back(), ids.back());
}

// A database whose soundings table came before the rows had numbers and a rejected flag: the
// store adds both on opening it, numbering the rows already there.
TEST(SoundingStoreUpgradeTest, AnOlderSoundingsTableIsUpgradedWithItsRows) {
  test::TempDatabase database;
  {
    TS3DDataModule data(database.settings());
    // Strips the number column, the rejected column and their trigger, index and sequence so the
    // table looks like an older one.
    for (const char* sql : {"drop trigger soundings_number", "drop index soundings_id", "alter table soundings drop SID",
                            "alter table soundings drop REJECTED", "drop sequence soundings_sid"})
      ASSERT_TRUE(data.ExecuteSQL(sql)) << sql << ": " << data.LastError();
    // Rows get keys from SoundingKey so that a Read by area finds them; their depths are 10, 11
    // and 12.
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(data.ExecuteSQL("insert into soundings (SKEY, STIME, LAT, LNG, DEPTH, QUALITY) values (?, 0, ?, 9, ?, 1)",
                                  {QVariant::fromValue<qlonglong>(SoundingKey(57.0 + i * 0.001, 9.0)), 57.0 + i * 0.001,
                                   10.0 + i}))
          << data.LastError();
  }
  // Opening the store upgrades the table and numbers the three rows.
  TSoundingStore store(database.settings());
  const TGeoRectangle area{56.9, 8.9, 57.1, 9.1};
  const auto numbered = store.ReadNumbered(area);
  ASSERT_TRUE(numbered) << store.LastError();
  const std::vector<int64_t> ids = IdsOf(*numbered);
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  // A new row in the area: after ids[0] is rejected, two old rows and this one leave three.
  ASSERT_TRUE(store.Store({At(57.0015, 9.0, 40)})) << store.LastError();
  ASSERT_TRUE(store.MarkRejected({ids[0]})) << store.LastError();
  const auto after = store.ReadNumbered(area);
  ASSERT_TRUE(after) << store.LastError();
  ASSERT_EQ(after->size(), 3u);
  const std::vector<int64_t> left = IdsOf(*after);
  EXPECT_EQ(std::count(left.begin(), left.end(), ids[0]), 0);
  EXPECT_EQ(std::adjacent_find(left.begin(), left.end()), left.end()) << "the new row's number is its own";
}

TEST(SoundingStoreErrorsTest, ADatabaseThatCannotBeOpenedSaysSoAndStoresNothing) {
  // A folder under /proc cannot be created, so opening fails.
  TSoundingStore store(EmbeddedDatabaseSettings("/proc/no-such-folder/Bathymetry.FDB"));
  EXPECT_FALSE(store.Store({At(57, 9, 10)}));
  EXPECT_NE(store.LastError().find("Cannot store soundings: "), std::string::npos) << store.LastError();
  // A failed Read gives an empty optional instead of an empty vector.
  EXPECT_FALSE(store.Read({57, 9, 58, 10}));
  EXPECT_FALSE(store.MarkRejected({1, 2}));
  EXPECT_NE(store.LastError().find("Cannot mark soundings rejected: "), std::string::npos) << store.LastError();
}

}  // namespace
}  // namespace velmara
