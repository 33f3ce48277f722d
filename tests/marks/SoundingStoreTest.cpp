#include "marks/SoundingStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/marks/TempDatabase.h"

namespace velmara {
namespace {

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
  EXPECT_EQ(SoundingKey(57.5, -9.75), SoundingKey(57.5, 350.25)) << "west longitudes lie east of 180";
  EXPECT_EQ(SoundingKey(89.0, 10.0), SoundingKey(85.0, 10.0)) << "the frame ends at 85 degrees";
}

class SoundingStoreFixture : public testing::Test {
protected:
  test::TempDatabase database;
  TSoundingStore store{database.settings()};
};

TEST_F(SoundingStoreFixture, ARectangleGivesExactlyTheSoundingsInsideIt) {
  std::vector<TStoredSounding> batch;
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 40; ++j) batch.push_back(At(57.0 + i * 0.025, 9.0 + j * 0.025, static_cast<float>(i + j)));
  batch[7].Tide = 1.25f;
  ASSERT_TRUE(store.Store(batch)) << store.LastError();

  const TGeoRectangle area{57.2, 9.3, 57.5, 9.6};
  const std::optional<std::vector<TStoredSounding>> found = store.Read(area);
  ASSERT_TRUE(found) << store.LastError();
  std::vector<TStoredSounding> expected;
  std::copy_if(batch.begin(), batch.end(), std::back_inserter(expected), [&](const TStoredSounding& s) {
    return s.Lat >= area.South && s.Lat <= area.North && s.Lng >= area.West && s.Lng <= area.East;
  });
  auto order = [](const TStoredSounding& a, const TStoredSounding& b) {
    return std::tie(a.Lat, a.Lng) < std::tie(b.Lat, b.Lng);
  };
  std::vector<TStoredSounding> got = *found;
  std::sort(got.begin(), got.end(), order);
  std::sort(expected.begin(), expected.end(), order);
  EXPECT_EQ(got.size(), 13u * 13u);
  EXPECT_EQ(got, expected);

  const auto withTide = store.Read({57.0, 9.17, 57.0, 9.18});
  ASSERT_TRUE(withTide && withTide->size() == 1u);
  EXPECT_EQ(withTide->front().Tide, 1.25f);
}

TEST_F(SoundingStoreFixture, TheDateLineAndTheEquatorAreNoEdges) {
  ASSERT_TRUE(store.Store({At(-0.001, 179.999, 10), At(0.001, -179.999, 11), At(0.001, 179.0, 12),
                           At(0.001, -179.0, 13)}));
  const auto found = store.Read({-0.01, 179.99, 0.01, -179.99});
  ASSERT_TRUE(found) << store.LastError();
  std::vector<float> depths;
  for (const TStoredSounding& s : *found) depths.push_back(s.Depth);
  std::sort(depths.begin(), depths.end());
  EXPECT_EQ(depths, (std::vector<float>{10, 11}));
}

TEST(SoundingStoreErrorsTest, ADatabaseThatCannotBeOpenedSaysSoAndStoresNothing) {
  TSoundingStore store(EmbeddedDatabaseSettings("/proc/no-such-folder/Bathymetry.FDB"));
  EXPECT_FALSE(store.Store({At(57, 9, 10)}));
  EXPECT_NE(store.LastError().find("Cannot store soundings: "), std::string::npos) << store.LastError();
  EXPECT_FALSE(store.Read({57, 9, 58, 10}));
}

}  // namespace
}  // namespace velmara
