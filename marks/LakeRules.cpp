/*
 * Checks a typed lake entry field by field and stops at the first refusal, which carries the
 * message and the field to focus. It also turns a signed position back into degree, minute and
 * hemisphere texts, builds the mode and lake status lines, and picks the row to select after a
 * delete.
 */
#include "marks/LakeRules.h"

#include "base/Geodesy.h"
#include "base/NumberFormat.h"
#include "marks/MarkTerrain.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace velmara {
namespace {

// Degrees and minutes with the hemisphere; none when either is not a number or out of range.
std::optional<double> SignedPosition(const std::string& degreeText, const std::string& minuteText, bool negative, double limit) {
  const std::optional<double> degrees = ParseFloat(degreeText);
  const std::optional<double> minutes = ParseFloat(minuteText);
  if (!degrees || !minutes || !std::isfinite(*degrees) || !std::isfinite(*minutes)) return std::nullopt;
  // The minutes must be in [0, 60): exactly 60 is refused rather than carried into the degrees.
  if (*minutes < 0.0 || *minutes >= 60.0) return std::nullopt;
  // The hemisphere gives the sign, also when the degrees are 0.
  const double value = DegreesMinutesToDecimal(std::fabs(*degrees), *minutes);
  if (value > limit) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

std::string Trimmed(const std::string& text) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  const auto first = std::find_if_not(text.begin(), text.end(), blank);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  // For an all-blank or empty text, first reaches the end and last reaches the beginning, so the
  // result is empty.
  return first < last ? std::string(first, last) : std::string();
}

TLakeCheck CheckLakeEntry(const TLakeEntry& entry, bool withPosition) {
  TLakeCheck check;
  // Returns a copy of the check so far, so Name may already be filled in a refused result.
  auto refuse = [&](const char* message, TLakeField focus) {
    check.Message = message;
    check.Focus = focus;
    return check;
  };
  check.Name = Trimmed(entry.Name);
  if (check.Name.empty()) return refuse(kMissingLakeName, TLakeField::Name);
  const std::optional<long long> altitude = ParseInteger(entry.Altitude);
  // The ±100000 bound also keeps the value inside int32_t before the cast.
  if (!altitude || *altitude < -100000 || *altitude > 100000) return refuse(kInvalidAltitude, TLakeField::Altitude);
  check.Altitude = static_cast<int32_t>(*altitude);
  if (withPosition) {
    // Any NS text other than exactly "S" counts as north, including "s" and an empty text;
    // likewise only "W" makes the longitude negative.
    const std::optional<double> lat = SignedPosition(entry.LatDegree, entry.LatMin, entry.NS == "S", 90.0);
    if (!lat) return refuse(kInvalidLatitude, TLakeField::LatDegree);
    const std::optional<double> lng = SignedPosition(entry.LongDegree, entry.LongMin, entry.EW == "W", 180.0);
    if (!lng) return refuse(kInvalidLongitude, TLakeField::LongDegree);
    check.Lat = *lat;
    check.Lng = *lng;
  }
  check.Ok = true;
  return check;
}

TLakePositionFields LakePositionFields(double value, bool latitude) {
  const DegreesMinutes split = SplitForEntry(value);
  const std::string hemisphere = latitude ? (split.negative ? "S" : "N") : (split.negative ? "W" : "E");
  return {std::to_string(split.degrees), FormatFloat(split.minutes, "0.00"), hemisphere};
}

std::string LakeModeText(const TWaterLevel& lake) {
  if (!lake.LakeMode) return "Mode: Sea  Alt: Sealevel";
  return "Mode: Lake  Alt: " + std::to_string(Round(lake.LakeAltitude)) + "m";
}

std::string LakeNameText(const TWaterLevel& lake) { return "Lake: " + lake.LakeName; }

int SelectAfterDelete(int deleted, int remaining) {
  if (remaining <= 0) return -1;
  // Examples: with 3 rows left, deleting row 1 selects 1, and deleting row 3 (the old last)
  // selects 2.
  return std::clamp(deleted, 0, remaining - 1);
}

}  // namespace velmara
