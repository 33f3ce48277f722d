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

bool Inside(const TStoredSounding& s, const TGeoRectangle& area) {
  if (s.Lat < area.South || s.Lat > area.North) return false;
  if (area.West <= area.East) return s.Lng >= area.West && s.Lng <= area.East;
  return s.Lng >= area.West || s.Lng <= area.East;  // across the date line
}

constexpr std::size_t kRowsPerStatement = 64;

// One statement inserting `rows` soundings, eight values a row.
QString InsertBlock(std::size_t rows) {
  QString parameters, inserts;
  for (std::size_t r = 0; r < rows; ++r) {
    const QString n = QString::number(r);
    parameters += QStringLiteral("%1k%2 bigint = ?, t%2 double precision = ?, a%2 double precision = ?,"
                                 " o%2 double precision = ?, d%2 float = ?, h%2 float = ?, q%2 smallint = ?,"
                                 " s%2 varchar(24) character set UTF8 = ?")
                      .arg(r == 0 ? "" : ", ", n);
    inserts += QStringLiteral(" insert into soundings (SKEY, STIME, LAT, LNG, DEPTH, TIDE, QUALITY, SOURCE)"
                              " values (:k%1, :t%1, :a%1, :o%1, :d%1, :h%1, :q%1, :s%1);")
                   .arg(n);
  }
  return "execute block (" + parameters + ") as begin" + inserts + " end";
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
        // Many rows a statement: the engine's work per row is small beside the work per
        // statement. (The driver binds a statement to the transaction it was prepared in.)
        QSqlQuery block(db), row(db);
        if ((batch.size() >= kRowsPerStatement && !block.prepare(InsertBlock(kRowsPerStatement))) ||
            !row.prepare(InsertBlock(1))) {
          error = ErrorText(block.lastError().isValid() ? block : row);
          return false;
        }
        for (std::size_t first = 0; first < batch.size();) {
          const std::size_t rows = batch.size() - first >= kRowsPerStatement ? kRowsPerStatement : 1;
          QSqlQuery& insert = rows == kRowsPerStatement ? block : row;
          int at = 0;
          for (std::size_t i = first; i < first + rows; ++i) {
            const TStoredSounding& s = batch[i];
            insert.bindValue(at++, QVariant::fromValue<qlonglong>(KeyInFrame(s.Lat, s.Lng)));
            insert.bindValue(at++, s.Time);
            insert.bindValue(at++, s.Lat);
            insert.bindValue(at++, s.Lng);
            insert.bindValue(at++, s.Depth);
            insert.bindValue(at++, s.Tide ? QVariant(*s.Tide) : QVariant(QMetaType::fromType<float>()));
            insert.bindValue(at++, s.Quality);
            insert.bindValue(at++, QString::fromStdString(s.Source));
          }
          if (!insert.exec()) {
            error = ErrorText(insert);
            return false;
          }
          first += rows;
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
        // The key ranges bound the index walk; the positions leave out the rows of the covering
        // cells outside the rectangle before they are handed over.
        const bool acrossDateLine = area.West > area.East;
        if (!select.prepare(QStringLiteral("select STIME, LAT, LNG, DEPTH, TIDE, QUALITY, SOURCE from soundings"
                                           " where SKEY between ? and ? and LAT between ? and ? and (LNG >= ? %1 LNG <= ?)")
                                .arg(acrossDateLine ? "or" : "and"))) {
          error = ErrorText(select);
          return false;
        }
        for (const auto& [low, high] : KeyRanges(x1, y1, x2, y2)) {
          select.bindValue(0, QVariant::fromValue<qlonglong>(low));
          select.bindValue(1, QVariant::fromValue<qlonglong>(high));
          select.bindValue(2, area.South);
          select.bindValue(3, area.North);
          select.bindValue(4, area.West);
          select.bindValue(5, area.East);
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
