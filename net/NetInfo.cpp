/*
 * Formats the values of the net information panel and the cursor readout as text, and works out
 * how far the net lies off the bearing to it. Each function is independent and only computes,
 * rounds and formats its input through FormatFloat.
 */
#include "net/NetInfo.h"

#include "base/NumberFormat.h"

#include <cmath>
#include <numbers>

namespace velmara {
namespace {

std::string DegreesMinutesText(double value, const char* positive, const char* negative) {
  // Whole hundredths of a minute first, so that 59.999' shows as the next degree, not as 60.00'.
  const long long hundredths = std::llround(std::abs(value) * 6000.0);
  const long long degrees = hundredths / 6000;
  const std::string minutes = FormatFloat(static_cast<double>(hundredths % 6000) / 100.0, "00.00");
  // The sign only picks the suffix; degrees and minutes both come from the absolute value.
  return std::to_string(degrees) + " " + minutes + (value > 0 ? positive : negative);
}

}  // namespace

// Metres become nautical miles at 1852 metres each, shown with three decimals.
std::string NetRangeText(double metres) { return FormatFloat(metres / 1852.0, "0.000"); }
std::string NetBearingText(double bearing) { return FormatFloat(bearing, "0.0"); }
std::string NetDepthText(double depth) { return FormatFloat(depth, "0.#"); }
std::string NetLatitudeText(double latitude) { return DegreesMinutesText(latitude, " N", " S"); }
std::string NetLongitudeText(double longitude) { return DegreesMinutesText(longitude, " E", " W"); }
// A sensor depth of 0 is shown as "N/A".
std::string NetSensorDepthText(int depth) { return depth == 0 ? "N/A" : std::to_string(depth); }

TNetOffset NetOffset(double bearing, double rangeMetres, double netHeading, int initialLeft) {
  // Example: heading 270 and bearing 80 give a = |80 + 90| = 170, so Degrees = -10.
  const double a = netHeading > 180.0 ? std::abs(bearing + (360.0 - netHeading)) : std::abs(netHeading - bearing);
  TNetOffset offset;
  offset.Degrees = a - 180.0;
  offset.Metres = std::sin(offset.Degrees * std::numbers::pi / 180.0) * rangeMetres;
  // With initialLeft 64 and Degrees -10, (60 / 30) × -10 truncates to -20, so PictureLeft = 84; an
  // offset of 30 degrees moves the picture by initialLeft - 4.
  offset.PictureLeft = initialLeft - static_cast<int>(Trunc((initialLeft - 4) / 30.0 * offset.Degrees));
  offset.DegreesText = FormatFloat(std::abs(offset.Degrees), "0.0");
  offset.MetresText = FormatFloat(std::abs(offset.Metres), "0");
  return offset;
}

std::string CursorBearingText(double bearing) { return FormatFloat(bearing, "000") + "\u00ba"; }
std::string CursorDepthText(double depth, TDepthUnit unit) { return FormatFloat(depth, "000") + UnitLabel(unit); }
std::string CursorRangeText(double rangeNm) { return FormatFloat(rangeNm, "0.00") + "nm"; }

}  // namespace velmara
