#include "relief/soundings/SoundingFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace velmara {
namespace {

// The filter places records by a latitude and longitude of its own: 110000 plane units a unit,
// the longitude scaled by the cosine of the latitude (taken as radians) against that of the middle.
// Plane metres go in as a "latitude" of y / 110000 around 0 and a "longitude" that undoes the
// cosine; two inactive records at opposite corners put the middle at exactly (0, 0). A window too
// large for the cosine to stay near 1 is scaled down (plane unit = `unit` metres).
constexpr double PlanePerUnit = 110000.0;
// The filter fits a plane only when its sums are large enough (smaller ones fall back to a mean,
// which reads a slope as spikes): its weights run up to a thousand.
constexpr float FilterWeight = 1000.0f;

// Metres. The soundings' density is taken over the cells that have any: the boat's lines, not the
// water between them.
double SearchRadius(const TRasterWindow& window, const std::vector<TPlacedSounding>& placed,
                    const TSoundingGridSettings& settings) {
  const std::size_t n = static_cast<std::size_t>(window.GridSize);
  std::vector<char> sounded(n * n, 0);
  for (const TPlacedSounding& p : placed) sounded[p.cell] = 1;
  const double cellArea = double(window.CellSize) * window.CellSize;
  const double density = double(placed.size()) / (double(std::count(sounded.begin(), sounded.end(), 1)) * cellArea);
  const double holding = std::sqrt(settings.SearchSoundings / (std::numbers::pi * density));
  return std::max<double>(std::min<double>(holding, settings.SearchCells * window.CellSize), settings.MinSearchMetres);
}

float MinThreshold(const std::vector<TPlacedSounding>& placed, const TSoundingGridSettings& settings) {
  std::vector<float> depths(placed.size());
  std::transform(placed.begin(), placed.end(), depths.begin(), [](const TPlacedSounding& p) { return -p.height; });
  auto middle = depths.begin() + static_cast<std::ptrdiff_t>(depths.size() / 2);
  std::nth_element(depths.begin(), middle, depths.end());
  return std::max(settings.MinThresholdMetres, settings.MinThresholdShare * std::abs(*middle));
}

// The filter rejects a sounding with fewer than three neighbours because it cannot fit a bed
// around it: such a sounding was not found wrong, only alone. It is kept, and not marked in the
// store, so that it is judged again once the boat has sounded around it.
void KeepTheUnjudged(const TRasterWindow& window, const std::vector<TPlacedSounding>& placed, double radiusMetres,
                     std::vector<char>& rejected) {
  const std::size_t count = placed.size();
  std::vector<std::size_t> candidates;
  for (std::size_t k = 0; k < count; ++k)
    if (rejected[k]) candidates.push_back(k);
  if (candidates.empty()) return;
  // The soundings by cell, to look around each rejected one.
  const std::size_t n = static_cast<std::size_t>(window.GridSize);
  std::vector<uint32_t> start(n * n + 1, 0);
  for (const TPlacedSounding& p : placed) ++start[p.cell + 1];
  for (std::size_t c = 0; c < n * n; ++c) start[c + 1] += start[c];
  std::vector<uint32_t> byCell(count), next(start.begin(), start.end() - 1);
  for (std::size_t k = 0; k < count; ++k) byCell[next[placed[k].cell]++] = static_cast<uint32_t>(k);

  const double radiusCells = radiusMetres / window.CellSize;
  const int span = static_cast<int>(std::ceil(radiusCells));
  for (const std::size_t k : candidates) {
    const TPlacedSounding& p = placed[k];
    const int ci = static_cast<int>(p.cell / n), cj = static_cast<int>(p.cell % n);
    int neighbours = 0;
    for (int i = std::max(ci - span, 0); i <= std::min(ci + span, window.GridSize - 1) && neighbours < 3; ++i)
      for (int j = std::max(cj - span, 0); j <= std::min(cj + span, window.GridSize - 1); ++j) {
        const std::size_t c = static_cast<std::size_t>(i) * n + static_cast<std::size_t>(j);
        for (uint32_t at = start[c]; at < start[c + 1]; ++at) {
          const TPlacedSounding& q = placed[byCell[at]];
          if (byCell[at] != k && std::hypot(q.x - p.x, q.y - p.y) < radiusCells) ++neighbours;
        }
      }
    if (neighbours < 3) rejected[k] = 0;
  }
}

}  // namespace

