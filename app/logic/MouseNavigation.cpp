/*
 * Implements the mouse navigation arithmetic as stateless functions that the camera control calls
 * with each mouse move's delta.
 */
#include "app/logic/MouseNavigation.h"

#include <cmath>
#include <numbers>

namespace velmara {

glm::vec3 SkyPanOffset(const TMouseDelta& m, const glm::vec3& c) {
  // dy moves along c and dx across it, both scaled down by 70.
  return {(m.dy * c.x + m.dx * c.z) / 70.0f, 0.0f, (m.dy * c.z - m.dx * c.x) / 70.0f};
}

glm::vec3 BoatPanOffset(const TMouseDelta& m, const glm::vec3& d) { return {m.dy * d.x + m.dx * d.z, 0.0f, m.dy * d.z - m.dx * d.x}; }

// Moving the mouse up 50 pixels gives dy = 50: 1.1 for the other cameras and 0.9 for the sky
// camera.
float ZoomFactor(bool skyCamera, const TMouseDelta& m) { return (skyCamera ? -m.dy : m.dy) / 500.0f + 1.0f; }

bool SkyZoomAllowed(float distance, float f) { return (f > 1.0f && distance < 256.0f) || (f < 1.0f && distance > 3.0f); }

TLens ZoomLens(const TLens& lens, float f) {
  TLens zoomed = lens;
  if (f > 1.0f) {
    // Unlike the fixed keyboard steps, this multiplies, so the focal length can pass 50 within one
    // drag.
    if (lens.SceneScale != 1.0f || lens.FocalLength >= 50.0f)
      zoomed.SceneScale *= f;
    else
      zoomed.FocalLength *= f;
  } else if (lens.SceneScale > 1.0f) {
    zoomed.SceneScale *= f;
  } else if (lens.FocalLength > 22.0f) {
    zoomed.FocalLength *= f;
  }
  return zoomed;
}

TMouseDrag MouseDrag(bool left, bool middle, bool right, bool ctrl) {
  if (left) return TMouseDrag::Turn;
  if (middle || (right && ctrl)) return TMouseDrag::Pan;
  return right ? TMouseDrag::Zoom : TMouseDrag::None;
}

double CompassHeading(const glm::vec3& v) {
  // atan2(−x, z) puts +Z at 0: (−1, 0, 0), which points east, gives atan2(1, 0) = 90°.
  double h = std::atan2(-static_cast<double>(v.x), static_cast<double>(v.z)) * 180.0 / std::numbers::pi;
  if (h < 0.0) h += 360.0;
  if (h >= 360.0) h -= 360.0;
  return h;
}

double TrawlBearing(const glm::vec3& boat, const glm::vec3& net) {
  // Zeroing y leaves out the heights.
  return CompassHeading({net.x - boat.x, 0.0f, net.z - boat.z});
}

}  // namespace velmara
