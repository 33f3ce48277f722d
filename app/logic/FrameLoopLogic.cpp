/*
 * Implements the frame loop's window-free rules as stateless functions. Each takes the current
 * values and returns new or derived ones, and the caller applies them. Zoom steps return changed
 * copies, Page Up / Page Down return optional changes, arrow keys return scene offsets, and the
 * heading and depth helpers return text.
 */
#include "app/logic/FrameLoopLogic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace velmara {

TMoveSpeed MoveSpeed(double deltaTime, bool shift, bool skyCameraCurrent) {
  // With Shift held, step is 40 × deltaTime and k is 6; without it, 10 × deltaTime and 0.5. At
  // 0.02 s a frame that gives 0.8 or 0.2. The sky camera takes a tenth of k.
  TMoveSpeed speed = shift ? TMoveSpeed{deltaTime * 40.0, 6.0} : TMoveSpeed{deltaTime * 10.0, 0.5};
  if (skyCameraCurrent) speed.k /= 10.0;
  return speed;
}

TZoom ZoomIn(TZoom zoom) {
  // Focal length grows only while the scene scale is 1 and the lens is under 50: 48 goes to 50,
  // and the next zoom moves the scene scale to 2.
  if (zoom.sceneScale != 1.0f || zoom.focalLength >= 50.0f) {
    zoom.sceneScale += 1.0f;
  } else {
    zoom.focalLength += 2.0f;
  }
  return zoom;
}

TZoom ZoomOut(TZoom zoom) {
  // Steps the scene scale back down to 1 first, then the focal length by 2 while it is above 22;
  // at 22 nothing changes.
  if (zoom.sceneScale != 1.0f) {
    zoom.sceneScale -= 1.0f;
  } else if (zoom.focalLength > 22.0f) {
    zoom.focalLength -= 2.0f;
  }
  return zoom;
}

TSkyDistanceChange SkyPageUp(float distance, float depthOfView, float tableDepth) {
  TSkyDistanceChange change;
  // Within 512 the depth of view is raised to the table's if that is deeper; the distance shrinks
  // by a tenth only while it is above 3.
  if (distance <= 512.0f && tableDepth > depthOfView) change.depthOfView = tableDepth;
  if (distance > 3.0f) change.factor = 0.9f;
  return change;
}

TSkyDistanceChange SkyPageDown(float distance, float depthOfView, float tableDepth) {
  TSkyDistanceChange change;
  // The reverse of SkyPageUp: the depth of view is raised beyond 512, and the distance grows by a
  // tenth only while it is under 900.
  if (distance > 512.0f && tableDepth > depthOfView) change.depthOfView = tableDepth;
  if (distance < 900.0f) change.factor = 1.1f;
  return change;
}

float HeightOffsetPageUp(float offset) { return offset > 0.5f ? offset - 0.5f : offset; }
float HeightOffsetPageDown(float offset) { return offset < 14000.0f ? offset + 0.5f : offset; }

glm::vec3 SkyAnchorMove(TArrow arrow, const glm::vec2& c, double k) {
  const float kf = static_cast<float>(k);
  switch (arrow) {
    case TArrow::Up:
      // The camera looks at the anchor from c, so Up moves along −c, towards where it looks. Left
      // and Right use c turned a quarter turn.
      return {-c.x * kf, 0.0f, -c.y * kf};
    case TArrow::Down:
      return {c.x * kf, 0.0f, c.y * kf};
    case TArrow::Left:
      return {-c.y * kf, 0.0f, c.x * kf};
    case TArrow::Right:
      return {c.y * kf, 0.0f, -c.x * kf};
  }
  return glm::vec3(0.0f);
}

glm::vec3 BoatMove(TArrow arrow, const glm::vec2& d, double k) {
  const float kf = static_cast<float>(k);
  switch (arrow) {
    case TArrow::Up:
      // Up moves along d, Down against it, and Left and Right along d turned a quarter turn.
      return {d.x * kf, 0.0f, d.y * kf};
    case TArrow::Down:
      return {-d.x * kf, 0.0f, -d.y * kf};
    case TArrow::Left:
      return {d.y * kf, 0.0f, -d.x * kf};
    case TArrow::Right:
      return {-d.y * kf, 0.0f, d.x * kf};
  }
  return glm::vec3(0.0f);
}

double SceneHeading(const glm::vec3& vector) {
  // The heading formula takes the plane vector with north first and east second (east is −X).
  return HeadingOfVector(vector.z, -vector.x);
}

std::string HeadingText(double heading) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f\u00BAT", heading);
  return text;
}

std::string ModelDepthLine(double depthMetres, TDepthUnit unit) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f %s", static_cast<double>(MetresToDisplayDepth(static_cast<float>(depthMetres), unit)),
                UnitLabel(unit));
  return text;
}

std::string BoatDepthText(double depthMetres, TDepthUnit unit, bool inshore) {
  char text[64];
  // Inshore depths show one decimal; deepsea depths show whole units.
  std::snprintf(text, sizeof text, inshore ? "Model depth at boat: %.1f %s" : "Model depth at boat: %.0f %s",
                static_cast<double>(MetresToDisplayDepth(static_cast<float>(depthMetres), unit)), UnitLabel(unit));
  return text;
}

double RoamAdvance(bool left, bool right, double step) {
  if (left) return right ? step * 8.0 : step;
  return right ? -step : 0.0;
}

TRoamTurn RoamTurn(const glm::vec2& centre, const glm::vec2& mouse) {
  // Screen y grows downwards: a mouse above the centre pitches up.
  return {(centre.x - mouse.x) * 0.25f, (centre.y - mouse.y) * 0.25f};
}

// Over water deeper than the terrain the boat sits on the surface; where the terrain rises above
// it, the boat rides on the terrain.
float BoatHeightOver(float terrainHeight, float offset, float surface) { return std::max(surface, terrainHeight) + offset; }

std::optional<double> CourseMadeGood(const glm::vec2& from, const glm::vec2& to) {
  const glm::vec2 move = to - from;
  // A move shorter than one cell gives no heading, so the caller keeps the one it had.
  if (glm::length(move) < 1.0f) return std::nullopt;
  // atan2(x, y) measures clockwise from north: a move of (1, 1) gives 45°, and (−1, 0) gives −90°,
  // which becomes 270°.
  double heading = std::atan2(static_cast<double>(move.x), static_cast<double>(move.y)) * 180.0 / std::numbers::pi;
  if (heading < 0.0) heading += 360.0;
  // Adding 360 to a tiny negative angle can round to exactly 360, which is reported as 0.
  return heading >= 360.0 ? 0.0 : heading;
}

}  // namespace velmara
