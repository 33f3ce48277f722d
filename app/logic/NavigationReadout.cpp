/*
 * Turns each present instrument value into its heads-up text and each absent one into "N/A": depth
 * through ModelDepthLine in the chosen unit, speed with one decimal and " kn", course through
 * HeadingText.
 */
#include "app/logic/NavigationReadout.h"

#include <cstdio>

#include "app/logic/FrameLoopLogic.h"

namespace velmara {

TInstrumentLines InstrumentLines(const TInstrumentValues& values, TDepthUnit unit) {
  constexpr const char* missing = "N/A";
  TInstrumentLines lines;
  lines.sounderDepth = values.sounderDepth ? ModelDepthLine(*values.sounderDepth, unit) : missing;
  if (values.speedKnots) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f kn", *values.speedKnots);
    lines.speed = text;
  } else {
    lines.speed = missing;
  }
  lines.course = values.courseTrue ? HeadingText(*values.courseTrue) : missing;
  return lines;
}

}  // namespace velmara
