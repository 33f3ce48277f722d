/*
 * Builds a sounding grid in three passes: PlaceSoundings puts each usable sounding in a window
 * cell, RunFilter can mark soundings as spikes, and the kept soundings are averaged by weight per
 * cell before SpreadIntoGaps fills empty cells near sounded ones. Rejected soundings are not
 * gridded but reported by the caller's Id.
 */
#include "relief/soundings/SoundingGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "relief/soundings/GridSpread.h"
#include "relief/soundings/SoundingFilter.h"

namespace velmara {
namespace {

constexpr float NoValue = std::numeric_limits<float>::quiet_NaN();

}  // namespace

// A tide that is present but NaN or infinite is ignored, so only the depth counts: depth 20 with
// tide 1.5 gives -18.5, with no valid tide -20.
float BedHeight(const TGridSounding& sounding) {
  if (sounding.Tide && std::isfinite(*sounding.Tide)) return -(sounding.Depth - *sounding.Tide);
  return -sounding.Depth;
}

TSoundingGrid GridSoundings(const TRasterWindow& window, const std::vector<TGridSounding>& soundings,
                            const TSoundingGridSettings& settings) {
  TSoundingGrid grid;
  const int size = std::max(window.GridSize, 0);
  const std::size_t n = static_cast<std::size_t>(size);
  grid.GridSize = size;
  grid.Metres.assign(n * n, NoValue);

  const std::vector<TPlacedSounding> placed = PlaceSoundings(window, soundings, grid.Outside);
  std::vector<char> rejected(placed.size(), 0);
  // rejected stays all zero when cleaning is off, nothing was placed or the filter could not run,
  // so every placed sounding is then gridded.
  if (settings.Clean && !placed.empty()) grid.Cleaned = RunFilter(window, placed, settings, rejected);

  std::vector<double> weights(n * n, 0.0), sums(n * n, 0.0);
  for (std::size_t k = 0; k < placed.size(); ++k) {
    const TPlacedSounding& p = placed[k];
    if (rejected[k]) {
      grid.RejectedIds.push_back(soundings[p.input].Id);
      continue;
    }
    weights[p.cell] += p.weight;
    sums[p.cell] += static_cast<double>(p.weight) * p.height;
    ++grid.Used;
  }
  for (std::size_t c = 0; c < n * n; ++c)
    if (weights[c] > 0) {
      grid.Metres[c] = static_cast<float>(sums[c] / weights[c]);
      ++grid.CellsSounded;
    }

  // Filled values go into a copy, so the grid handed to the spread keeps its sounded cells
  // unchanged while the spread runs.
  std::vector<float> filled = grid.Metres;
  SpreadIntoGaps(grid.Metres, size, settings.FillCells, [&](std::size_t index, float value, float) {
    filled[index] = value;
    ++grid.CellsFilled;
  });
  grid.Metres = std::move(filled);
  return grid;
}

}  // namespace velmara
