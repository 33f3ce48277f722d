/*
 * Checks that BlendOver keeps sounded cells as they are and leaves the background alone beyond the
 * blend distance. Cells in between are raised towards the soundings without a step. LargestStep
 * turns "no step" into a number. A second test covers a missing background, a background of the
 * wrong size, a gap in the background and an empty set of soundings.
 */
#include "relief/soundings/SoundingBlend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace velmara {
namespace {

// NaN marks a cell without a value in every grid here.
constexpr float None = std::numeric_limits<float>::quiet_NaN();

// Only the size and heights are set; every other field keeps its default.
TSoundingGrid GridOf(int n, const std::vector<float>& metres) {
  TSoundingGrid grid;
  grid.GridSize = n;
  grid.Metres = metres;
  return grid;
}

// The largest height difference between neighbouring cells that both have a value.
float LargestStep(const std::vector<float>& metres, int n) {
  // Each cell is compared with its neighbour below and to its right, and cells where either side
  // is NaN are skipped.
  float largest = 0;
  for (int i = 0; i + 1 < n; ++i)
    for (int j = 0; j + 1 < n; ++j) {
      const float here = metres[static_cast<std::size_t>(i * n + j)];
      for (const float there : {metres[static_cast<std::size_t>((i + 1) * n + j)], metres[static_cast<std::size_t>(i * n + j + 1)]})
        if (!std::isnan(here) && !std::isnan(there)) largest = std::max(largest, std::abs(here - there));
    }
  return largest;
}

// A bank 6 m high sounded in a disc on a background sloping 0.1 m a cell: the soundings stay as
// they are, the background beyond the blend is untouched, and no step between neighbouring cells
// exceeds the slope plus the bank's height spread over the blend.
TEST(SoundingBlendTest, TheSoundingsMeetTheBackgroundWithoutAStep) {
  // The bank is a disc of radius 30 centred on cell (64, 60). distanceOut is negative inside the
  // disc and counts cells outside it.
  const int n = 128, blend = 8;
  const float bank = 6.0f, slope = 0.1f;
  std::vector<float> background(n * n), sounded(n * n, None);
  std::vector<float> distanceOut(n * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const std::size_t c = static_cast<std::size_t>(i * n + j);
      background[c] = -40.0f + slope * static_cast<float>(i);
      const float fromCentre = std::hypot(static_cast<float>(i - 64), static_cast<float>(j - 60));
      if (fromCentre <= 30) sounded[c] = background[c] + bank;
      distanceOut[c] = fromCentre - 30;
    }
  const TSoundingGrid soundings = GridOf(n, sounded);
  // This guards the data itself: it must contain steps at all, or the bound below proves nothing.
  ASSERT_GT(LargestStep(sounded, n) + LargestStep(background, n), 0.0f);
  std::vector<float> laidOver = background;
  for (std::size_t c = 0; c < laidOver.size(); ++c)
    if (!std::isnan(sounded[c])) laidOver[c] = sounded[c];
  // Laid over without a blend, the edge step is about 6 m plus the slope, which exceeds the bank's
  // height.
  ASSERT_GT(LargestStep(laidOver, n), bank) << "laid over without a blend, the bank's edge is a step";

  const std::vector<float> blended = BlendOver(soundings, background, blend);
  ASSERT_EQ(blended.size(), background.size());
  // With slope 0.1, bank 6 and blend 8, the bound is 0.1 + 1.125 + 0.05 = 1.275 m per neighbour
  // step.
  EXPECT_LT(LargestStep(blended, n), slope + 1.5f * bank / blend + 0.05f);
  // A band of 1.5 cells around the blend's edge only has to stay at or above the background,
  // because cell distances to the disc are not whole numbers.
  for (std::size_t c = 0; c < blended.size(); ++c) {
    if (!std::isnan(sounded[c]))
      ASSERT_EQ(blended[c], sounded[c]) << "cell " << c;
    else if (distanceOut[c] > blend + 1.5f)
      ASSERT_EQ(blended[c], background[c]) << "cell " << c;
    else if (distanceOut[c] < blend - 1.5f)
      ASSERT_GT(blended[c], background[c]) << "cell " << c << " lifted towards the bank";
    else
      ASSERT_GE(blended[c], background[c]) << "cell " << c;
  }
}

TEST(SoundingBlendTest, WhatStandsWhereOneSideHasNoValue) {
  const int n = 4;
  // The soundings fill the top-left 2 x 2 cells with -5 m; every other cell is NaN.
  const std::vector<float> sounded = {-5, -5, None, None, -5, -5, None, None,
                                      None, None, None, None, None, None, None, None};
  std::vector<float> someBackground(n * n, -10.0f);
  // Cell 15 is the bottom-right corner, more than two cells from any sounding.
  someBackground[15] = None;
  struct TCase {
    const char* name;
    std::vector<float> background;
    std::vector<float> expected;  // NaN where nothing
  };
  const TCase cases[] = {
      {"no background: the soundings stand alone", std::vector<float>(n * n, None), sounded},
      {"a background of another size is no background", std::vector<float>(3, -10.0f), sounded},
      {"no soundings beside the background's gap: it stays empty", someBackground, {}},
  };
  for (const TCase& c : cases) {
    const std::vector<float> blended = BlendOver(GridOf(n, sounded), c.background, 2);
    ASSERT_EQ(blended.size(), sounded.size()) << c.name;
    if (c.expected.empty()) {
      EXPECT_TRUE(std::isnan(blended[15])) << c.name;
      // Cell 14 lies about 2.2 cells from the nearest sounding, beyond a blend of 2, while cell 2
      // is next to the soundings.
      EXPECT_EQ(blended[0], -5.0f) << c.name;
      EXPECT_EQ(blended[14], -10.0f) << c.name << ": beyond the blend";
      EXPECT_GT(blended[2], -10.0f) << c.name << ": next to the soundings, lifted";
      continue;
    }
    for (std::size_t k = 0; k < blended.size(); ++k)
      if (std::isnan(c.expected[k]))
        EXPECT_TRUE(std::isnan(blended[k])) << c.name << " cell " << k;
      else
        EXPECT_EQ(blended[k], c.expected[k]) << c.name << " cell " << k;
  }
  // No soundings at all: the background as it is.
  const std::vector<float> empty(n * n, None);
  // With no soundings, the result must equal the background exactly.
  EXPECT_EQ(BlendOver(GridOf(n, empty), std::vector<float>(n * n, -3.0f), 2), std::vector<float>(n * n, -3.0f));
}

}  // namespace
}  // namespace velmara
