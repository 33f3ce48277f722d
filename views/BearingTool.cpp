/*
 * Formats the bearing tool's read-out and works out where its anchor and label go, using only the
 * arguments given.
 */
#include "views/BearingTool.h"

#include "base/Geodesy.h"
#include "base/NumberFormat.h"

#include <cmath>

namespace velmara {

std::string BearingToolText(double rangeMetres, double bearingDegrees) {
  std::string bearing = FormatFloat(bearingDegrees, "0");
  // Rounding can turn 359.6 into "360", which is shown as 0.
  if (bearing == "360") bearing = "0";
  return "Range: " + DistanceText(rangeMetres) + "\nBearing: " + bearing;
}

std::optional<std::string> BearingReading(double rangeMetres, double bearingDegrees, double mapExtentMetres) {
  // The test is written as a negation, so a NaN range also yields nothing.
  if (!(rangeMetres <= mapExtentMetres)) return std::nullopt;
  return BearingToolText(rangeMetres, bearingDegrees);
}

float BearingAnchorHeight(float boatHeight, float terrainHeight, float sceneUnitsPerMetre) {
  const auto metres = [&](float height) { return std::lround(height / sceneUnitsPerMetre); };
  // At 1 unit per metre, a boat height of 10.4 and a terrain height of 10.2 both round to 10, so
  // the boat's height is kept.
  return metres(boatHeight) < metres(terrainHeight) ? terrainHeight + 1.0f : boatHeight;
}

glm::vec2 BearingTextCorner(const glm::vec3& projected, float viewHeight) {
  return {projected.x + 16.0f, viewHeight - projected.y - 45.0f};
}

glm::vec3 BearingTextAnchor(const glm::vec3& anchor, bool behindCamera) {
  return behindCamera ? anchor + glm::vec3(-1.0f, -0.6f, 0.0f) : anchor;
}

}  // namespace velmara