std::vector<TPlacedSounding> PlaceSoundings(const TRasterWindow& window, const std::vector<TGridSounding>& soundings,
                                            std::size_t& outside) {
  const int size = std::max(window.GridSize, 0);
  const std::size_t n = static_cast<std::size_t>(size);
  std::vector<TPlacedSounding> placed;
  placed.reserve(soundings.size());
  for (std::size_t k = 0; k < soundings.size(); ++k) {
    const TGridSounding& s = soundings[k];
    const float height = BedHeight(s);
    const TGridPoint at = window.LatLonToCell(s.Lat, s.Lon);
    const double i = std::round(at.x), j = std::round(at.y);
    if (!std::isfinite(height) || !(s.Weight > 0) || !std::isfinite(s.Weight) || !(i >= 0 && i < size) ||
        !(j >= 0 && j < size)) {
      ++outside;
      continue;
    }
    placed.push_back({at.x, at.y, height, s.Weight, static_cast<std::size_t>(i) * n + static_cast<std::size_t>(j), k});
  }
  return placed;
}

TFilterRun PrepareFilter(const TRasterWindow& window, const std::vector<TPlacedSounding>& placed,
                         const TSoundingGridSettings& settings) {
  TFilterRun run;
  const std::size_t count = placed.size();
  if (count == 0) return run;
  const double centre = (window.GridSize - 1) / 2.0, cell = window.CellSize;
  double reach = 0;
  float largestWeight = 0;
  for (const TPlacedSounding& p : placed) {
    reach = std::max(reach, std::abs(p.y - centre) * cell);
    largestWeight = std::max(largestWeight, p.weight);
  }
  run.Unit = std::max(1.0, reach / (0.5 * PlanePerUnit));
  const float weightScale = FilterWeight / largestWeight;
  run.Records.resize(count + 2);
  float largestLat = 0, largestLon = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const TPlacedSounding& p = placed[k];
    const float lat = static_cast<float>((p.y - centre) * cell / run.Unit / PlanePerUnit);
    const float lon = static_cast<float>((p.x - centre) * cell / run.Unit / PlanePerUnit / std::cos(static_cast<double>(lat)));
    run.Records[k] = {lat, lon, p.height, p.weight * weightScale, static_cast<int32_t>(k + 1)};
    largestLat = std::max(largestLat, std::abs(lat));
    largestLon = std::max(largestLon, std::abs(lon));
  }
  run.Records[count] = {-largestLat - 1, -largestLon - 1, 0, 0, static_cast<int32_t>(count + 1)};
  run.Records[count + 1] = {largestLat + 1, largestLon + 1, 0, 0, static_cast<int32_t>(count + 2)};

  run.Radius = static_cast<float>(SearchRadius(window, placed, settings) / run.Unit);
  run.Tolerance = settings.Tolerance;
  run.MinThreshold = MinThreshold(placed, settings);
  run.FarWeight = settings.FarWeight;
  run.ThresholdPercent = settings.ThresholdPercent;
  return run;
}

bool RunFilter(const TRasterWindow& window, const std::vector<TPlacedSounding>& placed,
               const TSoundingGridSettings& settings, std::vector<char>& rejected) {
  const std::size_t count = placed.size();
  if (count < 1 || count > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() - 2)) return false;
  TFilterRun run = PrepareFilter(window, placed, settings);
  const int32_t n = static_cast<int32_t>(run.Records.size());
  int32_t accepted = 0, rejectedCount = 0;
  if (cleanup(&n, run.Records.data(), run.Radius, run.Tolerance, run.MinThreshold, run.WeightAtMinZ, run.WeightAtMaxZ,
              run.FarWeight, run.ThresholdPercent, run.MeanOnly, &accepted, &rejectedCount) != 0)
    return false;
  for (int32_t k = accepted; k < n; ++k) {
    const std::size_t input = static_cast<std::size_t>(-static_cast<int64_t>(run.Records[static_cast<std::size_t>(k)].Id)) - 1;
    if (input < count) rejected[input] = 1;
  }
  KeepTheUnjudged(window, placed, run.Radius * run.Unit, rejected);
  return true;
}

}  // namespace velmara
