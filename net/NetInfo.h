#pragma once
// The texts of the "Trawl Information" window and the net's offset from the towing course, and
// the texts of the "Cursor Information" window. Plain C++; the windows show the results.

#include "base/Geodesy.h"

#include <string>

namespace velmara {

// Range in metres as nautical miles, "0.000".
std::string NetRangeText(double metres);
// "0.0".
std::string NetBearingText(double bearing);
// Net depth in the display unit, "0.#".
std::string NetDepthText(double depth);
// Whole degrees, a blank, the minutes "00.00", then " N" (north of 0) or " S"; for a longitude
// " E" or " W". Minutes that round up to 60 carry into the degrees.
std::string NetLatitudeText(double latitude);
std::string NetLongitudeText(double longitude);
// The sensor's depth, or "N/A" when the sensor gave none (0).
std::string NetSensorDepthText(int depth);

// The net's sideways place from bearing and range (as the window shows them) and the net's heading.
struct TNetOffset {
  double Degrees = 0;   // off the towing course, signed
  double Metres = 0;    // sideways, signed
  int PictureLeft = 0;  // the net picture's left edge
  std::string DegreesText;  // |Degrees| "0.0"
  std::string MetresText;   // |Metres| "0"
};
TNetOffset NetOffset(double bearing, double rangeMetres, double netHeading, int initialLeft);

// "Cursor Information": bearing "000" + "º"; depth (display unit, positive down) "000" + unit;
// range "0.00" + "nm".
std::string CursorBearingText(double bearing);
std::string CursorDepthText(double depth, TDepthUnit unit);
std::string CursorRangeText(double rangeNm);

}  // namespace velmara
