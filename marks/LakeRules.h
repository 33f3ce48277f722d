#pragma once
// The rules of the lakes dialog that need no window: checking what was typed for a lake, the
// position from degree and minute fields and back, and which row is selected after a delete.

#include <cstdint>
#include <string>

namespace velmara {

// The fields of the "Add Lake" page as typed.
struct TLakeEntry {
  std::string Name, Altitude;
  std::string LatDegree, LatMin, NS;     // NS "N" or "S"
  std::string LongDegree, LongMin, EW;   // EW "E" or "W"
};

// The field a refused entry sends the focus to.
enum class TLakeField { None, Name, Altitude, LatDegree, LongDegree };

struct TLakeCheck {
  bool Ok = false;
  std::string Message;  // why it was refused
  TLakeField Focus = TLakeField::None;
  std::string Name;     // trimmed
  int32_t Altitude = 0; // metres above sea level
  double Lat = 0.0, Lng = 0.0;
};

inline constexpr const char* kMissingLakeName = "Missing lake name";
inline constexpr const char* kInvalidAltitude = "Invalid altitude.";
inline constexpr const char* kInvalidLatitude = "Invalid latitude.";
inline constexpr const char* kInvalidLongitude = "Invalid longtitude.";

// Name and altitude always; the position only with `withPosition` (adding, not editing). Degrees
// go up to 90 (latitude) or 180 (longitude) with the minutes, and minutes are 0 up to 60: a
// position out of range would be stored and then not be gone to.
TLakeCheck CheckLakeEntry(const TLakeEntry& entry, bool withPosition);

// The text without blanks at either end.
std::string Trimmed(const std::string& text);

// One position field pair from a signed decimal value: whole degrees and minutes as text
// ("0.00"), with the hemisphere letter.
struct TLakePositionFields {
  std::string Degree, Min, Hemisphere;
};
TLakePositionFields LakePositionFields(double value, bool latitude);

struct TWaterLevel;

// The mode line: "Mode: Lake  Alt: 250m" on a lake, "Mode: Sea  Alt: Sealevel" at sea.
std::string LakeModeText(const TWaterLevel& lake);
// The lake line: "Lake: " + the lake's name (only shown on a lake).
std::string LakeNameText(const TWaterLevel& lake);

// After deleting row `deleted` of a list that now holds `remaining` rows: the row now at that
// index, or the last one when the last was deleted; -1 for an empty list.
int SelectAfterDelete(int deleted, int remaining);

}  // namespace velmara
