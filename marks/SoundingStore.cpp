#include "marks/SoundingStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Geodesy.h"
#include "curvix/curvix.h"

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

std::string ErrorText(const QSqlQuery& query) { return query.lastError().text().toStdString(); }

// The key ranges of the cells that cover the rectangle (x west to east, y south to north).
std::vector<std::pair<int64_t, int64_t>> KeyRanges(double x1, double y1, double x2, double y2) {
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

bool Inside(const TStoredSounding& s, const TGeoRectangle& area) {
  if (s.Lat < area.South || s.Lat > area.North) return false;
  if (area.West <= area.East) return s.Lng >= area.West && s.Lng <= area.East;
  return s.Lng >= area.West || s.Lng <= area.East;  // across the date line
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
  return data_.InTransaction(
      [&batch](QSqlDatabase& db, std::string& error) {
        QSqlQuery insert(db);
        insert.setForwardOnly(true);
        if (!insert.prepare("insert into soundings (SKEY, STIME, LAT, LNG, DEPTH, TIDE, QUALITY, SOURCE)"
                            " values (?, ?, ?, ?, ?, ?, ?, ?)")) {
          error = ErrorText(insert);
          return false;
        }
        for (const TStoredSounding& s : batch) {
          insert.bindValue(0, QVariant::fromValue<qlonglong>(KeyInFrame(s.Lat, s.Lng)));
          insert.bindValue(1, s.Time);
          insert.bindValue(2, s.Lat);
          insert.bindValue(3, s.Lng);
          insert.bindValue(4, s.Depth);
          insert.bindValue(5, s.Tide ? QVariant(*s.Tide) : QVariant(QMetaType::fromType<float>()));
          insert.bindValue(6, s.Quality);
          insert.bindValue(7, QString::fromStdString(s.Source));
          if (!insert.exec()) {
            error = ErrorText(insert);
            return false;
          }
        }
        return true;
      },
      "Cannot store soundings: ");
}

std::optional<std::vector<TStoredSounding>> TSoundingStore::Read(const TGeoRectangle& area) {
  // Across the date line the frame's x wraps: coverage measures the width the same way.
  const double x1 = FrameX(area.West), x2 = FrameX(area.East);
  const double y1 = FrameY(area.South), y2 = FrameY(area.North);
  UseChartKeyFrame();
  std::vector<TStoredSounding> found;
  const bool read = data_.InTransaction(
      [&](QSqlDatabase& db, std::string& error) {
        QSqlQuery select(db);
        select.setForwardOnly(true);
        if (!select.prepare("select STIME, LAT, LNG, DEPTH, TIDE, QUALITY, SOURCE from soundings"
                            " where SKEY between ? and ?")) {
          error = ErrorText(select);
          return false;
        }
        for (const auto& [low, high] : KeyRanges(x1, y1, x2, y2)) {
          select.bindValue(0, QVariant::fromValue<qlonglong>(low));
          select.bindValue(1, QVariant::fromValue<qlonglong>(high));
          if (!select.exec()) {
            error = ErrorText(select);
            return false;
          }
          while (select.next()) {
            TStoredSounding s;
            s.Time = select.value(0).toDouble();
            s.Lat = select.value(1).toDouble();
            s.Lng = select.value(2).toDouble();
            s.Depth = select.value(3).toFloat();
            if (!select.isNull(4)) s.Tide = select.value(4).toFloat();
            s.Quality = static_cast<int16_t>(select.value(5).toInt());
            s.Source = select.value(6).toString().toStdString();
            if (Inside(s, area)) found.push_back(std::move(s));
          }
          select.finish();
        }
        return true;
      },
      "Cannot read soundings: ");
  if (!read) return std::nullopt;
  return found;
}

}  // namespace velmara
