/*
 * Pure conversions behind the position boxes, the depth-unit switch and the cursor read-out: typed
 * degrees and minutes to a signed point, the range check, decimal-degree text, whole display
 * depths between units, and the read-out strings. Every depth conversion goes through metres held
 * as a float.
 */
#include "app/logic/PositionInput.h"

#include "base/NumberFormat.h"

#include <cmath>

namespace velmara {

GeoPoint PositionFromBoxes(const TPositionBoxes& b) {
  // Example: 50 degrees 30 minutes south gives 50 + 30 / 60 = 50.5, and the sign is applied
  // afterwards, giving -50.5.
  GeoPoint p{b.LatDegrees + b.LatMinutes / 60.0, b.LonDegrees + b.LonMinutes / 60.0};
  if (b.South) p.lat = -p.lat;
  if (b.West) p.lon = -p.lon;
  return p;
}

bool PositionInRange(const GeoPoint& p) { return p.lat > -90.0 && p.lat < 90.0 && p.lon >= -180.0 && p.lon <= 180.0; }

std::string DecimalDegreesText(double degrees, double minutes) {
  // The fraction with fifteen decimals, cut (not rounded) to eight, trailing zeros dropped.
  std::string fraction = FormatFloat(std::fabs(minutes / 60.0), "0.000000000000000");
  const std::size_t point = fraction.find('.');
  // Example: minutes 30 gives "0.500000000000000", the eight digits "50000000", then "5" once
  // trailing zeros are dropped. The sign of the minutes is lost through fabs.
  std::string digits = point == std::string::npos ? "" : fraction.substr(point + 1, 8);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (digits.empty()) digits = "0";
  return "Decimal degrees: " + std::to_string(Trunc(degrees)) + "." + digits;
}

long long ConvertDisplayValue(double value, TDepthUnit from, TDepthUnit to) {
  // The value goes from its own unit into metres and then out into the target unit, narrowed to
  // float on the way.
  const float metres = DisplayDepthToMetres(static_cast<float>(value), from);
  return Round(MetresToDisplayDepth(metres, to));
}

long long RoundedDisplayDepth(double metres, TDepthUnit unit) { return Round(MetresToDisplayDepth(static_cast<float>(metres), unit)); }

std::optional<TCursorReadout> CursorReadout(double range, double bearing, double depthMetres, TDepthUnit unit, double extent,
                                            const GeoPoint& point) {
  if (range > extent) return std::nullopt;
  // Only one turn is taken off, so a bearing of exactly 360 reads "000".
  if (bearing >= 360.0) bearing -= 360.0;
  const std::string label = UnitLabel(unit);
  const std::string depth = FormatFloat(MetresToDisplayDepth(static_cast<float>(depthMetres), unit), "000");
  const std::string bearingText = FormatFloat(bearing, "000");
  // Range arrives in metres; at 1852 metres per nautical mile, 926 metres reads "0.50".
  const std::string rangeText = FormatFloat(range / 1852.0, "0.00");
  TCursorReadout r;
  r.Mouse = "Cursor: Rng " + rangeText + "nm Brg " + bearingText + " Depth " + depth + " " + label;
  r.Latitude = PositionText(point.lat, true, PositionStyle::MinuteMarked);
  r.Longitude = PositionText(point.lon, false, PositionStyle::MinuteMarked);
  // The same depth and bearing strings feed both the status line and the separate fields, so they
  // always agree.
  r.Depth = depth + " " + label;
  r.Bearing = bearingText;
  r.Range = rangeText + "nm";
  return r;
}

}  // namespace velmara
