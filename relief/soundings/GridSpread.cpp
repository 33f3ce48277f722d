/*
 * Fills gaps by inverse-square weighting. OffsetsWithin lists the neighbour offsets of a disc
 * once, nearest first. SpreadIntoGaps builds a summed-area table of valued cells to skip gaps with
 * nothing nearby, then walks the offsets for each remaining gap.
 */
#include "relief/soundings/GridSpread.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmara {
namespace {

struct TOffset {
  int di, dj;
  float weight, distance;
};

// The offsets within the radius, nearest first.
std::vector<TOffset> OffsetsWithin(int radius) {
  std::vector<TOffset> offsets;
  for (int di = -radius; di <= radius; ++di)
    for (int dj = -radius; dj <= radius; ++dj) {
      const int squared = di * di + dj * dj;
      // The centre and the square's corners beyond the radius are skipped. Example: radius 2 keeps
      // 12 offsets, with weights 1 (four at distance 1), 0.5 (four diagonals) and 0.25 (four at
      // distance 2).
      if (squared == 0 || squared > radius * radius) continue;
      offsets.push_back({di, dj, 1.0f / static_cast<float>(squared), std::sqrt(static_cast<float>(squared))});
    }
  // Sorting by distance makes the first valued offset found the nearest; stable order keeps ties
  // in their scan order.
  std::stable_sort(offsets.begin(), offsets.end(),
                   [](const TOffset& a, const TOffset& b) { return a.distance < b.distance; });
  return offsets;
}

}  // namespace

void SpreadIntoGaps(const std::vector<float>& values, int gridSize, int radius,
                    const std::function<void(std::size_t, float, float)>& reach) {
  if (radius < 1 || gridSize < 1) return;
  // The table has an extra zero row and column, so counts[(i+1)*side+(j+1)] holds the valued cells
  // of rows 0..i and columns 0..j.
  const std::size_t n = static_cast<std::size_t>(gridSize), side = n + 1;
  // Counts of cells with values over every rectangle from the grid's corner: a cell whose box of
  // ± radius holds none is passed over at once.
  std::vector<uint32_t> counts(side * side, 0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      counts[(i + 1) * side + j + 1] = counts[i * side + j + 1] + counts[(i + 1) * side + j] - counts[i * side + j] +
                                       (std::isnan(values[i * n + j]) ? 0u : 1u);
  const std::vector<TOffset> offsets = OffsetsWithin(radius);
  for (int i = 0; i < gridSize; ++i) {
    const std::size_t i0 = static_cast<std::size_t>(std::max(i - radius, 0));
    const std::size_t i1 = static_cast<std::size_t>(std::min(i + radius + 1, gridSize));
    for (int j = 0; j < gridSize; ++j) {
      const std::size_t index = static_cast<std::size_t>(i) * n + static_cast<std::size_t>(j);
      if (!std::isnan(values[index])) continue;
      const std::size_t j0 = static_cast<std::size_t>(std::max(j - radius, 0));
      const std::size_t j1 = static_cast<std::size_t>(std::min(j + radius + 1, gridSize));
      // The square box bounds the disc, so a zero count proves no value within reach; a non-zero
      // count may still find none inside the disc, and then reach is not called.
      if (counts[i1 * side + j1] - counts[i0 * side + j1] - counts[i1 * side + j0] + counts[i0 * side + j0] == 0) continue;
      double weights = 0, sum = 0;
      float nearest = 0;
      for (const TOffset& offset : offsets) {
        const int a = i + offset.di, b = j + offset.dj;
        if (a < 0 || b < 0 || a >= gridSize || b >= gridSize) continue;
        const float value = values[static_cast<std::size_t>(a) * n + static_cast<std::size_t>(b)];
        if (std::isnan(value)) continue;
        if (weights == 0) nearest = offset.distance;
        weights += offset.weight;
        sum += static_cast<double>(offset.weight) * value;
      }
      if (weights > 0) reach(index, static_cast<float>(sum / weights), nearest);
    }
  }
}

}  // namespace velmara
