#include "marks/SoundingStore.h"

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Geodesy.h"
#include "curvix/curvix.h"
#include "marks/SoundingEngine.h"

namespace velmara {
namespace {

// The chart's key frame: Mercator metres, x east from longitude 0 over the whole circle, y north
// of the equator up to about 85 degrees.
constexpr double kFrameWidth = 40000000.0, kFrameHalfHeight = 10000000.0;
constexpr double kMetresPerDegree = ChartEarthRadius * std::numbers::pi / 180.0;
constexpr uint64_t kSignFlip = uint64_t{1} << 63;

double FrameX(double lng) {
  const double east = std::fmod(std::fmod(lng, 360.0) + 360.0, 360.0);
  return east * kMetresPerDegree;
}

double FrameY(double lat) {
  const double clamped = std::clamp(lat, -85.0, 85.0);
  return std::log(std::tan((clamped / 2.0 + 45.0) * std::numbers::pi / 180.0)) * ChartEarthRadius;
}

void UseChartKeyFrame() { peano_range(0.0, kFrameWidth, -kFrameHalfHeight, kFrameHalfHeight); }

int64_t Signed(uint64_t key) { return static_cast<int64_t>(key ^ kSignFlip); }

// The key ranges of the cells that cover the rectangle (x west to east, y south to north).
std::vector<std::pair<int64_t, int64_t>> CoveringRanges(double x1, double y1, double x2, double y2) {
  int32_t count = 0;
  uint64_t mask = 0, keys[4] = {};
  double llx = 0, lly = 0, urx = 0, ury = 0;
  coverage(x1, y1, x2, y2, &count, &mask, &keys[0], &keys[1], &keys[2], &keys[3], &llx, &lly, &urx, &ury);
  std::vector<std::pair<int64_t, int64_t>> ranges;
  for (int32_t i = 0; i < std::max(count, 1); ++i) {
    const uint64_t low = keys[i] & mask, high = low | ~mask;
    ranges.emplace_back(Signed(low), Signed(high));
  }
  return ranges;
}

// The covering cells of a rectangle may hold many times its area; the cells of its parts in a
// grid of kSplit x kSplit hug it closely. Ranges that touch or overlap are joined.
constexpr int kSplit = 4;

std::vector<std::pair<int64_t, int64_t>> KeyRanges(double x1, double y1, double x2, double y2) {
  // Across the frame's x wrap the width is measured the other way round.
  const double width = x2 >= x1 ? x2 - x1 : x2 + kFrameWidth - x1;
  std::vector<std::pair<int64_t, int64_t>> ranges;
  for (int i = 0; i < kSplit; ++i)
    for (int j = 0; j < kSplit; ++j) {
      const double left = std::fmod(x1 + width * i / kSplit, kFrameWidth);
      const double right = std::fmod(x1 + width * (i + 1) / kSplit, kFrameWidth);
      const double bottom = y1 + (y2 - y1) * j / kSplit, top = y1 + (y2 - y1) * (j + 1) / kSplit;
      for (const auto& range : CoveringRanges(left, bottom, right, top)) ranges.push_back(range);
    }
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<int64_t, int64_t>> joined;
  for (const auto& range : ranges) {
    const bool touches = !joined.empty() && (range.first <= joined.back().second ||
                                             static_cast<uint64_t>(range.first) - static_cast<uint64_t>(joined.back().second) == 1);
    if (touches)
      joined.back().second = std::max(joined.back().second, range.second);
    else
      joined.push_back(range);
  }
  return joined;
}


// The key in the frame set last.
int64_t KeyInFrame(double lat, double lng) {
  uint64_t key = 0;
  polar2pn(FrameX(lng), FrameY(lat), 64, &key);
  return Signed(key);
}

}  // namespace

int64_t SoundingKey(double lat, double lng) {
  UseChartKeyFrame();
  return KeyInFrame(lat, lng);
}

TSoundingStore::TSoundingStore(TDatabaseSettings settings) : data_(std::move(settings)) {}

bool TSoundingStore::Store(const std::vector<TStoredSounding>& batch) {
  if (batch.empty()) return true;
  UseChartKeyFrame();  // the frame is the process's: whoever used it last may have changed it
  std::vector<int64_t> keys(batch.size());
  for (std::size_t i = 0; i < batch.size(); ++i) keys[i] = KeyInFrame(batch[i].Lat, batch[i].Lng);
  // The insert runs in a transaction of its own on the connection, committed before it returns;
  // the driver's transaction around it stays empty.
  return data_.InTransaction(
      [&](QSqlDatabase& db, std::string& error) { return InsertSoundings(db, batch, keys, error); },
      "Cannot store soundings: ");
}

std::optional<std::vector<TNumberedSounding>> TSoundingStore::ReadNumbered(const TGeoRectangle& area) {
  // Across the date line the frame's x wraps: coverage measures the width the same way.
  const double x1 = FrameX(area.West), x2 = FrameX(area.East);
  const double y1 = FrameY(area.South), y2 = FrameY(area.North);
  UseChartKeyFrame();
  std::vector<TNumberedSounding> found;
  const bool read = data_.InTransaction(
      [&](QSqlDatabase& db, std::string& error) { return ReadSoundings(db, KeyRanges(x1, y1, x2, y2), area, found, error); },
      "Cannot read soundings: ");
  if (!read) return std::nullopt;
  return found;
}

std::optional<std::vector<TStoredSounding>> TSoundingStore::Read(const TGeoRectangle& area) {
  std::optional<std::vector<TNumberedSounding>> numbered = ReadNumbered(area);
  if (!numbered) return std::nullopt;
  std::vector<TStoredSounding> found;
  found.reserve(numbered->size());
  for (TNumberedSounding& each : *numbered) found.push_back(std::move(each.Sounding));
  return found;
}

bool TSoundingStore::MarkRejected(const std::vector<int64_t>& ids) {
  if (ids.empty()) return true;
  return data_.InTransaction(
      [&](QSqlDatabase& db, std::string& error) { return MarkSoundingsRejected(db, ids, error); },
      "Cannot mark soundings rejected: ");
}

}  // namespace velmara
