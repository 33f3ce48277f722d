#pragma once
// The heads-up lines of the boat's own instruments, from what the logging program publishes
// beside the vessel record: the sounder's depth, speed and course over ground. A value the
// logger does not have now shows as "N/A", so that an old figure never stands as a current one.
#include <optional>
#include <string>

#include "base/Geodesy.h"

namespace velmara {

struct TInstrumentValues {
  std::optional<double> sounderDepth;  // metres below the surface
  std::optional<double> speedKnots;
  std::optional<double> courseTrue;    // degrees
};

struct TInstrumentLines {
  std::string sounderDepth, speed, course;
};

TInstrumentLines InstrumentLines(const TInstrumentValues& values, TDepthUnit unit);

}  // namespace velmara
