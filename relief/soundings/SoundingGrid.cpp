#include "relief/soundings/SoundingGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "curvix/curvix.h"
#include "relief/soundings/GridSpread.h"

namespace velmara {
namespace {

constexpr float NoValue = std::numeric_limits<float>::quiet_NaN();

// A sounding placed in the window: its fractional cell, its bed height and weight.
struct TPlaced {
  double x = 0, y = 0;
  float height = 0, weight = 0;
  std::size_t cell = 0, input = 0;
};

// The filter places records by a latitude and longitude of its own: 110000 plane units a unit,
// the longitude scaled by the cosine of the latitude (taken as radians) against that of the middle.
// Plane metres go in as a "latitude" of y / 110000 around 0 and a "longitude" that undoes the
// cosine; two inactive records at opposite corners put the middle at exactly (0, 0). A window too
// large for the cosine to stay near 1 is scaled down (plane unit = `unit` metres).
constexpr double PlanePerUnit = 110000.0;
constexpr float FilterWeight = 1000.0f;

class TCleaner {
public:
  TCleaner(const TRasterWindow& window, const std::vector<TPlaced>& placed, const TSoundingGridSettings& settings)
      : window_(window), placed_(placed), settings_(settings) {}

  // Marks the soundings the filter rejects; false when it could not run.
  bool Run(std::vector<char>& rejected) {
    const std::size_t count = placed_.size();
    if (count < 1 || count > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() - 2)) return false;
    const double centre = (window_.GridSize - 1) / 2.0, cell = window_.CellSize;
    double reach = 0;
    for (const TPlaced& p : placed_) reach = std::max(reach, std::abs(p.y - centre) * cell);
    const double unit = std::max(1.0, reach / (0.5 * PlanePerUnit));
    // The filter fits a plane only when its sums are large enough (smaller ones fall back to a
    // mean, which reads a slope as spikes): its weights run up to a thousand.
    float largestWeight = 0;
    for (const TPlaced& p : placed_) largestWeight = std::max(largestWeight, p.weight);
    const float weightScale = FilterWeight / largestWeight;
    std::vector<curvix_sounding> records(count + 2);
    float largestLat = 0, largestLon = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const TPlaced& p = placed_[k];
      const float lat = static_cast<float>((p.y - centre) * cell / unit / PlanePerUnit);
      const float lon = static_cast<float>((p.x - centre) * cell / unit / PlanePerUnit / std::cos(static_cast<double>(lat)));
      records[k] = {lat, lon, p.height, p.weight * weightScale, static_cast<int32_t>(k + 1)};
      largestLat = std::max(largestLat, std::abs(lat));
      largestLon = std::max(largestLon, std::abs(lon));
    }
    records[count] = {-largestLat - 1, -largestLon - 1, 0, 0, static_cast<int32_t>(count + 1)};
    records[count + 1] = {largestLat + 1, largestLon + 1, 0, 0, static_cast<int32_t>(count + 2)};

    const float radius = static_cast<float>(std::max<double>(settings_.SearchCells * cell, settings_.MinSearchMetres) / unit);
    const int32_t n = static_cast<int32_t>(records.size());
    int32_t accepted = 0, rejectedCount = 0;
    if (cleanup(&n, records.data(), radius, settings_.Tolerance, MinThreshold(), 1.0f, 1.0f, settings_.FarWeight,
                settings_.ThresholdPercent, 0, &accepted, &rejectedCount) != 0)
      return false;
    for (int32_t k = accepted; k < n; ++k) {
      const std::size_t input = static_cast<std::size_t>(-static_cast<int64_t>(records[static_cast<std::size_t>(k)].Id)) - 1;
      if (input < count) rejected[input] = 1;
    }
    KeepTheUnjudged(rejected, radius * unit);
    return true;
  }

private:
  float MinThreshold() const {
    std::vector<float> depths(placed_.size());
    std::transform(placed_.begin(), placed_.end(), depths.begin(), [](const TPlaced& p) { return -p.height; });
    auto middle = depths.begin() + static_cast<std::ptrdiff_t>(depths.size() / 2);
    std::nth_element(depths.begin(), middle, depths.end());
    return std::max(settings_.MinThresholdMetres, settings_.MinThresholdShare * std::abs(*middle));
  }

  // The filter rejects a sounding with fewer than three neighbours because it cannot fit a bed
  // around it: such a sounding was not found wrong, only alone. It is kept, and not marked in the
  // store, so that it is judged again once the boat has sounded around it.
  void KeepTheUnjudged(std::vector<char>& rejected, double radiusMetres) const {
    const std::size_t count = placed_.size();
    std::vector<std::size_t> candidates;
    for (std::size_t k = 0; k < count; ++k)
      if (rejected[k]) candidates.push_back(k);
    if (candidates.empty()) return;
    // The soundings by cell, to look around each rejected one.
    const std::size_t n = static_cast<std::size_t>(window_.GridSize);
    std::vector<uint32_t> start(n * n + 1, 0);
    for (const TPlaced& p : placed_) ++start[p.cell + 1];
    for (std::size_t c = 0; c < n * n; ++c) start[c + 1] += start[c];
    std::vector<uint32_t> byCell(count), next(start.begin(), start.end() - 1);
    for (std::size_t k = 0; k < count; ++k) byCell[next[placed_[k].cell]++] = static_cast<uint32_t>(k);

    const double cell = window_.CellSize, radiusCells = radiusMetres / cell;
    const int span = static_cast<int>(std::ceil(radiusCells));
    for (const std::size_t k : candidates) {
      const TPlaced& p = placed_[k];
      const int ci = static_cast<int>(p.cell / n), cj = static_cast<int>(p.cell % n);
      int neighbours = 0;
      for (int i = std::max(ci - span, 0); i <= std::min(ci + span, window_.GridSize - 1) && neighbours < 3; ++i)
        for (int j = std::max(cj - span, 0); j <= std::min(cj + span, window_.GridSize - 1); ++j) {
          const std::size_t c = static_cast<std::size_t>(i) * n + static_cast<std::size_t>(j);
          for (uint32_t at = start[c]; at < start[c + 1]; ++at) {
            const TPlaced& q = placed_[byCell[at]];
            if (byCell[at] != k && std::hypot(q.x - p.x, q.y - p.y) < radiusCells) ++neighbours;
          }
        }
      if (neighbours < 3) rejected[k] = 0;
    }
  }

  const TRasterWindow& window_;
  const std::vector<TPlaced>& placed_;
  const TSoundingGridSettings& settings_;
};

}  // namespace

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

  std::vector<TPlaced> placed;
  placed.reserve(soundings.size());
  for (std::size_t k = 0; k < soundings.size(); ++k) {
    const TGridSounding& s = soundings[k];
    const float height = BedHeight(s);
    const TGridPoint at = window.LatLonToCell(s.Lat, s.Lon);
    const double i = std::round(at.x), j = std::round(at.y);
    if (!std::isfinite(height) || !(s.Weight > 0) || !std::isfinite(s.Weight) || !(i >= 0 && i < size) ||
        !(j >= 0 && j < size)) {
      ++grid.Outside;
      continue;
    }
    placed.push_back({at.x, at.y, height, s.Weight, static_cast<std::size_t>(i) * n + static_cast<std::size_t>(j), k});
  }

  std::vector<char> rejected(placed.size(), 0);
  if (settings.Clean && !placed.empty()) grid.Cleaned = TCleaner(window, placed, settings).Run(rejected);

  std::vector<double> weights(n * n, 0.0), sums(n * n, 0.0);
  for (std::size_t k = 0; k < placed.size(); ++k) {
    const TPlaced& p = placed[k];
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

  std::vector<float> filled = grid.Metres;
  SpreadIntoGaps(grid.Metres, size, settings.FillCells, [&](std::size_t index, float value, float) {
    filled[index] = value;
    ++grid.CellsFilled;
  });
  grid.Metres = std::move(filled);
  return grid;
}

}  // namespace velmara
